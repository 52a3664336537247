// What reads keep between documents: blocks and scratch come back to the next read.
#include <gtest/gtest.h>

#include <utility>

#include "json/block_cache.h"
#include "json/kept.h"
#include "json/reader_scratch.h"

namespace kelo::json_detail {
namespace {

TEST(KeptMemory, OneValueForEveryCaller) {
  // Each caller passes a lambda of its own type; they must all reach the same value.
  struct Counter {
    int n = 0;
  };
  EXPECT_TRUE(Kept<Counter>::with([](Counter& c) { c.n = 41; }));
  int seen = 0;
  EXPECT_TRUE(Kept<Counter>::with([&](Counter& c) { seen = ++c.n; }));
  EXPECT_EQ(seen, 42);
}

TEST(KeptMemory, AKeptBlockIsTakenAgain) {
  // Blocks kept by the documents of other tests may be taken here: all that counts is that the
  // block given back is the one taken next, being the smallest that fits.
  Block first = takeBlock(4121);
  ASSERT_GE(first.size, 4121u);
  const std::byte* const bytes = first.bytes.get();
  const std::size_t size = first.size;
  keepBlock(std::move(first));
  const Block again = takeBlock(size);
  EXPECT_EQ(again.bytes.get(), bytes);
  EXPECT_EQ(again.size, size);
  // Larger than is ever kept: a new block of exactly the size asked for.
  constexpr std::size_t kHuge = (std::size_t{33} << 20) + 1;
  const Block huge = takeBlock(kHuge);
  EXPECT_EQ(huge.size, kHuge);
}

TEST(KeptMemory, TheReaderScratchComesBackEmptied) {
  auto scratch = takeReaderScratch();
  scratch->members.resize(3);
  scratch->values.reserve(1000);
  const ReaderScratch* const kept = scratch.get();
  keepReaderScratch(std::move(scratch));
  const auto again = takeReaderScratch();
  EXPECT_EQ(again.get(), kept);
  EXPECT_TRUE(again->members.empty());
  EXPECT_GE(again->values.capacity(), 1000u);
  keepReaderScratch(nullptr);  // nothing to keep: no effect
}

}  // namespace
}  // namespace kelo::json_detail
