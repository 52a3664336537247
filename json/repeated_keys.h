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

  std::size_t bytesHeld() const {
    return slots_.capacity() * sizeof(std::uint64_t) + hashes_.capacity() * sizeof(std::uint32_t);
  }

 private:
  // Each slot holds a key's hash in its high half and its member index + 1 in its low half (0 is
  // a free slot), so that probing compares hashes without touching the members.
  std::vector<std::uint64_t> slots_;
  std::vector<std::uint32_t> hashes_;  // of each member's key
};

}  // namespace kelo::json_detail
