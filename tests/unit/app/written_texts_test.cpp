// The memory of bytes written into controls, with plain stand-ins for handles and Unicode text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "app/written_texts.h"

namespace kelo {
namespace {

using Written = WrittenTexts<int, std::u16string>;
constexpr ControlId kBox = ControlId::Main_EditBox2;

TEST(WrittenTexts, GivesBackTheBytesWhileTheSameControlShowsTheSameText) {
  Written written;
  written.wrote(kBox, 7, "\x80\xff", u"\ufffd\ufffd", u"\ufffd\ufffd");
  EXPECT_EQ(written.recall(kBox, 7, u"\ufffd\ufffd"), std::optional<Text>("\x80\xff"));
  // Typed over, another control under the same id, or another id: read as shown.
  EXPECT_EQ(written.recall(kBox, 7, u"\ufffd"), std::nullopt);
  EXPECT_EQ(written.recall(kBox, 8, u"\ufffd\ufffd"), std::nullopt);
  EXPECT_EQ(written.recall(ControlId::Main_EditBox3, 7, u"\ufffd\ufffd"), std::nullopt);
}

TEST(WrittenTexts, ForgetsAWriteTheControlDidNotKeepWhole) {
  Written written;
  written.wrote(kBox, 7, "abc", u"abc", u"abc");
  written.wrote(kBox, 7, "abcdef", u"abcdef", u"abc");
  EXPECT_EQ(written.recall(kBox, 7, u"abc"), std::nullopt);
}

// Controls 1 and 2 under the ids of two boxes; a box keeps at most four units, and shows a
// write of invalid bytes as replacement characters, which convert back to other bytes.
struct FakeControls {
  std::map<ControlId, int> open{{ControlId::Main_EditBox2, 1}, {ControlId::Main_EditBox3, 2}};
  mutable std::map<int, std::u16string> texts;

  int find(ControlId id) const {
    const auto it = open.find(id);
    return it == open.end() ? 0 : it->second;
  }
  std::u16string shown(int control) const { return texts[control]; }
  std::u16string toShown(std::string_view bytes) const {
    std::u16string units;
    for (char c : bytes) units += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'\ufffd';
    return units;
  }
  Text toText(const std::u16string& shown) const {
    Text bytes;
    for (char16_t u : shown) bytes += u < 0x80 ? char(u) : '?';
    return bytes;
  }
  void show(int control, const std::u16string& text) const { texts[control] = text.substr(0, 4); }
};

TEST(WrittenTexts, ReadsBackWhatWasWrittenAndOtherwiseWhatTheControlShows) {
  Written written;
  FakeControls controls;
  written.write(controls, kBox, "\x80\xff");
  written.write(controls, ControlId::Main_EditBox3, "abcdef");  // kept cut: "abcd"
  written.write(controls, ControlId::Main_EditBox4, "lost");    // no such control open
  EXPECT_EQ(written.read(controls, kBox), "\x80\xff");
  EXPECT_EQ(written.read(controls, ControlId::Main_EditBox3), "abcd");
  EXPECT_EQ(written.read(controls, ControlId::Main_EditBox4), "");
  // Typed over: read as shown; closed: nothing.
  controls.texts[1] = u"\ufffdx";
  EXPECT_EQ(written.read(controls, kBox), "?x");
  controls.open.clear();
  EXPECT_EQ(written.read(controls, ControlId::Main_EditBox3), "");
}

}  // namespace
}  // namespace kelo
