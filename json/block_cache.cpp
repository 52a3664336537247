// The kept blocks: a short list, smallest first.
#include "json/block_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "json/kept.h"

namespace kelo::json_detail {
namespace {

// About what reading a large reply takes: a process keeps no more than its largest document
// needed at its peak anyway.
constexpr std::size_t kKeptBytes = std::size_t{32} << 20;
constexpr std::size_t kKeptBlocks = 32;

struct KeptBlocks {
  std::vector<Block> blocks;  // smallest first
  std::size_t bytes = 0;
};

auto firstOfAtLeast(std::vector<Block>& blocks, std::size_t size) {
  return std::lower_bound(blocks.begin(), blocks.end(), size,
                          [](const Block& b, std::size_t n) { return b.size < n; });
}

}  // namespace

Block takeBlock(std::size_t atLeast) {
  Block block;
  Kept<KeptBlocks>::with([&](KeptBlocks& k) {
    const auto it = firstOfAtLeast(k.blocks, atLeast);
    if (it == k.blocks.end()) return;
    block = std::move(*it);
    k.blocks.erase(it);
    k.bytes -= block.size;
  });
  if (block.bytes == nullptr) block = Block{std::make_unique_for_overwrite<std::byte[]>(atLeast), atLeast};
  return block;
}

void keepBlock(Block block) noexcept {
  if (block.bytes == nullptr || block.size > kKeptBytes) return;
  std::vector<Block> dropped;  // freed after the lock is let go
  try {
    Kept<KeptBlocks>::with([&](KeptBlocks& k) {
      const std::size_t size = block.size;
      k.blocks.insert(firstOfAtLeast(k.blocks, size), std::move(block));
      k.bytes += size;
      while (k.bytes > kKeptBytes || k.blocks.size() > kKeptBlocks) {
        k.bytes -= k.blocks.front().size;
        dropped.push_back(std::move(k.blocks.front()));
        k.blocks.erase(k.blocks.begin());
      }
    });
  } catch (...) {
    // Out of memory for the list: the block is simply freed.
  }
}

}  // namespace kelo::json_detail
