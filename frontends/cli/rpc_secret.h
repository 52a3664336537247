// Which secret kelo-cli sends to aria2: from the RPC address, a file or the environment.
#pragma once

#include <optional>
#include <string>

#include "frontends/cli/rpc_address.h"
#include "frontends/cli/rpc_options.h"

namespace kelo::cli {

inline constexpr char kSecretVariable[] = "KELO_ARIA2_SECRET";

struct RpcSecret {
  std::optional<std::string> secret;  // nothing: no secret is sent
  std::string source;                 // where it came from, for messages
  std::string error;                  // not empty: a usage error
};

// The address's token:SECRET or --rpc-secret-file, either of which wins over KELO_ARIA2_SECRET;
// both at once is a usage error, as is a file that cannot be read or a secret that cannot be sent.
RpcSecret chooseSecret(const RpcOptions& options, const RpcAddress& address);

}  // namespace kelo::cli
