// A run of --rpc: aria2 checked once, every share analysed, the shares with a download address
// added to aria2, one result a share.
#pragma once

#include <functional>
#include <optional>

#include "frontends/cli/console.h"
#include "frontends/cli/input_address.h"
#include "frontends/cli/output_formats.h"
#include "frontends/cli/rpc_options.h"
#include "http/http_client.h"

namespace kelo::cli {

// aria2 could not be reached, or refused the secret.
inline constexpr int kExitAria2Unusable = 3;

// `next` gives the addresses in order. Returns the exit status: 0 when every share was added, 1
// when some gave no download address or aria2 refused it, 2 for an address or secret that cannot
// be used, 3 when aria2 could not be reached or refused the secret (before the shares, or midway).
int runRpc(const RpcOptions& options, OutputFormat format,
           const std::function<std::optional<InputAddress>()>& next, Console& console,
           http::HttpClient& http);

}  // namespace kelo::cli
