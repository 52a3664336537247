// Reading a JSON text into a document, with the lenient syntax the service's replies need.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "encoding/gb18030.h"
#include "json/document.h"
#include "json/json.h"
#include "json/number_scan.h"
#include "json/reader_scratch.h"

namespace kelo {
namespace json_detail {
namespace {

// Levels count from 0 at the top-level value; an array or object at the deepest level may only be
// empty. This cap also bounds the reader's recursion (and the writer's and the search's, which
// walk trees the reader built) to a few dozen frames.
constexpr int kDeepestLevel = 31;

// A string past this many bytes grows by what is left of the text.
constexpr std::size_t kLongString = std::size_t{64} << 10;

struct ByteTables {
  bool space[256] = {};
  bool number[256] = {};
  std::int8_t hex[256] = {};
  char simpleEscape[256] = {};  // the byte after a backslash: what it stands for, or 0
};

constexpr ByteTables makeTables() {
  ByteTables t;
  for (int c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20}) t.space[c] = true;
  for (char c : std::string_view("0123456789.+-eE")) t.number[static_cast<unsigned char>(c)] = true;
  for (auto [letter, decoded] : {std::pair{'"', '"'}, {'\'', '\''}, {'/', '/'}, {'\\', '\\'},
                                 {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}}) {
    t.simpleEscape[static_cast<unsigned char>(letter)] = decoded;
  }
  for (int c = 0; c < 256; ++c) {
    t.hex[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
               : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
               : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                      : std::int8_t{-1};
  }
  return t;
}

constexpr ByteTables kTables = makeTables();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Non-zero when a byte of `word` equals `byte`; the lowest flagged byte is always a true match.
inline std::uint64_t hasByte(std::uint64_t word, unsigned char byte) {
  std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

inline unsigned char at(const char* p) { return static_cast<unsigned char>(*p); }

// The number of up to eight decimal digits given as byte values 0-9, the first digit in the
// lowest byte and the bytes below the first digit 0 (leading zeros): pairs, then fours, then
// eight, each step one multiplication.
inline std::uint64_t leadingDigits(std::uint64_t values) {
  values = (values * (10 * 256 + 1)) >> 8;
  values = ((values & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
  return ((values & 0x0000FFFF0000FFFFull) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// U+FFFD REPLACEMENT CHARACTER in GB18030, written for a surrogate that is not part of a pair.
// Its UTF-8 bytes would not do: in a GB18030 text their last byte (BD) opens a character and
// swallows the byte after it.
constexpr char kReplacement[] = "\x84\x31\xA4\x37";

// Writes the replacement character at `out` and gives its size.
inline int replacement(char* out) {
  std::memcpy(out, kReplacement, sizeof kReplacement - 1);
  return sizeof kReplacement - 1;
}

// The reader is lenient (both quote kinds, comments, trailing commas, literals in any case,
// trailing text), keeps double-byte characters whole in string values, and turns \u escapes into
// GB18030 bytes. It keeps its state here, not in globals, and never reads past the text's end.
class Reader {
 public:
  Reader(std::string_view text, Arena& arena)
      : begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        arena_(arena),
        scratch_(takeReaderScratch()),
        values_(scratch_->values),
        members_(scratch_->members) {
    // A member takes at least 5 bytes of text ("":0,) and an element 2 ("0,"). Room for that
    // many, up to a few megabytes, spares a wide object or array the copies of a doubling list
    // and the fresh pages each copy faults in; pages reserved and never written cost nothing.
    // A small text's lists stay small and grow as needed instead: its first read in a process
    // then touches a page or two of fresh heap, not the reservation's spread of pages.
    constexpr std::size_t kMostReserved = std::size_t{4} << 20;
    constexpr std::size_t kSmallText = std::size_t{16} << 10;
    if (text.size() < kSmallText) return;
    members_.reserve(std::min(text.size() / 5, kMostReserved / sizeof(Member)));
    values_.reserve(std::min(text.size() / 2, kMostReserved / sizeof(Value)));
  }
  ~Reader() { keepReaderScratch(std::move(scratch_)); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool document(Value& root) {
    if (!skipSpace() || p_ == end_) return false;
    root = value(0);
    if (root.kind == Kind::Failed) return false;
    // Whatever follows the value is not read, but a '/' there must still open a comment.
    return skipSpace();
  }

  // After a document was read: the size of the text up to its first 0 byte. None comes before
  // where the reading stopped, but in a comment that the 0 byte left open.
  std::size_t textSize() const {
    const char* stop = textEnd_;
    if (stop == nullptr) {
      stop = static_cast<const char*>(std::memchr(p_, 0, static_cast<std::size_t>(end_ - p_)));
    }
    return static_cast<std::size_t>((stop != nullptr ? stop : end_) - begin_);
  }

 private:
  // Values travel by value, in registers: written to memory field by field and read back whole,
  // they would stall the store-to-load forwarding on every element.
  static Value failed() { return Value::makeLiteral(Kind::Failed); }

  // All 16 bytes in two moves from the registers. An assignment copies only the 13 bytes that
  // are not padding, in two overlapping 8-byte moves through the stack, and the second one's load
  // straddles two stores: a forwarding stall on every element and member.
  static void storeValue(Value& to, const Value& v) { std::memcpy(&to, &v, sizeof v); }

  // Skips whitespace and comments. False on a '/' that opens no comment; a comment still open at
  // the end of the text leaves p_ at the end.
  bool skipSpace() {
    for (;;) {
      while (p_ != end_ && kTables.space[at(p_)]) ++p_;
      if (p_ == end_ || *p_ != '/') return true;
      if (end_ - p_ < 2) return false;
      const char* const body = p_ + 2;
      const char* close;  // where the comment closes, or nullptr
      if (p_[1] == '*') {
        close = body;
        for (;;) {
          close = static_cast<const char*>(
              std::memchr(close, '*', static_cast<std::size_t>(end_ - close)));
          if (close == nullptr || (close + 1 != end_ && close[1] == '/')) break;
          ++close;
        }
      } else if (p_[1] == '/') {
        close = static_cast<const char*>(
            std::memchr(body, '\n', static_cast<std::size_t>(end_ - body)));
      } else {
        return false;
      }
      // The text ends at a 0 byte before the comment closes: the comment is open at the end.
      if (close != nullptr) {
        textEnd_ = static_cast<const char*>(
            std::memchr(body, 0, static_cast<std::size_t>(close - body)));
      }
      if (close == nullptr || textEnd_ != nullptr) {
        p_ = end_;
        return true;
      }
      p_ = close + (p_[1] == '*' ? 2 : 1);
    }
  }

  // Skips space and tells whether a byte follows.
  bool moreAfterSpace() {
    if (p_ != end_ && !kTables.space[at(p_)] && *p_ != '/') return true;
    return skipSpace() && p_ != end_;
  }

  // p_ is at a byte of the text.
  Value value(int level) {
    if (level > kDeepestLevel) return failed();
    switch (*p_) {
      case '{':
        return object(level);
      case '[':
        return array(level);
      case '"':
      case '\'': {
        char* start;
        std::uint32_t size;
        if (!string<true, 0>(start, size)) return failed();
        return Value::makeString(start, size);
      }
      case '-':
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        return number();
      default:
        return literal();
    }
  }

  Value literal() {
    std::string_view word;
    Kind kind;
    switch (*p_ | 0x20) {
      case 't':
        word = "true";
        kind = Kind::True;
        break;
      case 'f':
        word = "false";
        kind = Kind::False;
        break;
      case 'n':
        word = "null";
        kind = Kind::Null;
        break;
      default:
        return failed();
    }
    if (static_cast<std::size_t>(end_ - p_) < word.size()) return failed();
    // Or-ing 0x20 folds exactly the upper-case letters onto the lower-case ones we compare with.
    for (std::size_t i = 0; i < word.size(); ++i) {
      if ((p_[i] | 0x20) != word[i]) return failed();
    }
    p_ += word.size();
    return Value::makeLiteral(kind);
  }

  Value number() {
    const char* begin = p_;
    // Most numbers are short integers: up to 18 digits cannot overflow, and a run that ends
    // after its digits needs none of the general scan's cases.
    const bool negative = *p_ == '-';
    const char* digits = p_ + (negative ? 1 : 0);
    const char* q = digits;
    std::uint64_t magnitude = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // The first eight bytes at once: how many are digits, and their value.
      if (end_ - q >= 8) {
        std::uint64_t word;
        std::memcpy(&word, q, 8);
        const std::uint64_t values = word ^ (kOnes * '0');  // a digit's byte becomes 0-9
        // A byte of 10 or more is no digit. Adding 0x76 carries into the next byte only from a
        // byte of 0x8A or more, itself no digit: the lowest flagged byte is always a true one.
        const std::uint64_t notDigit = ((values + kOnes * 0x76) | values) & kHighBits;
        const int count = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
        if (count != 0) {
          magnitude = leadingDigits(values << (8 * (8 - count)));
          q += count;
        }
      }
    }
    while (q != end_ && q - digits < 18 && static_cast<unsigned>(at(q) - '0') < 10) {
      magnitude = magnitude * 10 + (at(q) - '0');
      ++q;
    }
    if (q != digits && (q == end_ || !kTables.number[at(q)])) {
      p_ = q;
      const auto value = static_cast<std::int64_t>(magnitude);
      return Value::makeInteger(negative ? -value : value);
    }
    while (p_ != end_ && kTables.number[at(p_)]) ++p_;
    return scanNumber({begin, static_cast<std::size_t>(p_ - begin)});
  }

  Value array(int level) {
    ++p_;
    if (!moreAfterSpace()) return failed();
    const std::size_t base = values_.size();
    while (*p_ != ']') {
      const Value element = value(level + 1);
      if (element.kind == Kind::Failed) return failed();
      // Stored from the registers the value came back in: push_back would take it by reference,
      // through a copy on the stack written in halves and read back whole (a forwarding stall).
      storeValue(values_.emplace_back(), element);
      if (!moreAfterSpace()) return failed();
      if (*p_ == ',') {
        ++p_;
        if (!moreAfterSpace()) return failed();
      } else if (*p_ != ']') {
        return failed();
      }
    }
    ++p_;
    const auto count = static_cast<std::uint32_t>(values_.size() - base);
    Value* elements = nullptr;
    if (count != 0) {
      elements = static_cast<Value*>(arena_.allocate(count * sizeof(Value)));
      std::memcpy(elements, values_.data() + base, count * sizeof(Value));
      values_.resize(base);
    }
    return Value::makeArray(elements, count);
  }

  Value object(int level) {
    ++p_;
    if (!moreAfterSpace()) return failed();
    const std::size_t base = members_.size();
    while (*p_ != '}') {
      if (*p_ != '"' && *p_ != '\'') return failed();
      char* start;
      std::uint32_t size;
      if (!string<false, sizeof size>(start, size)) return failed();
      std::memcpy(start, &size, sizeof size);
      const char* key = start + sizeof size;
      if (!moreAfterSpace() || *p_ != ':') return failed();
      ++p_;
      if (!moreAfterSpace()) return failed();
      const Value v = value(level + 1);
      if (v.kind == Kind::Failed) return failed();
      Member& member = members_.emplace_back();  // not push_back: see array()
      member.key = key;
      storeValue(member.value, v);
      if (!moreAfterSpace()) return failed();
      if (*p_ == ',') {
        ++p_;
        if (!moreAfterSpace()) return failed();
      } else if (*p_ != '}') {
        return failed();
      }
    }
    ++p_;
    const auto count = static_cast<std::uint32_t>(members_.size() - base);
    Member* members = nullptr;
    std::uint32_t live = count;
    if (count != 0) {
      Member* from = members_.data() + base;
      // A key read again replaces the earlier member: the last value wins, in the last place.
      live = scratch_->repeatedKeys.drop(from, count);
      members = static_cast<Member*>(arena_.allocate(live * sizeof(Member)));
      if (live == count) {
        std::memcpy(members, from, count * sizeof(Member));
      } else {
        Member* to = members;
        for (std::uint32_t i = 0; i < count; ++i) {
          if (from[i].key != nullptr) *to++ = from[i];
        }
      }
      members_.resize(base);
    }
    return Value::makeObject(members, live);
  }

  // Reads the quoted string at p_ into the arena, kPrefix bytes after the start of the space it
  // takes. kGroup keeps double-byte characters whole (string values do, keys do not).
  template <bool kGroup, std::size_t kPrefix>
  bool string(char*& start, std::uint32_t& size) {
    // The cursor is a local while the string is read, not the member p_: every byte written
    // through `out` could otherwise be p_ itself, and the compiler would store and reload it
    // around each step.
    const char* p = p_;
    const char* const end = end_;
    const unsigned char quote = at(p++);
    char* begin = arena_.tailBegin(kPrefix + 64);
    char* out = begin + kPrefix;
    char* limit = arena_.tailLimit();
    sawNul_ = false;
    // Every step below writes at most 8 bytes.
    auto makeRoom = [&] {
      if (limit - out >= 8) return;
      const auto used = static_cast<std::size_t>(out - begin);
      // No step writes more bytes than it reads, so a long string grows once more, by what is
      // left of the text, rather than doubling on through copies of itself.
      const std::size_t room = used < kLongString ? 8 : static_cast<std::size_t>(end - p) + 8;
      begin = arena_.growTail(begin, used, room);
      out = begin + used;
      limit = arena_.tailLimit();
    };
    bool open = true;
    while (open) {
      if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while none of them ends the string, escapes or starts a character.
        while (end - p >= 8) {
          makeRoom();
          std::uint64_t word;
          std::memcpy(&word, p, 8);
          std::uint64_t special =
              hasByte(word, quote) | hasByte(word, '\\') | hasByte(word, 0);
          if constexpr (kGroup) special |= word & kHighBits;
          std::memcpy(out, p, 8);
          if (special != 0) {
            const auto plain = static_cast<unsigned>(std::countr_zero(special)) / 8;
            out += plain;
            p += plain;
            // A simple escape among plain bytes (an escaped slash in an address) is decoded
            // here, without leaving the eight-at-a-time loop.
            if (*p == '\\' && end - p >= 2) {
              if (const char decoded = kTables.simpleEscape[at(p + 1)]; decoded != 0) {
                *out++ = decoded;
                p += 2;
                continue;
              }
            }
            break;
          }
          out += 8;
          p += 8;
        }
      }
      // Byte by byte until a plain byte has been copied or a simple escape decoded: runs of \u
      // escapes and characters do not pay for a word-wise attempt at each step.
      for (;;) {
        if (p == end) return false;
        makeRoom();
        const unsigned char c = at(p);
        if (c == quote) {
          ++p;
          open = false;
          break;
        }
        if (c == '\\') {
          const bool simple = end - p >= 2 && p[1] != 'u';
          p_ = p;
          int written = escape(out);
          p = p_;
          if (written < 0) return false;
          out += written;
          // A simple escape mostly stands alone among plain bytes (an escaped slash in an
          // address): back to eight at a time. \u escapes come in runs.
          if (simple) break;
          continue;
        }
        if (kGroup && c >= 0x81 && c <= 0xFE) {
          if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes from 0x81 to 0xFE are four whole two-byte characters.
            if (end - p >= 8) {
              std::uint64_t word;
              std::memcpy(&word, p, 8);
              if ((word & kHighBits) == kHighBits && hasByte(word, 0x80) == 0 &&
                  hasByte(word, 0xFF) == 0) {
                std::memcpy(out, p, 8);
                out += 8;
                p += 8;
                continue;
              }
            }
          }
          // The bytes of the character are not examined: a quote or backslash among them
          // neither ends the string nor escapes. The end of the text is never part of one.
          if (end - p < 2 || p[1] == 0) return false;
          const unsigned char second = at(p + 1);
          const std::ptrdiff_t length = second >= 0x2A && second <= 0x3F ? 4 : 2;
          if (end - p < length || (length == 4 && (p[2] == 0 || p[3] == 0))) return false;
          // A fixed size, so that the copy is one move rather than a call.
          if (end - p >= 4) {
            std::memcpy(out, p, 4);
          } else {
            std::memcpy(out, p, 2);
          }
          out += length;
          p += length;
          continue;
        }
        if (c == 0) return false;  // the end of the text, inside the string
        *out++ = static_cast<char>(c);
        ++p;
        break;
      }
    }
    p_ = p;
    auto length = static_cast<std::size_t>(out - begin) - kPrefix;
    if (sawNul_) {
      // \u0000 ends the stored string; the rest of the text up to the quote was still read.
      length = static_cast<std::size_t>(
          static_cast<const char*>(std::memchr(begin + kPrefix, 0, length)) - (begin + kPrefix));
    }
    arena_.commitTail(begin, kPrefix + length);
    start = begin;
    size = static_cast<std::uint32_t>(length);
    return true;
  }

  // Decodes the escape at p_ (a backslash) into at most 4 bytes at `out`; gives how many, or -1
  // when the read fails.
  int escape(char* out) {
    if (end_ - p_ < 2) return -1;
    if (p_[1] == 'u') return unicodeEscape(out);
    const char simple = kTables.simpleEscape[at(p_ + 1)];
    if (simple == 0) {
      // Not an escape: the backslash stays, and the byte after it is read as usual.
      *out = '\\';
      ++p_;
      return 1;
    }
    *out = simple;
    p_ += 2;
    return 1;
  }

  // The four hex digits at p: the code, or -1.
  static std::int32_t hex4(const char* p) {
    std::int32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const std::int8_t digit = kTables.hex[at(p + i)];
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }

  int unicodeEscape(char* out) {
    if (end_ - p_ < 6) return -1;
    const std::int32_t code = hex4(p_ + 2);
    if (code < 0) return -1;
    p_ += 6;
    if (code < 0x80) {
      *out = static_cast<char>(code);
      sawNul_ |= code == 0;
      return 1;
    }
    // A surrogate that cannot be paired, high or low, becomes the replacement character.
    // Every other code of the four hex digits is a character GB18030 encodes, so the codec's own
    // fallback for codes it cannot represent is never reached from here.
    if (code >= 0xDC00 && code <= 0xDFFF) return replacement(out);
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return replacement(out);
      if (end_ - p_ < 6) return -1;
      const std::int32_t low = hex4(p_ + 2);
      if (low < 0) return -1;
      if (low < 0xDC00 || low > 0xDFFF) {
        // The second escape is decoded by itself, by the next step of the string loop.
        return replacement(out);
      }
      p_ += 6;
      return encode(out, 0x10000 + (static_cast<char32_t>(code) - 0xD800) * 0x400 +
                             (static_cast<char32_t>(low) - 0xDC00));
    }
    return encode(out, static_cast<char32_t>(code));
  }

  int encode(char* out, char32_t codePoint) {
    // Texts repeat their characters, so a small cache stands in front of the codec.
    std::unique_ptr<CachedCode[]>& codes = scratch_->codes;
    if (codes == nullptr) codes = std::make_unique<CachedCode[]>(ReaderScratch::kCachedCodes);
    CachedCode& entry =
        codes[(codePoint * 0x9E3779B1u) >> (32 - ReaderScratch::kCachedCodeBits)];
    if (entry.codePoint != codePoint) {
      std::string& bytes = scratch_->codecOutput;
      bytes.clear();
      appendGb18030(bytes, codePoint);
      entry.codePoint = codePoint;
      entry.size = static_cast<std::uint8_t>(bytes.size() < 4 ? bytes.size() : 4);
      std::memcpy(entry.bytes, bytes.data(), entry.size);
    }
    std::memcpy(out, entry.bytes, 4);
    return entry.size;
  }

  const char* const begin_;
  const char* p_;
  const char* end_;
  // The text is read as if it ended at its first 0 byte (a Text does): a 0 byte fails every
  // read that reaches it, but the document's end and a comment's. The one that ended a comment.
  const char* textEnd_ = nullptr;
  Arena& arena_;
  std::unique_ptr<ReaderScratch> scratch_;
  std::vector<Value>& values_;
  std::vector<Member>& members_;
  bool sawNul_ = false;
};

}  // namespace
}  // namespace json_detail

bool jsonParse(JSON& instance, std::string_view text) {
  using namespace json_detail;
  jsonDestroy(instance);
  // A Text ends at its first 0 byte. The reader stops there itself, without a pass of its own
  // over the text, but for a text too long to be read whole.
  constexpr std::size_t kLongest = std::numeric_limits<std::uint32_t>::max();
  if (text.size() > kLongest) {
    if (const void* nul = std::memchr(text.data(), 0, text.size())) {
      text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
    }
  }
  auto doc = std::make_shared<Document>();
  // Sizes and counts are kept in 32 bits; a Text never comes near that.
  bool ok = text.size() <= kLongest;
  if (ok) {
    Reader reader(text, doc->arena);
    ok = reader.document(doc->root);
    if (ok) doc->sourceSize = reader.textSize();
  }
  if (!ok) {
    instance.failed_ = true;
    return false;
  }
  if (doc->root.kind != Kind::Null) instance.doc_ = std::move(doc);
  return true;
}

}  // namespace kelo
