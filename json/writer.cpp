// Writing a value as JSON text, byte-exact, on one line.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "json/document.h"
#include "json/json.h"

namespace kelo {
namespace json_detail {
namespace {

// What a byte of a string or key becomes when it stands alone: the bytes written for it and
// their count (a byte that starts a character is copied whole with the character instead). Eight
// bytes an entry, so that an entry is written with one move whatever its count (room is made
// ahead for that).
struct Escape {
  char bytes[7];
  std::uint8_t size;
};
static_assert(sizeof(Escape) == 8 && offsetof(Escape, size) == 7);

struct EscapeTable {
  Escape of[256] = {};
};

constexpr EscapeTable makeEscapeTable() {
  EscapeTable t;
  constexpr char kHex[] = "0123456789abcdef";
  for (int c = 0; c < 256; ++c) {
    Escape& e = t.of[c];
    if (c < 0x20) {
      e = Escape{{'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15], 0}, 6};
    } else {
      e = Escape{{static_cast<char>(c)}, 1};
    }
  }
  auto twoBytes = [&t](unsigned char c, char letter) { t.of[c] = Escape{{'\\', letter}, 2}; };
  twoBytes('\b', 'b');
  twoBytes('\t', 't');
  twoBytes('\n', 'n');
  twoBytes('\r', 'r');
  twoBytes('"', '"');
  twoBytes('\\', '\\');
  twoBytes('/', '/');
  return t;
}

constexpr EscapeTable kEscapes = makeEscapeTable();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr bool kWordWise = std::endian::native == std::endian::little;

inline std::uint64_t hasByte(std::uint64_t word, unsigned char byte) {
  std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

// Non-zero when one of the 8 bytes of `word` needs more than copying: a byte below 0x20 or from
// 0x80 up, a quote, a backslash or a slash. The lowest flagged byte is always a true one.
inline std::uint64_t special(std::uint64_t word) {
  return (((word - kOnes * 0x20) | word) & kHighBits) | hasByte(word, '"') |
         hasByte(word, '\\') | hasByte(word, '/');
}

// The high bits of the 8 bytes of a word (`word & kHighBits`) as 8 bits, byte i at bit i.
inline unsigned highBytes(std::uint64_t high) {
  return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ull) >> 56);
}

// For each 8 bits of highBytes(): whether every run of set bits has an even length. A word
// starting a character whose bytes from 0x80 up are all 0x81-0xFE and come in such runs holds
// only whole two-byte characters (each a lead byte and a trail byte from 0x81 up) and bytes below
// 0x80 that stand alone.
struct PairedRuns {
  bool of[256] = {};
};

constexpr PairedRuns makePairedRuns() {
  PairedRuns t;
  for (unsigned m = 0; m < 256; ++m) {
    bool even = true;
    unsigned run = 0;
    for (unsigned bit = 0; bit <= 8; ++bit) {
      if (bit < 8 && ((m >> bit) & 1) != 0) {
        ++run;
      } else {
        even = even && run % 2 == 0;
        run = 0;
      }
    }
    t.of[m] = even;
  }
  return t;
}

constexpr PairedRuns kPairedRuns = makePairedRuns();

// The n < 8 bytes at s as the low bytes of a word, the rest filled with a byte that needs nothing.
// Fixed-size loads only, so that no library call is made for a few bytes.
inline std::uint64_t shortWord(const char* s, std::size_t n) {
  const std::uint64_t fill = n == 0 ? kOnes * 'a' : (kOnes * 'a') << (8 * n);
  if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, s, 4);
    std::memcpy(&hi, s + n - 4, 4);
    return lo | (std::uint64_t{hi} << (8 * (n - 4))) | fill;
  }
  if (n >= 2) {
    std::uint16_t lo, hi;
    std::memcpy(&lo, s, 2);
    std::memcpy(&hi, s + n - 2, 2);
    return lo | (std::uint64_t{hi} << (8 * (n - 2))) | fill;
  }
  if (n == 1) return static_cast<unsigned char>(*s) | fill;
  return fill;
}

// The written form has a space inside brackets and braces and after separators, reals with six
// decimals, and double-byte characters copied unescaped. The writer writes into a std::string
// through a raw cursor; room is made ahead of each step, so that no step checks byte by byte.
class Writer {
 public:
  // The text's storage is reserved for `expected` bytes at once, but a std::string can only be
  // written within its size, and growing the size fills with zeros: it grows a chunk at a time,
  // just ahead of the writing, so that the zeros are still in the cache when they are overwritten
  // (filled all at once, a text of megabytes would travel to memory and back twice).
  explicit Writer(std::size_t expected) {
    text_.reserve(std::max<std::size_t>(expected, 64));
    text_.resize(std::min(text_.capacity(), kChunk));
    end_ = text_.data() + text_.size();
  }

