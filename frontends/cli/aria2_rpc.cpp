// Talking to aria2 over its JSON-RPC: requests written and replies read with the project's own
// JSON reader and writer, every reply checked before a word of it is believed.
#include "frontends/cli/aria2_rpc.h"

#include <algorithm>
#include <cstdint>

#include "encoding/gb18030.h"
#include "frontends/cli/output_formats.h"
#include "json/json.h"
#include "json/view.h"

namespace kelo::cli {
namespace {

constexpr std::string_view kId = "kelo-cli";

// A string of a request: the writer takes Text (GB18030) bytes, and the written request is turned
// back into UTF-8 whole.
JsonNode stringNode(std::string_view utf8) { return JsonNode{gb18030FromUtf8(utf8)}; }

std::string utf8String(std::string_view text) { return utf8FromGb18030(text); }

long seconds(std::chrono::milliseconds wait) {
  return static_cast<long>((wait.count() + 999) / 1000);
}

std::string transportFailure(http::PostOutcome outcome, const std::string& url,
                             const RequestBounds& bounds) {
  switch (outcome) {
    case http::PostOutcome::Answered:
      break;
    case http::PostOutcome::Unreachable:
      return "cannot connect to aria2 at " + url +
             " (connection refused or no such host): is aria2 running with --enable-rpc? aria2 "
             "listens on port 6800 unless told otherwise (--rpc-listen-port), Motrix on 16800";
    case http::PostOutcome::TimedOut:
      return "no answer from " + url + " within the request's bounds (" +
             std::to_string(seconds(bounds.connect)) + " s to connect, " +
             std::to_string(seconds(bounds.receive)) + " s between bytes, " +
             std::to_string(seconds(bounds.whole)) +
             " s in all): is aria2 hung, or is another program listening on that port?";
    case http::PostOutcome::TooLarge:
      return "the reply from " + url + " is longer than " +
             std::to_string(kMaxRpcReplyBytes >> 20) + " MiB: not aria2's JSON-RPC";
    case http::PostOutcome::Broken:
      return "the connection to " + url +
             " broke before a whole HTTP reply came: is that aria2's RPC address?";
    case http::PostOutcome::Unsendable:
      return "cannot send a request to " + url;
  }
  return {};
}

std::string notJsonRpc(const std::string& url, int status) {
  return url + " answered (HTTP " + std::to_string(status) +
         "), but not as aria2's JSON-RPC: is that aria2's RPC address, "
         "http://HOST:PORT/jsonrpc?";
}

// What an error object of a reply says: "MESSAGE (code N)".
std::string errorText(JsonView error) {
  std::string text = "aria2: ";
  if (const std::optional<std::string_view> message = error.member("message").string()) {
    text += printableCut(utf8String(*message), 300);
  } else {
    text += "an error without a message";
  }
  if (const std::optional<std::int64_t> code = error.member("code").integer()) {
    text += " (code " + std::to_string(*code) + ")";
  }
  return text;
}

bool isGid(std::string_view gid) {
  return !gid.empty() && gid.size() <= 64 && std::all_of(gid.begin(), gid.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// One share's answer inside a multicall's result: [GID] when it was added, an error object when
// it was refused.
Aria2Added addedFrom(JsonView answer) {
  if (answer.isObject()) return {std::nullopt, errorText(answer)};
  const std::optional<std::string_view> gid = answer.element(0).string();
  if (answer.size() == 1 && gid && isGid(*gid)) return {std::string(*gid), {}};
  return {std::nullopt, "aria2's answer for this share is not a download's id"};
}

}  // namespace

std::string printableCut(std::string_view utf8, size_t maxBytes) {
  std::string shown = printableUtf8(utf8);
  if (shown.size() <= maxBytes) return shown;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

// A call's reply: its "result" or "error" when it was JSON-RPC, or why it was not.
struct Aria2Rpc::Answer {
  JSON document;
  JsonView result;
  JsonView error;
  std::string failure;
};

Aria2Rpc::Aria2Rpc(http::HttpClient& http, std::string url, std::optional<std::string> secret,
                   std::string secretSource,
                   std::vector<std::pair<std::string, std::string>> options)
    : http_(http),
      url_(std::move(url)),
      secret_(std::move(secret)),
      secretSource_(std::move(secretSource)),
      options_(std::move(options)) {}

JsonNode::Array Aria2Rpc::withToken(JsonNode::Array params) const {
  if (secret_) params.insert(params.begin(), stringNode("token:" + *secret_));
  return params;
}

std::string Aria2Rpc::callText(std::string_view method, JsonNode::Array params) const {
  const JsonNode request{JsonNode::Object{
      {"jsonrpc", stringNode("2.0")},
      {"id", stringNode(kId)},
      {"method", stringNode(method)},
      {"params", JsonNode{std::move(params)}},
  }};
  return utf8String(jsonWrite(request));
}

Aria2Rpc::Answer Aria2Rpc::call(const std::string& request) {
  ++calls_;
  Answer answer;
  http::PostReply reply = http_.post(url_, request, kMaxRpcReplyBytes);
  if (reply.outcome != http::PostOutcome::Answered) {
    answer.failure = transportFailure(reply.outcome, url_, http_.bounds());
    return answer;
  }
  // The reader takes Text; aria2 writes UTF-8.
  answer.document = jsonCreate();
  const JsonView root = jsonParse(answer.document, gb18030FromUtf8(reply.body))
                            ? jsonRoot(answer.document)
                            : JsonView();
  answer.result = root.member("result");
  answer.error = root.member("error");
  if (answer.error.exists() && !answer.error.isObject()) answer.error = {};
  if (!answer.result.exists() && !answer.error.exists()) {
    answer.failure = notJsonRpc(url_, reply.status);
  }
  return answer;
}

Aria2Version Aria2Rpc::checkVersion() {
  const Answer answer = call(callText("aria2.getVersion", withToken({})));
  if (!answer.failure.empty()) return {std::nullopt, answer.failure};
  if (answer.error.exists()) {
    const std::optional<std::string_view> message = answer.error.member("message").string();
    if (message == std::optional<std::string_view>("Unauthorized")) {
      if (!secret_) {
        return {std::nullopt, "aria2 at " + url_ +
                                  " wants a secret (it runs with --rpc-secret): set " +
                                  "KELO_ARIA2_SECRET, or give --rpc-secret-file FILE"};
      }
      return {std::nullopt, "aria2 at " + url_ + " refused the secret: the secret from " +
                                secretSource_ + " does not match aria2's --rpc-secret"};
    }
    return {std::nullopt, "aria2 at " + url_ + " refused aria2.getVersion: " +
                              errorText(answer.error)};
  }
  const std::optional<std::string_view> version = answer.result.member("version").string();
  if (!version) return {std::nullopt, notJsonRpc(url_, 200)};
  return {printableCut(utf8String(*version), 100), {}};
}

std::vector<Aria2Added> Aria2Rpc::addAll(const std::vector<Aria2Entry>& entries, bool& lost) {
  // Each share's call, and the size it adds to a multicall's request.
  std::vector<JsonNode> shareCalls;
  std::vector<size_t> sizes;
  for (const Aria2Entry& entry : entries) {
    JsonNode::Array uris;
    for (const std::string& uri : entry.uris) uris.push_back(stringNode(uri));
    JsonNode::Object options;
    if (entry.out) options.push_back({"out", stringNode(*entry.out)});
    for (const auto& [name, value] : options_) options.push_back({name, stringNode(value)});
    JsonNode shareCall{JsonNode::Object{
        {"methodName", stringNode("aria2.addUri")},
        {"params", JsonNode{withToken({JsonNode{std::move(uris)}, JsonNode{std::move(options)}})}},
    }};
    sizes.push_back(utf8String(jsonWrite(shareCall)).size() + 2);  // and its ", "
    shareCalls.push_back(std::move(shareCall));
  }

  std::vector<Aria2Added> added;
  const size_t envelope = callText("system.multicall", {}).size();
  lost = false;
  for (size_t first = 0; first < shareCalls.size();) {
    // As many shares as fit, and at least one.
    size_t end = first + 1;
    for (size_t size = envelope + sizes[first];
         end < shareCalls.size() && size + sizes[end] <= kMaxRpcRequestBytes; ++end) {
      size += sizes[end];
    }
    const auto at = [&shareCalls](size_t index) {
      return std::make_move_iterator(shareCalls.begin() + static_cast<std::ptrdiff_t>(index));
    };
    JsonNode::Array batch(at(first), at(end));
    const Answer answer = call(callText("system.multicall", {JsonNode{std::move(batch)}}));
    std::string failure = answer.failure;
    if (failure.empty() && answer.error.exists()) {
      failure = "aria2 refused the call: " + errorText(answer.error);
    }
    if (failure.empty() && answer.result.size() != end - first) {
      failure = "aria2's answer to " + url_ + " does not match the shares sent";
    }
    if (!failure.empty()) {
      lost = true;
      added.resize(entries.size(), Aria2Added{std::nullopt, failure});
      return added;
    }
    for (size_t i = 0; i < end - first; ++i) added.push_back(addedFrom(answer.result.element(i)));
    first = end;
  }
  return added;
}

}  // namespace kelo::cli
