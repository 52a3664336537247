// Decoding the name the file-name box shows, and making it safe to save a file under.
#include "frontends/cli/file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "encoding/gb18030.h"
#include "encoding/utf8.h"
#include "frontends/cli/unsafe_characters.h"

namespace kelo::cli {
namespace {

bool startsCharacter(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<char32_t> hexCode(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  char32_t code = 0;
  for (char c : digits) {
    const int value = hexValue(c);
    if (value < 0) return std::nullopt;
    code = code * 16 + static_cast<char32_t>(value);
  }
  return code;
}

char simpleEscape(char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return 0;
  }
}

// The longest name Linux and Windows file systems take: 255 bytes (ext4, and NTFS's 255 UTF-16
// units are never fewer than the bytes of the same name in UTF-8 up to that length).
constexpr size_t kMaxNameBytes = 255;
// An extension longer than this is no extension worth keeping whole.
constexpr size_t kMaxExtensionBytes = 32;

bool isReplacedInName(char32_t cp) {
  switch (cp) {
    case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*':
      return true;
    default:
      return isFormatCharacter(cp) || isLineSeparator(cp);
  }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Windows opens a device for these names whatever extension follows and whatever spaces end
// them: "con", "NUL.txt", "COM1 .tar.gz". The superscript digits ¹ ² ³ count as digits there.
bool isWindowsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (equalsIgnoringCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view prefix = base.substr(0, 3);
  if (!equalsIgnoringCase(prefix, "COM") && !equalsIgnoringCase(prefix, "LPT")) return false;
  const std::string_view digit = base.substr(3);
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// At most kMaxNameBytes, cut on a character boundary before the extension, which stays.
std::string cutToNameLimit(std::string name) {
  if (name.size() <= kMaxNameBytes) return name;
  const size_t dot = name.rfind('.');
  std::string extension;
  if (dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxExtensionBytes) {
    extension = name.substr(dot);
  }
  size_t cut = kMaxNameBytes - extension.size();
  while (cut > 0 && continuesCharacter(name[cut])) --cut;
  name.resize(cut);
  return name + extension;
}

}  // namespace

Text decodeShownName(std::string_view shown) {
  Text out;
  size_t i = 0;
  while (i < shown.size()) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    if (startsCharacter(byte)) {
      const bool four = i + 1 < shown.size() && shown[i + 1] >= 0x2A && shown[i + 1] <= 0x3F;
      const size_t length = std::min<size_t>(four ? 4 : 2, shown.size() - i);
      out.append(shown.substr(i, length));
      i += length;
      continue;
    }
    if (byte == '\\' && i + 1 < shown.size()) {
      if (const char plain = simpleEscape(shown[i + 1])) {
        out.push_back(plain);
        i += 2;
        continue;
      }
      if (shown[i + 1] == 'u') {
        const std::optional<char32_t> code = hexCode(shown.substr(i + 2, 4));
        if (code && *code != 0) {
          appendGb18030(out, *code);
          i += 6;
          continue;
        }
      }
    }
    out.push_back(static_cast<char>(byte));
    ++i;
  }
  return out;
}

std::optional<std::string> safeFileName(std::string_view decodedName) {
  const std::string name = utf8FromGb18030(decodedName);
  std::string safe;
  for (size_t pos = 0; pos < name.size();) {
    const utf8::Decoded decoded = utf8::next(name, pos);
    const char32_t cp = decoded.codePoint;
    if (isReplacedInName(cp)) {
      safe.push_back('_');
    } else if (!isControl(cp)) {
      safe.append(name, pos, decoded.length);
    }
    pos += decoded.length;
  }
  const size_t first = safe.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  safe.erase(0, first);
  // Windows drops trailing dots and spaces from a name; trimming them here keeps one name on
  // every system.
  safe.erase(safe.find_last_not_of(". ") + 1);
  if (safe.empty()) return std::nullopt;
  if (isWindowsDeviceName(safe)) safe.insert(safe.begin(), '_');
  safe = cutToNameLimit(std::move(safe));
  // A cut may leave a dot or a space at the end.
  safe.erase(safe.find_last_not_of(". ") + 1);
  return safe;
}

}  // namespace kelo::cli
