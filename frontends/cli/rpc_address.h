// The address of aria2's JSON-RPC as a user gives it: "http://HOST:PORT/jsonrpc", perhaps with the
// secret in its user information ("http://token:SECRET@HOST:PORT/jsonrpc", percent-encoded).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelo::cli {

struct RpcAddress {
  std::string url;                    // what is requested: the address without its user information
  std::optional<std::string> secret;  // the percent-decoded SECRET of "token:SECRET@"
  std::string error;                  // not empty: the address cannot be used, and why
};

// Splits off and decodes the user information, and checks that the rest can be sent. An error
// never quotes the secret.
RpcAddress parseRpcAddress(std::string_view given);

// Whether `secret` can be sent: valid UTF-8 without a 0 byte, not empty. The why, or nothing.
std::optional<std::string> secretProblem(std::string_view secret);

}  // namespace kelo::cli
