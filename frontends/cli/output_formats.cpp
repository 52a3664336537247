// Formatting of one address's results as plain text, a JSON line or an aria2 entry.
#include "frontends/cli/output_formats.h"

#include <cstddef>
#include <cstdio>
#include <optional>

#include "app/result_lines.h"
#include "encoding/gb18030.h"
#include "encoding/utf8.h"
#include "frontends/cli/aria2_entry.h"
#include "frontends/cli/unsafe_characters.h"

namespace kelo::cli {
namespace {

// The window's labels of the address and the file name: 地址： 文件名： (the result lines are
// labelled with their captions)
constexpr std::string_view kAddressLabel = "\xE5\x9C\xB0\xE5\x9D\x80\xEF\xBC\x9A";
constexpr std::string_view kFileNameLabel = "\xE6\x96\x87\xE4\xBB\xB6\xE5\x90\x8D\xEF\xBC\x9A";

// Valid UTF-8 with every control character shown as U+FFFD.
std::string withoutControls(std::string_view utf8Text) {
  // Each ill-formed sequence and each control character becomes one U+FFFD; everything else is
  // copied byte for byte.
  std::string out;
  out.reserve(utf8Text.size());
  for (size_t pos = 0; pos < utf8Text.size();) {
    const utf8::Decoded decoded = utf8::next(utf8Text, pos);
    if (decoded.codePoint == utf8::kInvalid || isControl(decoded.codePoint)) {
      out.append("\xEF\xBF\xBD");
    } else {
      out.append(utf8Text.substr(pos, decoded.length));
    }
    pos += decoded.length;
  }
  return out;
}

// `out` starts as "{", so a size above 1 means a member is already there and a comma must come
// first: "{" then "address" gives {"address":"a", and the next member gives ,"unicom":"…".
void appendMember(std::string& out, std::string_view key, std::string_view utf8Value) {
  if (out.size() > 1) out.push_back(',');
  out.append(jsonString(key)).push_back(':');
  out.append(jsonString(utf8Value));
}

void appendEscape(std::string& out, char32_t unit) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
  out.append(escaped);
}

}  // namespace

std::string consoleText(std::string_view text) { return withoutControls(utf8FromGb18030(text)); }

std::string printableUtf8(std::string_view utf8Text) { return withoutControls(utf8Text); }

std::string jsonString(std::string_view utf8Text) {
  std::string out = "\"";
  for (size_t pos = 0; pos < utf8Text.size();) {
    const utf8::Decoded decoded = utf8::next(utf8Text, pos);
    const char32_t cp = decoded.codePoint;
    switch (cp) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (cp != utf8::kInvalid && isUnsafeInOutput(cp)) {
          // Escaped, so that a terminal shows them inert and no reader breaks the line there.
          if (cp >= 0x10000) {
            appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
          } else {
            appendEscape(out, cp);
          }
        } else {
          // A code point that needs no escape keeps its original UTF-8 bytes.
          out.append(utf8Text.substr(pos, decoded.length));
        }
    }
    pos += decoded.length;
  }
  out.push_back('"');
  return out;
}

// kResultLines and result.lines are read with the same index, caption beside box. The captions are
// GB18030 and are converted like the boxes.
std::string plainResult(const InputAddress& address, const AddressResult& result,
                        bool withAddress) {
  std::string out;
  const auto line = [&out](std::string_view label, std::string_view text) {
    out.append(label).append(text).push_back('\n');
  };
  // `shown` is UTF-8 already, so it is filtered directly instead of going through consoleText.
  if (withAddress) line(kAddressLabel, withoutControls(address.shown));
  for (size_t i = 0; i < kResultLines.size(); ++i) {
    line(utf8FromGb18030(kResultLines[i].captionText), consoleText(result.lines[i]));
  }
  line(kFileNameLabel, consoleText(result.fileName));
  return out;
}

// The values are not filtered for controls, because jsonString escapes them. The members come in a
// fixed order: address, the result lines in kResultLines order, file_name, then message.
std::string jsonResult(const InputAddress& address, const AddressResult& result) {
  std::string out = "{";
  appendMember(out, "address", address.shown);
  for (size_t i = 0; i < kResultLines.size(); ++i) {
    appendMember(out, kResultLines[i].jsonKey, utf8FromGb18030(result.lines[i]));
  }
  appendMember(out, "file_name", utf8FromGb18030(result.fileName));
  if (result.message) appendMember(out, "message", utf8FromGb18030(*result.message));
  out.append("}\n");
  return out;
}

std::string jsonProblem(const InputAddress& address) {
  std::string out = "{";
  appendMember(out, "address", address.shown);
  // With no problem set, the error member is an empty string.
  appendMember(out, "error", address.problem.value_or(""));
  out.append("}\n");
  return out;
}

std::string aria2Result(const AddressResult& result) {
  const std::optional<Aria2Entry> entry = aria2Entry(result);
  // No entry means an empty string, so nothing at all is written for this address.
  if (!entry) return {};
  std::string out;
  for (const std::string& uri : entry->uris) {
    if (!out.empty()) out.push_back('\t');
    out.append(uri);
  }
  out.push_back('\n');
  // The "out=" line is indented by two spaces because aria2's input file reads indented lines as
  // options of the entry above them.
  if (entry->out) out.append("  out=").append(*entry->out).push_back('\n');
  return out;
}

}  // namespace kelo::cli