  // The text of a whole value, written from the start.
  Text write(const Value& root) && {
    const char* const end = value(root, text_.data());
    text_.resize(static_cast<std::size_t>(end - text_.data()));
    return std::move(text_);
  }

  // Recursion depth is bounded by the reader's level cap (plus one for a search result). The
  // cursor travels as an argument and a result, not as a member, for the reason given at
  // escaped().
  char* value(const Value& v, char* out) {
    switch (v.kind) {
      case Kind::Null:
        return raw(room(out, 4), "null");
      case Kind::False:
        return raw(room(out, 5), "false");
      case Kind::True:
        return raw(room(out, 4), "true");
      case Kind::Integer:
        return integer(v, out);
      case Kind::Real:
        // Fixed notation needs up to 309 digits before the point for the largest doubles.
        return real(v.real, room(out, 330));
      case Kind::String:
        return string(v, out);
      case Kind::Array:
        out = raw(room(out, 2), "[");
        for (std::uint32_t i = 0; i < v.size; ++i) {
          out = room(out, 2);
          out = i == 0 ? raw(out, " ") : raw(out, ", ");
          out = child(v.elements[i], out);
        }
        return raw(room(out, 2), " ]");
      case Kind::Object:
        out = raw(room(out, 1), "{");
        for (std::uint32_t i = 0; i < v.size; ++i) {
          const Member& m = v.members[i];
          const std::string_view key = m.keyView();
          out = room(out, key.size() * 6 + 16);
          out = i == 0 ? raw(out, " \"") : raw(out, ", \"");
          out = stringInline(out, key.data(), key.size());
          out = raw(out, "\": ");
          out = child(m.value, out);
        }
        return raw(room(out, 2), " }");
      case Kind::Failed:
        return out;  // never stored in a document
    }
    return out;
  }

 private:
  char* room(char* out, std::size_t n) {
    if (static_cast<std::size_t>(end_ - out) < n) return grow(out, n);
    return out;
  }

  // Kept out of line so that room() inlines to one comparison. Within the reserved storage the
  // text does not move.
  [[gnu::noinline]] char* grow(char* out, std::size_t n) {
    const auto used = static_cast<std::size_t>(out - text_.data());
    const std::size_t needed = used + n;
    if (needed > text_.capacity()) text_.reserve(std::max(text_.capacity() * 2, needed));
    text_.resize(std::min(text_.capacity(), std::max(needed, text_.size() + kChunk)));
    end_ = text_.data() + text_.size();
    return text_.data() + used;
  }

  // Measured: with 64 or 256 KiB steps a 20 MB text took a third longer to write than when
  // filled at once; from 1 MiB on it does not.
  static constexpr std::size_t kChunk = std::size_t{1} << 20;

  [[gnu::always_inline]] char* string(const Value& v, char* out) {
    out = room(out, std::size_t{v.size} * 6 + 10);
    *out++ = '"';
    out = stringInline(out, v.bytes, v.size);
    *out++ = '"';
    return out;
  }

  [[gnu::always_inline]] char* integer(const Value& v, char* out) {
    out = room(out, 24);
    return std::to_chars(out, end_, v.integer).ptr;
  }

  // Six decimals. A whole number below 2^63, or one with at most six decimals whose millionfold is
  // below 2^52 (so that a product rounded to a whole number was within a quarter of it), is
  // written from an integer: the same text as the general conversion, without touching its code
  // and tables, which a small document's first write would otherwise fault in.
  char* real(double x, char* out) {
    constexpr double kWhole = 0x1p63;
    constexpr double kScaled = 0x1p52;
    const double magnitude = std::fabs(x);
    std::uint64_t whole = 0;
    std::uint64_t millionths = 0;
    if (magnitude < kWhole && static_cast<double>(whole = static_cast<std::uint64_t>(magnitude)) ==
                                  magnitude) {
      millionths = 0;
    } else if (const double scaled = magnitude * 1e6;
               scaled < kScaled && static_cast<double>(static_cast<std::uint64_t>(scaled)) ==
                                       scaled) {
      whole = static_cast<std::uint64_t>(scaled) / 1000000;
      millionths = static_cast<std::uint64_t>(scaled) % 1000000;
    } else {
      return std::to_chars(out, end_, x, std::chars_format::fixed, 6).ptr;
    }
    if (std::signbit(x)) *out++ = '-';
    out = std::to_chars(out, end_, whole).ptr;
    *out = '.';
    for (int i = 6; i >= 1; --i, millionths /= 10) out[i] = static_cast<char>('0' + millionths % 10);
    return out + 7;
  }

  // An element or a member's value: strings and integers, the most frequent, without a call.
  [[gnu::always_inline]] char* child(const Value& v, char* out) {
    if (v.kind == Kind::String) return string(v, out);
    if (v.kind == Kind::Integer) return integer(v, out);
    return value(v, out);
  }

  // A literal of fixed size, after room was made for it.
  template <std::size_t N>
  static char* raw(char* out, const char (&s)[N]) {
    std::memcpy(out, s, N - 1);
    return out + (N - 1);
  }

