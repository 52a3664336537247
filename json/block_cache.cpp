// The kept blocks: a short list behind a lock, since documents may be released on any thread.
#include "json/block_cache.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace kelo::json_detail {
namespace {

// About what reading a large reply takes: a process keeps no more than its largest document
// needed at its peak anyway.
constexpr std::size_t kKeptBytes = std::size_t{32} << 20;
constexpr std::size_t kKeptBlocks = 32;

struct Kept {
  std::mutex lock;
  std::vector<Block> blocks;  // smallest first
  std::size_t bytes = 0;
};

Kept& kept() {
  static Kept instance;
  return instance;
}

}  // namespace

Block takeBlock(std::size_t atLeast) {
  {
    Kept& k = kept();
    const std::lock_guard guard(k.lock);
    const auto it = std::lower_bound(k.blocks.begin(), k.blocks.end(), atLeast,
                                     [](const Block& b, std::size_t n) { return b.size < n; });
    if (it != k.blocks.end()) {
      Block block = std::move(*it);
      k.blocks.erase(it);
      k.bytes -= block.size;
      return block;
    }
  }
  return Block{std::make_unique_for_overwrite<std::byte[]>(atLeast), atLeast};
}

void keepBlock(Block block) noexcept {
  if (block.bytes == nullptr || block.size > kKeptBytes) return;
  Kept& k = kept();
  std::vector<Block> dropped;  // freed after the lock is let go
  const std::lock_guard guard(k.lock);
  try {
    const auto it = std::lower_bound(k.blocks.begin(), k.blocks.end(), block.size,
                                     [](const Block& b, std::size_t n) { return b.size < n; });
    const std::size_t size = block.size;
    k.blocks.insert(it, std::move(block));
    k.bytes += size;
    while (k.bytes > kKeptBytes || k.blocks.size() > kKeptBlocks) {
      k.bytes -= k.blocks.front().size;
      dropped.push_back(std::move(k.blocks.front()));
      k.blocks.erase(k.blocks.begin());
    }
  } catch (...) {
    // Out of memory for the list: the block is simply freed.
  }
}

}  // namespace kelo::json_detail
