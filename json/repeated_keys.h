// Dropping the members of an object whose key is read again later in it, in linear time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "json/value.h"

namespace kelo::json_detail {

class RepeatedKeys {
 public:
  // Marks each member whose key occurs again later in `members` by a null key, and gives the
  // number of members left. Small objects are scanned pairwise; larger ones go through a hash
  // table sized once for the object.
  std::uint32_t drop(Member* members, std::uint32_t count);

  std::size_t bytesHeld() const { return slots_.capacity() * sizeof(std::uint32_t); }

 private:
  // Each slot holds a member's index + 1 in its low bits (0 is a free slot) and the high bits of
  // its key's hash above them, so that probing mostly tells keys apart without touching the
  // members. Four bytes a slot: a wide object's table is half the size it would be with the whole
  // hash beside the index, and stays in the cache.
  std::vector<std::uint32_t> slots_;
};

}  // namespace kelo::json_detail
