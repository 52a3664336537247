// Conversion of the user's addresses into Texts, refusing what cannot be converted faithfully.
#include "frontends/cli/input_address.h"

#include "encoding/gb18030.h"
#include "encoding/utf8.h"

namespace kelo::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Valid only when utf8::next never reports kInvalid along the way; each step moves on by the
// decoded length, and an empty input counts as valid.
bool isValidUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const utf8::Decoded decoded = utf8::next(bytes, pos);
    if (decoded.codePoint == utf8::kInvalid) return false;
    pos += decoded.length;
  }
  return true;
}

// A high surrogate must be followed at once by a low one, and the pair is skipped together by the
// extra ++i; a low surrogate met on its own is lone. {0xD83D, 0xDE00} passes, while {0xDE00} or a
// final {0xD83D} fails.
bool hasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// The 0 byte is looked for only when no earlier problem was found, so the first reason wins. Any
// problem empties `text`, so a refused address never brings bytes to 编辑框1. `shown` is searched
// because it holds the 0 from either input form: UTF-8 is copied as it is, and U+0000 in UTF-16
// becomes a 0 byte.
InputAddress checked(InputAddress address) {
  if (!address.problem && address.shown.find('\0') != std::string::npos) {
    address.problem = "holds a 0 byte";
  }
  if (address.problem) address.text.clear();
  return address;
}

}  // namespace

std::string lossyUtf8(std::u16string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A valid pair is joined into one code point: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // An unpaired surrogate of either kind becomes U+FFFD instead of being encoded.
      cp = 0xFFFD;
    }
    utf8::append(shown, cp);
  }
  return shown;
}

std::string lossyUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const utf8::Decoded decoded = utf8::next(bytes, pos);
    if (decoded.codePoint == utf8::kInvalid) {
      out.append(kReplacement);
    } else {
      // A well-formed sequence is copied as its own bytes, not re-encoded.
      out.append(bytes.substr(pos, decoded.length));
    }
    pos += decoded.length;
  }
  return out;
}

InputAddress addressFromUtf8(std::string_view bytes) {
  InputAddress address;
  if (!isValidUtf8(bytes)) {
    // The shown form is still kept so that the message can name the address; `text` stays empty.
    address.shown = lossyUtf8(bytes);
    address.problem = "not valid UTF-8";
    return checked(std::move(address));
  }
  address.shown = std::string(bytes);
  address.text = gb18030FromUtf8(bytes);
  return checked(std::move(address));
}

InputAddress addressFromUtf16(std::u16string_view text) {
  InputAddress address;
  // `shown` is built before the check, so a refused address still has a printable form.
  address.shown = lossyUtf8(text);
  if (hasLoneSurrogate(text)) {
    address.problem = "not valid UTF-16";
    return checked(std::move(address));
  }
  address.text = gb18030FromUtf16(text);
  return checked(std::move(address));
}

InputAddress addressTooLong(std::string_view start) {
  InputAddress address;
  // Only the first 64 bytes are shown. A character cut at that point is ill-formed, so lossyUtf8
  // turns it into U+FFFD.
  address.shown = lossyUtf8(start.substr(0, 64)) + "...";
  address.problem = "longer than the 1 MiB a line may hold";
  return address;
}

std::optional<InputAddress> addressFromLine(const std::optional<InputLine>& line) {
  if (!line) return std::nullopt;
  if (line->tooLong) return addressTooLong(line->bytes);
  return addressFromUtf8(line->bytes);
}

}  // namespace kelo::cli
