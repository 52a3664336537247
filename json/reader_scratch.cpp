// The one kept reader scratch, behind a lock: reads may run on several threads at once, each then
// with a scratch of its own.
#include "json/reader_scratch.h"

#include <mutex>
#include <utility>

namespace kelo::json_detail {
namespace {

// Room for the lists a read reserves (4 MiB each), with the key table of a wide object.
constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

struct Kept {
  std::mutex lock;
  std::unique_ptr<ReaderScratch> scratch;
};

Kept& kept() {
  static Kept instance;
  return instance;
}

std::size_t bytesHeld(const ReaderScratch& s) {
  return s.values.capacity() * sizeof(Value) + s.members.capacity() * sizeof(Member) +
         s.repeatedKeys.bytesHeld() + s.codecOutput.capacity();
}

}  // namespace

std::unique_ptr<ReaderScratch> takeReaderScratch() {
  {
    Kept& k = kept();
    const std::lock_guard guard(k.lock);
    if (k.scratch != nullptr) return std::move(k.scratch);
  }
  return std::make_unique<ReaderScratch>();
}

void keepReaderScratch(std::unique_ptr<ReaderScratch> scratch) noexcept {
  if (scratch == nullptr || bytesHeld(*scratch) > kKeptBytes) return;
  // A read that failed midway leaves its open arrays and objects behind.
  scratch->values.clear();
  scratch->members.clear();
  Kept& k = kept();
  const std::lock_guard guard(k.lock);
  if (k.scratch == nullptr) k.scratch = std::move(scratch);
}

}  // namespace kelo::json_detail
