// Reading the RPC address and the secret its user information may carry.
#include "frontends/cli/rpc_address.h"

#include <algorithm>

#include "encoding/utf8.h"
#include "http/request_url.h"

namespace kelo::cli {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" to its byte; nothing for a '%' without two hex digits after it.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

bool startsWithAnyCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b);
         });
}

}  // namespace

std::optional<std::string> secretProblem(std::string_view secret) {
  if (secret.empty()) return "it is empty";
  if (secret.find('\0') != std::string_view::npos) return "it holds a 0 byte";
  for (size_t pos = 0; pos < secret.size();) {
    const utf8::Decoded decoded = utf8::next(secret, pos);
    if (decoded.codePoint == utf8::kInvalid) return "it is not valid UTF-8";
    pos += decoded.length;
  }
  return std::nullopt;
}

RpcAddress parseRpcAddress(std::string_view given) {
  RpcAddress address;
  if (startsWithAnyCase(given, "https://")) {
    address.error = "aria2's RPC over TLS (https://) is not supported: give its http:// address";
    return address;
  }
  constexpr std::string_view kScheme = "http://";
  if (!startsWithAnyCase(given, kScheme)) {
    address.error = "the RPC address must start with http://";
    return address;
  }
  const std::string_view rest = given.substr(kScheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  std::string_view shown = given;
  std::string url(given);
  std::optional<std::string> secret;
  if (at != std::string_view::npos) {
    url = std::string(kScheme).append(rest.substr(at + 1));
    const std::string_view userInfo = authority.substr(0, at);
    constexpr std::string_view kToken = "token:";
    if (!userInfo.starts_with(kToken)) {
      address.error = "the RPC address's user information must be token:SECRET";
      return address;
    }
    secret = percentDecoded(userInfo.substr(kToken.size()));
    if (!secret) {
      address.error = "the secret in the RPC address holds a '%' that is not a %XX escape";
      return address;
    }
    if (std::optional<std::string> why = secretProblem(*secret)) {
      address.error = "the secret in the RPC address cannot be used: " + *why;
      return address;
    }
    shown = url;
  }
  if (!parseRequestUrl(url)) {
    address.error = "not an RPC address kelo-cli can send to: " + std::string(shown);
    return address;
  }
  address.url = std::move(url);
  address.secret = std::move(secret);
  return address;
}

}  // namespace kelo::cli
