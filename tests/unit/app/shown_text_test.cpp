// What a box shows of a text: the whole text up to the limit, then a start that is exactly the
// first units of the whole text's conversion, never half a surrogate pair.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/shown_text.h"
#include "encoding/gb18030.h"

namespace kelo {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// U+1F600, four bytes in GB18030 and a surrogate pair in UTF-16.
constexpr std::string_view kAstral = "\x94\x39\xFC\x36";
constexpr std::string_view kHan = "\xD6\xD0";  // 中
constexpr std::string_view kFourByteBmp = "\x81\x30\x81\x30";  // U+0080, one UTF-16 unit

TEST(ShownText, ShowsAWholeTextUpToTheLimitAndTheStartOfALongerOne) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t shownUnits;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII at the limit", repeated("a", kMostShownUnits), kMostShownUnits},
      {"ASCII one past", repeated("a", kMostShownUnits + 1), kMostShownUnits},
      {"double-byte, past the limit in units", repeated(kHan, kMostShownUnits + 1),
       kMostShownUnits},
      {"double-byte, as many bytes as four times the limit", repeated(kHan, 2 * kMostShownUnits),
       kMostShownUnits},
      // 32,767 is odd: the unit there would be a pair's first half, which is left out.
      {"surrogate pairs", repeated(kAstral, kMostShownUnits), kMostShownUnits - 1},
      // One byte first puts the pairs' halves the other way round, and the cut through the bytes
      // into the middle of a character.
      {"a byte, then pairs", "a" + repeated(kAstral, kMostShownUnits), kMostShownUnits},
      {"invalid bytes", repeated("\x80\xFF", kMostShownUnits), kMostShownUnits},
      // Four bytes for one unit (U+0080): the most bytes a unit shown can take.
      {"four-byte characters of one unit", repeated(kFourByteBmp, 40000), kMostShownUnits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string whole = utf16FromGb18030(c.text);
    const std::u16string shown = shownUtf16(c.text);
    EXPECT_EQ(shown.size(), c.shownUnits);
    EXPECT_EQ(shown, whole.substr(0, shown.size()));
    EXPECT_EQ(isShownCut(c.text), shown.size() < whole.size());
  }
}

TEST(ShownText, ConvertsOnlyTheStartOfAHugeText) {
  // 48 MiB: converting it all would take 96 MiB and far longer than the box needs.
  const std::string huge(std::size_t{48} << 20, '\x01');
  EXPECT_EQ(shownUtf16(huge), std::u16string(kMostShownUnits, u'\x01'));
  EXPECT_TRUE(isShownCut(huge));
}

TEST(CopyPastTheCut, ASelectionToTheEndOfACutTextCopiesTheRestOfTheWholeText) {
  // Pairs first, so that a unit count and a byte count differ: 16,383 pairs are shown, 32,766
  // units (a pair's first half would be the 32,767th), and the text goes on past them.
  const std::string whole = repeated(kAstral, 16400) + "\x80\xFF" + "tail";
  const std::size_t shown = kMostShownUnits - 1;
  ASSERT_EQ(shownUtf16(whole).size(), shown);
  const std::string rest = whole.substr(kAstral.size() * 5);

  struct Case {
    const char* what;
    std::size_t first, last;
    std::optional<std::string> copied;
  };
  const Case cases[] = {
      // From the start: the very bytes written, those no conversion could carry included.
      {"all of it selected", 0, shown, whole},
      // After five pairs (ten units): the rest, converted; the invalid bytes come back as U+FFFD.
      {"from the sixth character", 10, shown,
       gb18030FromUtf16(utf16FromGb18030(rest))},
      {"nothing selected at the end", shown, shown, std::nullopt},
      {"a selection that stops before the end", 0, shown - 2, std::nullopt},
      {"a box that shows more than was cut", 0, shown + 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copyPastTheCut(whole, c.first, c.last, shown), c.copied);
  }
  EXPECT_NE(gb18030FromUtf16(utf16FromGb18030(rest)), rest);
}

TEST(CopyPastTheCut, AnyCopyOfATextShownWholeIsTheBoxsOwn) {
  for (const std::string& whole : {std::string(), std::string("abc"),
                                   repeated("a", kMostShownUnits)}) {
    const std::size_t units = whole.size();
    EXPECT_EQ(copyPastTheCut(whole, 0, units, units), std::nullopt) << units;
  }
}

}  // namespace
}  // namespace kelo
