// A run of the command-line program: every address in order, one request each, the results in
// the chosen format, and the exit status.
#pragma once

#include "frontends/cli/console.h"
#include "frontends/cli/options.h"
#include "http/http_client.h"

namespace kelo::cli {

inline constexpr int kExitAllFound = 0;
inline constexpr int kExitSomeNotFound = 1;
inline constexpr int kExitUsage = 2;

// Standard output took everything written so far; otherwise one message on standard error.
bool outputDelivered(Console& console);

int runCli(Options options, Console& console, http::HttpClient& http);

}  // namespace kelo::cli
