// aria2's JSON-RPC as kelo-cli uses it: one check of the connection and the secret, then the
// shares added as downloads in as few calls as aria2 takes, each share's result on its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/cli/aria2_entry.h"
#include "http/http_client.h"
#include "json/build.h"

namespace kelo::cli {

// aria2 refuses a request over its --rpc-max-request-size, 2 MiB by default; a call of shares is
// kept to half of that. A share's call is about 500 bytes, so a thousand shares go in one.
inline constexpr size_t kMaxRpcRequestBytes = size_t{1} << 20;
// The longest reply read: a thousand shares' answers take some 30 KB, or 200 KB when every one
// is an error message.
inline constexpr size_t kMaxRpcReplyBytes = size_t{8} << 20;

struct Aria2Version {
  std::optional<std::string> version;  // aria2's version, when it can be used
  std::string failure;                 // otherwise the cause, and the usual fix
};

struct Aria2Added {
  std::optional<std::string> gid;  // the download's id, when aria2 took it
  std::string error;               // otherwise why not
};

class Aria2Rpc {
 public:
  // `secret` goes as "token:SECRET" before every call's parameters; `secretSource` names where it
  // came from in a message. `options` are aria2 options every download gets (dir included).
  Aria2Rpc(http::HttpClient& http, std::string url, std::optional<std::string> secret,
           std::string secretSource, std::vector<std::pair<std::string, std::string>> options);

  // aria2.getVersion: whether aria2 answers at the address and takes the secret.
  Aria2Version checkVersion();

  // One aria2.addUri per entry (its addresses as mirrors, its name as "out"), through
  // system.multicall calls of up to kMaxRpcRequestBytes. One result per entry, in order. When a
  // call gets no usable answer, its entries and those after it fail with the cause and `lost`
  // is set: aria2 may have taken some of them, and no more are sent.
  std::vector<Aria2Added> addAll(const std::vector<Aria2Entry>& entries, bool& lost);

  // The calls made so far.
  size_t calls() const { return calls_; }

 private:
  struct Answer;
  Answer call(const std::string& request);
  std::string callText(std::string_view method, JsonNode::Array params) const;
  JsonNode::Array withToken(JsonNode::Array params) const;

  http::HttpClient& http_;
  std::string url_;
  std::optional<std::string> secret_;
  std::string secretSource_;
  std::vector<std::pair<std::string, std::string>> options_;
  size_t calls_ = 0;
};

// UTF-8 for a message line: control characters as U+FFFD, cut after about `maxBytes` bytes.
std::string printableCut(std::string_view utf8, size_t maxBytes);

}  // namespace kelo::cli
