// Which of a share's addresses go to aria2, and under which name.
#include "frontends/cli/aria2_entry.h"

#include "encoding/gb18030.h"
#include "encoding/utf8.h"
#include "frontends/cli/file_name.h"
#include "frontends/cli/unsafe_characters.h"

namespace kelo::cli {
namespace {

// aria2 reads a leading blank as an option line and a line break as the start of another entry;
// the other unsafe characters would hide what the address is.
bool usableInAria2(std::string_view utf8Address) {
  if (utf8Address.empty()) return false;
  for (size_t pos = 0; pos < utf8Address.size();) {
    const utf8::Decoded decoded = utf8::next(utf8Address, pos);
    const char32_t cp = decoded.codePoint;
    if (cp == utf8::kInvalid || cp == ' ' || isUnsafeInOutput(cp)) return false;
    pos += decoded.length;
  }
  return true;
}

}  // namespace

std::optional<Aria2Entry> aria2Entry(const AddressResult& result) {
  if (!result.hasDownloadAddress()) return std::nullopt;
  Aria2Entry entry;
  for (const Text& box : result.lines) {
    std::string uri = utf8FromGb18030(box);
    if (usableInAria2(uri)) entry.uris.push_back(std::move(uri));
  }
  if (entry.uris.empty()) return std::nullopt;
  entry.out = safeFileName(decodeShownName(result.fileName));
  return entry;
}

}  // namespace kelo::cli