  // Short keys and values that need no escape are copied here, without a call.
  static char* stringInline(char* out, const char* s, std::size_t n) {
    if constexpr (kWordWise) {
      if (n < 8) {
        const std::uint64_t word = shortWord(s, n);
        if (special(word) == 0) {
          std::memcpy(out, &word, 8);
          return out + n;
        }
      }
    }
    return escaped(out, s, n);
  }

  // The escaped bytes of a string or key at `out`, after room was made for 6 bytes per byte plus
  // 8; gives the new end. The cursor is a local, not a member: every byte written through a char
  // pointer could otherwise be the member itself, and the compiler would load and store it around
  // each byte.
  static char* escaped(char* out, const char* s, std::size_t n) {
    const char* const end = s + n;
    if constexpr (kWordWise) {
      // Eight bytes at a time: copied when none needs more than copying, else each in turn.
      while (end - s >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s, 8);
        if (special(word) == 0) {
          std::memcpy(out, s, 8);
          out += 8;
          s += 8;
          continue;
        }
        const std::uint64_t high = word & kHighBits;
        if (high == 0) {
          // No character starts here: every byte has an escape of its own.
          out = escapedAscii(out, s, 8);
          s += 8;
          continue;
        }
        if (hasByte(word, 0x80) == 0 && hasByte(word, 0xFF) == 0) {
          if (high == kHighBits) {
            // Four whole two-byte characters.
            std::memcpy(out, s, 8);
            out += 8;
            s += 8;
            continue;
          }
          if (kPairedRuns.of[highBytes(high)]) {
            // Whole two-byte characters among bytes below 0x80 (a word starts a character): the
            // characters are copied and the other bytes escaped, each by its own table entry.
            out = escapedAscii(out, s, 8);
            s += 8;
            continue;
          }
        }
        const char* const stop = s + 8;
        while (s < stop) out = escapedByte(out, s, end);
      }
      // A tail of fewer than 8 is checked as one padded word.
      const auto rest = static_cast<std::size_t>(end - s);
      if (rest == 0) return out;
      const std::uint64_t word = shortWord(s, rest);
      if (special(word) == 0) {
        std::memcpy(out, &word, 8);
        return out + rest;
      }
      if ((word & kHighBits) == 0) {
        char bytes[8];
        std::memcpy(bytes, &word, 8);
        return escapedAscii(out, bytes, static_cast<int>(rest));
      }
    }
    while (s != end) out = escapedByte(out, s, end);
    return out;
  }

  // The escapes of the first `count` of the 8 bytes at s, none of them part of a character but
  // whole ones, without a branch: each entry is written whole and the cursor moves on by its count
  // (its last byte, read with it), or not at all past the first `count`.
  static char* escapedAscii(char* out, const char* s, int count) {
    for (int i = 0; i < 8; ++i) {
      std::uint64_t entry;
      std::memcpy(&entry, &kEscapes.of[static_cast<unsigned char>(s[i])], 8);
      std::memcpy(out, &entry, 8);
      out += (entry >> 56) & (i < count ? 0xFF : 0);
    }
    return out;
  }

  // One byte's escape, without a branch on which it is; or a whole character. Advances `s`.
  static char* escapedByte(char* out, const char*& s, const char* end) {
    const auto c = static_cast<unsigned char>(*s);
    if (c < 0x81 || c > 0xFE) {
      const Escape& e = kEscapes.of[c];
      std::memcpy(out, e.bytes, 8);
      ++s;
      return out + e.size;
    }
    // A character's later bytes are never escaped, even a backslash; a character cut off by
    // the end of the string is copied as far as it goes.
    std::ptrdiff_t length = 2;
    if (end - s >= 2 && static_cast<unsigned char>(s[1]) >= 0x2A &&
        static_cast<unsigned char>(s[1]) <= 0x3F) {
      length = 4;
    }
    if (end - s >= 4) {
      std::memcpy(out, s, 4);  // a fixed size: one move, not a call
    } else {
      length = std::min(length, end - s);
      for (std::ptrdiff_t i = 0; i < length; ++i) out[i] = s[i];
    }
    s += length;
    return out + length;
  }

  std::string text_;
  char* end_;
};

}  // namespace
}  // namespace json_detail

Text jsonToText(const JSON& instance) {
  using namespace json_detail;
  if (instance.failed_) return Text{};
  if (instance.doc_ == nullptr) return Text{"null"};
  const Document& doc = *instance.doc_;
  // Written forms are a little longer than compact input (spaces after separators), or shorter
  // (\u escapes read as two or four bytes). A quarter more saves growing, and copying, the text
  // midway for most documents, without filling much that is never written.
  Writer writer(doc.sourceSize + doc.sourceSize / 4);
  return std::move(writer).write(doc.root);
}

}  // namespace kelo
