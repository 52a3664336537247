// Dropping the members of an object whose key is read again later in it.
#include "json/repeated_keys.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace kelo::json_detail {
namespace {

// Up to this many members the pairwise scan is cheaper than hashing.
constexpr std::uint32_t kScannedMembers = 16;

// The bytes of a key of fewer than 8 bytes as one word, with fixed-size loads that stay inside
// the key: for keys of one length, equal words mean equal keys.
inline std::uint64_t shortKeyWord(const char* s, std::size_t n) {
  if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, s, 4);
    std::memcpy(&hi, s + n - 4, 4);
    return lo | (std::uint64_t{hi} << 32);
  }
  if (n >= 2) {
    std::uint16_t lo, hi;
    std::memcpy(&lo, s, 2);
    std::memcpy(&hi, s + n - 2, 2);
    return lo | (std::uint64_t{hi} << 16);
  }
  return n == 1 ? static_cast<unsigned char>(*s) : 0;
}

inline std::uint64_t word(const char* s) {
  std::uint64_t w;
  std::memcpy(&w, s, 8);
  return w;
}

// Inlined: it is called once per member of a wide object.
[[gnu::always_inline]] inline std::uint32_t hashOf(std::string_view key) {
  // FNV-1a over 8-byte words (the last one overlapping, for a length not a multiple of 8), then
  // a final mix.
  const std::size_t n = key.size();
  std::uint64_t h = 0xcbf29ce484222325ull ^ n;
  if (n < 8) {
    h = (h ^ shortKeyWord(key.data(), n)) * 0x100000001b3ull;
  } else {
    for (std::size_t i = 0; i + 8 < n; i += 8) h = (h ^ word(key.data() + i)) * 0x100000001b3ull;
    h = (h ^ word(key.data() + n - 8)) * 0x100000001b3ull;
  }
  h ^= h >> 32;
  h *= 0x9e3779b97f4a7c15ull;
  return static_cast<std::uint32_t>(h >> 32);
}

// Key equality without a library call for the short keys objects mostly have.
inline bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 8) return shortKeyWord(a.data(), a.size()) == shortKeyWord(b.data(), b.size());
  return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Asks for the cache line at `p` without waiting for it; nothing where the compiler offers no way.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace

std::uint32_t RepeatedKeys::drop(Member* members, std::uint32_t count) {
  std::uint32_t live = count;
  if (count <= kScannedMembers) {
    for (std::uint32_t i = 1; i < count; ++i) {
      const std::string_view key = members[i].keyView();
      for (std::uint32_t j = 0; j < i; ++j) {
        // At most one earlier member with the key is still live.
        if (members[j].key != nullptr && sameKey(members[j].keyView(), key)) {
          members[j].key = nullptr;
          --live;
          break;
        }
      }
    }
    return live;
  }
  std::size_t size = 64;
  while (size < 2 * std::size_t{count}) size *= 2;
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  // An index + 1 takes the low bits of a slot; the hash's top bits fill the rest (at least two,
  // as an object of 2^30 members would need more text than a read takes).
  const auto indexMask =
      static_cast<std::uint32_t>((std::uint64_t{1} << std::bit_width(count)) - 1);
  // The slot of a member a few ahead is asked for while this one is probed: a large object's
  // table does not fit the first-level cache, and waiting for each slot in turn would cost more
  // than everything else the reader does per member. Their hashes wait in a small ring.
  constexpr std::uint32_t kAhead = 16;
  std::uint32_t ahead[kAhead];
  for (std::uint32_t i = 0; i < kAhead && i < count; ++i) {
    ahead[i] = hashOf(members[i].keyView());
    prefetch(&slots_[ahead[i] & mask]);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t h = ahead[i % kAhead];
    if (i + kAhead < count) {
      const std::uint32_t next = hashOf(members[i + kAhead].keyView());
      ahead[i % kAhead] = next;
      prefetch(&slots_[next & mask]);
    }
    const std::uint32_t entry = (h & ~indexMask) | (i + 1);
    std::size_t s = h & mask;
    for (;; s = (s + 1) & mask) {
      const std::uint32_t slot = slots_[s];
      if (slot == 0) break;
      if ((slot ^ entry) > indexMask) continue;  // another tag
      const std::uint32_t earlier = (slot & indexMask) - 1;
      if (sameKey(members[earlier].keyView(), members[i].keyView())) {
        members[earlier].key = nullptr;
        --live;
        break;
      }
    }
    slots_[s] = entry;
  }
  return live;
}

}  // namespace kelo::json_detail
