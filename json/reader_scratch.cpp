// The one kept reader scratch: reads on several threads at once each have a scratch of their own.
#include "json/reader_scratch.h"

#include <utility>

#include "json/kept.h"

namespace kelo::json_detail {
namespace {

// Room for the lists a read reserves (4 MiB each), with the key table of a wide object.
constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

std::size_t bytesHeld(const ReaderScratch& s) {
  return s.values.capacity() * sizeof(Value) + s.members.capacity() * sizeof(Member) +
         s.repeatedKeys.bytesHeld() + s.codecOutput.capacity();
}

}  // namespace

std::unique_ptr<ReaderScratch> takeReaderScratch() {
  std::unique_ptr<ReaderScratch> scratch;
  Kept<std::unique_ptr<ReaderScratch>>::with(
      [&](std::unique_ptr<ReaderScratch>& kept) { scratch = std::move(kept); });
  return scratch != nullptr ? std::move(scratch) : std::make_unique<ReaderScratch>();
}

void keepReaderScratch(std::unique_ptr<ReaderScratch> scratch) noexcept {
  if (scratch == nullptr || bytesHeld(*scratch) > kKeptBytes) return;
  // A read that failed midway leaves its open arrays and objects behind.
  scratch->values.clear();
  scratch->members.clear();
  Kept<std::unique_ptr<ReaderScratch>>::with([&](std::unique_ptr<ReaderScratch>& kept) {
    if (kept == nullptr) kept = std::move(scratch);
  });
}

}  // namespace kelo::json_detail
