// The table of result lines against MainWindow's design: every row is a line the window shows,
// and every line the window shows is a row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/design.h"
#include "app/result_lines.h"

namespace kelo {
namespace {

TEST(ResultLines, EachRowIsABoxItsCaptionAndItsCopyButtonInMainWindow) {
  const WindowDesign& main = mainWindowDesign();
  std::set<ControlId> ids;
  std::set<std::string_view> keys;
  for (const ResultLine& line : kResultLines) {
    SCOPED_TRACE(std::string(line.jsonKey));
    const ControlDesign* box = findControl(main, line.box);
    const ControlDesign* caption = findControl(main, line.caption);
    const ControlDesign* button = findControl(main, line.copyButton);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(box->type, ControlType::EditBox);
    EXPECT_TRUE(box->readOnly);
    EXPECT_EQ(caption->type, ControlType::Label);
    EXPECT_EQ(caption->text, line.captionText);
    EXPECT_EQ(button->type, ControlType::Button);
    EXPECT_EQ(button->command, Command::CopyAddress);
    EXPECT_EQ(button->commandTarget, line.box);
    EXPECT_EQ(resultLineOfBox(line.box), &line);
    for (ControlId id : {line.box, line.caption, line.copyButton}) {
      EXPECT_TRUE(ids.insert(id).second) << static_cast<int>(id) << " is in two rows";
    }
    // kelo-cli's JSON object holds these members besides the lines'.
    EXPECT_TRUE(keys.insert(line.jsonKey).second);
    for (std::string_view other : {"address", "file_name", "message", "error"}) {
      EXPECT_NE(line.jsonKey, other);
    }
  }
}

TEST(ResultLines, EveryCopyButtonOfMainWindowCopiesARow) {
  // A line added to the design alone would never be filled by the Analyze command.
  int copyButtons = 0;
  for (const ControlDesign& control : mainWindowDesign().controls) {
    if (control.command != Command::CopyAddress) continue;
    ++copyButtons;
    const ResultLine* line = resultLineOfBox(control.commandTarget);
    ASSERT_NE(line, nullptr) << static_cast<int>(control.id);
    EXPECT_EQ(line->copyButton, control.id);
  }
  EXPECT_EQ(copyButtons, static_cast<int>(kResultLines.size()));
  EXPECT_EQ(resultLineOfBox(ControlId::Main_EditBox6), nullptr);
  EXPECT_EQ(resultLineOfBox(ControlId::None), nullptr);
}

}  // namespace
}  // namespace kelo
