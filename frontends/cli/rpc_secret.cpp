// Choosing the RPC secret among its sources.
#include "frontends/cli/rpc_secret.h"

#include <algorithm>

#include "frontends/cli/output_formats.h"
#include "frontends/cli/rpc_secret_source.h"

namespace kelo::cli {

std::string firstLineOf(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  bytes.resize(std::min(bytes.find('\n'), bytes.size()));
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  return bytes;
}

RpcSecret chooseSecret(const RpcOptions& options, const RpcAddress& address) {
  RpcSecret chosen;
  if (address.secret && options.secretFile) {
    chosen.error = "two secrets given: the RPC address's token:SECRET and --rpc-secret-file";
    return chosen;
  }
  if (address.secret) {
    chosen.secret = address.secret;
    chosen.source = "the RPC address's token:SECRET";
    return chosen;
  }
  if (options.secretFile) {
    const std::string shown = printableUtf8(*options.secretFile);
    FileLine read = readFirstLine(*options.secretFile);
    if (!read.line) {
      chosen.error = "--rpc-secret-file " + shown + ": " + read.error;
      return chosen;
    }
    chosen.source = "the first line of " + shown;
    chosen.secret = std::move(read.line);
  } else if (std::optional<std::string> value = environmentValue(kSecretVariable);
             value && !value->empty()) {
    // An empty variable is how a shell unsets one for a single command: no secret.
    chosen.source = kSecretVariable;
    chosen.secret = std::move(value);
  } else {
    return chosen;
  }
  if (std::optional<std::string> why = secretProblem(*chosen.secret)) {
    chosen.error = "the secret from " + chosen.source + " cannot be used: " + *why;
  }
  return chosen;
}

}  // namespace kelo::cli
