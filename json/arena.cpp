// Bump allocation in chunks that grow with the document, taken from and given back to the kept
// blocks.
#include "json/arena.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstring>

namespace kelo::json_detail {
namespace {

constexpr std::size_t kFirstChunk = 512;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

std::size_t alignUp(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

}  // namespace

std::size_t Arena::chunkSizeFor(std::size_t atLeast) const {
  // Sizing by the total so far keeps the number of chunks logarithmic; the cap bounds the unused
  // tail a finished document carries.
  return std::max(std::clamp(reserved_, kFirstChunk, kLargestChunk), alignUp(atLeast));
}

Arena::~Arena() {
  for (Block& chunk : chunks_) keepBlock(std::move(chunk));
}

std::byte* Arena::newChunk(std::size_t& size) {
  chunks_.reserve(chunks_.size() + 1);  // so that the block cannot be lost below
  chunks_.push_back(takeBlock(size));
  size = chunks_.back().size;
  reserved_ += size;
  return chunks_.back().bytes.get();
}

void Arena::makeCurrent(std::byte* chunk, std::size_t size) {
  chunk_ = chunk;
  cur_ = chunk;
  end_ = chunk + size;
}

void* Arena::allocate(std::size_t bytes) {
  bytes = alignUp(bytes);
  auto addr = reinterpret_cast<std::uintptr_t>(cur_);
  std::size_t pad = alignUp(addr) - addr;
  if (cur_ != nullptr && static_cast<std::size_t>(end_ - cur_) >= pad + bytes) {
    std::byte* p = cur_ + pad;
    cur_ = p + bytes;
    return p;
  }
  std::size_t size = chunkSizeFor(bytes);
  const bool ownChunk = size == bytes && cur_ != nullptr;
  std::byte* chunk = newChunk(size);
  // An array that fills a chunk of its own leaves the current chunk's free tail in use.
  if (ownChunk) return chunk;
  makeCurrent(chunk, size);
  cur_ += bytes;
  return chunk;
}

void Arena::openChunkFor(std::size_t room) {
  std::size_t size = chunkSizeFor(room);
  std::byte* const chunk = newChunk(size);
  makeCurrent(chunk, size);
}

char* Arena::growTail(char* begin, std::size_t used, std::size_t room) {
  // Doubling keeps the copies of a growing string linear; a larger room is taken whole.
  std::size_t size = chunkSizeFor(used + std::max(used, room));
  std::byte* const old = chunk_;
  const auto oldSize = static_cast<std::size_t>(end_ - chunk_);
  std::byte* const chunk = newChunk(size);
  std::memcpy(chunk, begin, used);
  makeCurrent(chunk, size);
  // A string that fills its chunk from the start leaves nothing else in it: free the chunk, so
  // that a long string costs about its size, not the sum of every size it grew through.
  if (reinterpret_cast<std::byte*>(begin) == old) {
    for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) {
      if (it->bytes.get() == old) {
        reserved_ -= oldSize;
        keepBlock(std::move(*it));
        chunks_.erase(std::next(it).base());
        break;
      }
    }
  }
  return reinterpret_cast<char*>(chunk);
}

}  // namespace kelo::json_detail
