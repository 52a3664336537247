// Memory blocks kept between documents, so that reading one document after another reuses pages
// already faulted in rather than mapping and touching fresh ones each time.
#pragma once

#include <cstddef>
#include <memory>

namespace kelo::json_detail {

struct Block {
  std::unique_ptr<std::byte[]> bytes;
  std::size_t size = 0;
};

// A kept block of at least `atLeast` bytes (the smallest such), or else a new one of exactly
// `atLeast` bytes, holding whatever its last user left in it.
Block takeBlock(std::size_t atLeast);

// Keeps `block` for a later takeBlock. Kept blocks are bounded in number and in bytes; beyond
// that the smallest ones are freed.
void keepBlock(Block block) noexcept;

}  // namespace kelo::json_detail
