// The command-line options of --rpc: where aria2 listens, what each download is given, where the
// secret comes from (never the command line itself, which every user of the system can read).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/cli/input_address.h"
#include "frontends/cli/output_formats.h"

namespace kelo::cli {

inline constexpr char kDefaultRpcUrl[] = "http://127.0.0.1:6800/jsonrpc";

struct RpcOptions {
  std::string url = kDefaultRpcUrl;  // as given: it may carry "token:SECRET@"
  bool check = false;                 // --check: only aria2.getVersion
  std::optional<std::string> dir;     // --dir
  // --rpc-option NAME=VALUE in order; a later NAME replaces an earlier one.
  std::vector<std::pair<std::string, std::string>> aria2Options;
  std::optional<std::string> secretFile;  // --rpc-secret-file
};

// Takes --rpc [URL] (or --rpc=URL), --check, --dir, --rpc-option and --rpc-secret-file with their
// values out of `arguments`, up to a "--"; nothing when --rpc is not among them. The word after
// --rpc is its URL when it is an http:// or https:// address whose path ends in "/jsonrpc", the
// one path aria2 answers JSON-RPC on; any other word is left as an address. The first usage
// error found is written to `usageError` when it is still empty.
std::optional<RpcOptions> takeRpcOptions(std::vector<InputAddress>& arguments,
                                         std::string& usageError);

// The usage errors of --rpc beside the rest of the command line.
void checkRpcCombination(const RpcOptions& rpc, OutputFormat format, bool hasAddresses,
                         std::string& usageError);

}  // namespace kelo::cli
