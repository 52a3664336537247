// One-pass unescaping of "\/": the repeated search-and-replace rewritten as a left-to-right scan.
#include "text/unescape.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kelo {
namespace {

constexpr unsigned char kBackslash = 0x5C;
constexpr unsigned char kSlash = 0x2F;
// How far ahead of the writing the result's size grows.
constexpr size_t kChunk = size_t{64} << 10;

// Copies the bytes of [in, end) up to the first backslash to `out` and gives that backslash, or
// `end`; advances `out` past the copy. Escaped slashes often stand a few bytes apart (every
// segment of an address), so the next 32 bytes are copied and looked at in place, 8 at a time,
// before library calls are paid for. `out` never runs ahead of `in` in the result, so a word
// written there stays inside it.
// `makeRoom(n)` makes room for n bytes at `out`.
template <typename MakeRoom>
const unsigned char* copyToBackslash(const unsigned char* in, const unsigned char* end,
                                     unsigned char*& out, MakeRoom& makeRoom) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  if constexpr (std::endian::native == std::endian::little) {
    makeRoom(std::min<size_t>(static_cast<size_t>(end - in), 32));
    for (int word = 0; word < 4 && end - in >= 8; ++word) {
      uint64_t bytes;
      std::memcpy(&bytes, in, sizeof bytes);
      std::memcpy(out, &bytes, sizeof bytes);
      const uint64_t x = bytes ^ (kOnes * kBackslash);
      // 0x80 in each byte of x that is zero, exactly (no borrow between bytes).
      const uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
      if (zero != 0) {
        const int plain = std::countr_zero(zero) / 8;
        out += plain;
        return in + plain;
      }
      in += 8;
      out += 8;
    }
  }
  const auto* found =
      static_cast<const unsigned char*>(std::memchr(in, kBackslash, static_cast<size_t>(end - in)));
  const unsigned char* const stop = found != nullptr ? found : end;
  makeRoom(static_cast<size_t>(stop - in) + 1);  // and the byte that takes the backslash's place
  std::memcpy(out, in, static_cast<size_t>(stop - in));
  out += stop - in;
  return stop;
}

}  // namespace

// Why one pass gives the same result as the repeated replacement: the replacement always hits
// the first aligned pair, so everything before it is final except its own trailing backslashes.
// Replacing a pair by "/" leaves a slash at a character start; if the byte before it is a
// backslash that is itself a character start, the two form a new first pair, and so on. So a
// slash at a character start (written or produced) swallows the run of character-start
// backslashes right before it, and nothing else ever changes. A backslash that is the second
// byte of a double-byte character is not a character start and never pairs.
Text unescapeSlashes(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = in + text.size();
  // The result is never longer than the text: written through a pointer, trimmed at the end.
  // Its storage is reserved at once and never moves; its size (which a std::string fills with
  // zeros) grows a chunk at a time just ahead of the writing, so that the zeros are still in the
  // cache when they are overwritten rather than written out over the whole text first.
  Text result;
  result.reserve(text.size());
  auto* const first = reinterpret_cast<unsigned char*>(result.data());
  unsigned char* out = first;
  // Room for `n` bytes at `out`, never past the text's size.
  auto makeRoom = [&](size_t n) {
    const size_t needed = static_cast<size_t>(out - first) + n;
    if (needed <= result.size()) return;
    result.resize(std::min(text.size(), std::max(needed, result.size() + kChunk)));
  };
  // Character-start backslashes right before `out`, in one unbroken run.
  size_t pendingBackslashes = 0;
  // `in` always starts a character.
  while (in < end) {
    const unsigned char* backslash = copyToBackslash(in, end, out, makeRoom);
    if (backslash > in) {
      // A pending backslash was not followed by a slash (that would have been a pair), so
      // this run cannot start with one: the run only ends the pending backslashes.
      pendingBackslashes = 0;
    }
    if (backslash == end) break;
    // A byte below 0x80 ends a character, so only the high bytes right before the backslash
    // decide whether it starts one: an odd run means its last byte takes the backslash.
    const unsigned char* runStart = backslash;
    while (runStart > in && runStart[-1] >= 0x80) --runStart;
    const bool startsCharacter = (backslash - runStart) % 2 == 0;
    if (startsCharacter && end - backslash >= 2 && backslash[1] == kSlash) {
      out -= pendingBackslashes;
      pendingBackslashes = 0;
      *out++ = kSlash;
      in = backslash + 2;
    } else {
      *out++ = kBackslash;
      pendingBackslashes = startsCharacter ? pendingBackslashes + 1 : 0;
      in = backslash + 1;
    }
  }
  result.resize(static_cast<size_t>(out - first));
  return result;
}

}  // namespace kelo
