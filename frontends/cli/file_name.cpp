// Decoding the name the file-name box shows, and making it safe to save a file under.
#include "frontends/cli/file_name.h"

#include "encoding/gb18030.h"
#include "encoding/utf8.h"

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

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool isReplacedInName(char32_t cp) {
  switch (cp) {
    case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*':
      return true;
    default:
      return false;
  }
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
  return safe;
}

}  // namespace kelo::cli
