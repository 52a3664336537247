// Tests of SearchedText: after every cut its searches give what findText gives on the cut text,
// at the edges of a cut and on random texts full of double-byte lead bytes.
#include "text/searched_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace kelo {
namespace {

// An occurrence that a cut joins, splits or moves after a lead byte.
TEST(SearchedText, SearchesAgainAcrossTheCut) {
  struct Case {
    const char* name;
    std::string_view text;
    int32_t start;
    int32_t count;
  };
  const Case cases[] = {
      {"joined across the cut", "xx},{ab-ht#tp://}|,{", 8, 2},
      {"split by the cut", "ab},{http://x", 4, 1},
      {"earlier one still whole", "},{http://a},{http://b", 8, 4},
      {"ending on the cut's first byte", "a},{b", 5, 1},
      {"after an odd run of lead bytes", "\xB0\xB0http://x\xB0#http://", 9, 2},
      {"a lead byte pairs with the first byte after the cut", "\xB0\xB0#http://a", 3, 1},
      {"a removed trail byte frees the next one", "\xB0\xB0\xB0http://", 1, 1},
      {"cut before the text", "http://},{", -5, 3},
      {"cut past the end", "http://},{", 40, 3},
      {"nothing removed", "http://},{", 2, 0},
      {"all removed", "http://},{", 1, 99},
  };
  for (const Case& c : cases) {
    SearchedText searched{Text(c.text), {"http://", "},{"}};
    ASSERT_EQ(searched.find("http://"), findText(c.text, "http://")) << c.name;
    ASSERT_EQ(searched.find("},{"), findText(c.text, "},{")) << c.name;
    searched.remove(c.start, c.count);
    const Text cut = replaceRange(c.text, c.start, c.count);
    EXPECT_EQ(searched.text(), cut) << c.name;
    EXPECT_EQ(searched.find("http://"), findText(cut, "http://")) << c.name;
    EXPECT_EQ(searched.find("},{"), findText(cut, "},{")) << c.name;
  }
}

// Texts of a few letters and lead bytes, cut at random places and at found occurrences, some
// searches skipped between cuts so that several cuts pile up before the next search.
TEST(SearchedText, MatchesFindTextOnRandomCuts) {
  std::mt19937 random(21);
  const std::string_view searches[] = {"ab", "aab", "b\xB0", "\xB0" "a", "a"};
  const char alphabet[] = {'a', 'b', '\xB0', '\x81', '#'};
  for (int round = 0; round < 4000; ++round) {
    Text text;
    for (size_t n = random() % 40; n > 0; --n) text += alphabet[random() % 5];
    SearchedText searched{text, {searches[0], searches[1], searches[2], searches[3], searches[4]}};
    for (int step = 0; step < 6; ++step) {
      for (const std::string_view search : searches) {
        if (random() % 3 == 0) continue;
        ASSERT_EQ(searched.find(search), findText(text, search)) << text << " " << search;
      }
      const int32_t start = random() % 2 ? findText(text, searches[random() % 5])
                                         : static_cast<int32_t>(random() % 44) - 2;
      const auto count = static_cast<int32_t>(random() % 8) - 1;
      searched.remove(start, count);
      text = replaceRange(text, start, count);
      ASSERT_EQ(searched.text(), text);
    }
  }
}

// The first searches go through a long text in blocks: occurrences across a block's end, and
// runs of lead bytes across it that decide whether a place starts a character.
TEST(SearchedText, FirstSearchesAcrossBlocks) {
  for (const size_t blockEnd : {size_t{64} << 10, size_t{128} << 10}) {
    for (size_t at = blockEnd - 9; at <= blockEnd + 2; ++at) {
      for (const size_t leads : {0, 1, 2, 3, 200001}) {
        Text text(blockEnd * 2, '#');
        text.replace(at, 7, "http://");
        text.replace(at + 7, 3, "},{");
        // Lead bytes right before the occurrences, and a decoy at the text's end.
        const size_t run = std::min(leads, at);
        text.replace(at - run, run, run, '\xB0');
        text += "http://},{";
        SearchedText searched{text, {"http://", "},{", "absent"}};
        EXPECT_EQ(searched.find("},{"), findText(text, "},{")) << at << " " << leads;
        EXPECT_EQ(searched.find("http://"), findText(text, "http://")) << at << " " << leads;
        EXPECT_EQ(searched.find("absent"), -1);
      }
    }
  }
}

TEST(SearchedText, AnotherSearchTextIsSearchedFromTheStart) {
  SearchedText searched{Text("a\xB0xyxy"), {"x"}};
  EXPECT_EQ(searched.find("y"), 4);
  EXPECT_EQ(searched.find(""), 1);
  searched.remove(3, 1);  // the first "y" is now the trail of the lead byte
  EXPECT_EQ(searched.find("y"), 5);
}

}  // namespace
}  // namespace kelo
