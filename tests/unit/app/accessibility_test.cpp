// What the designs tell a screen reader: names from the caption labels, the copy buttons' lines,
// the one link, the one dialog.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/accessibility.h"
#include "app/design.h"
#include "encoding/gb18030.h"

namespace kelo {
namespace {

using enum ControlId;

std::string gbk(std::string_view utf8) { return gb18030FromUtf8(utf8); }

TEST(AccessibleName, EachControlOfMainWindowIsAnnouncedForWhatItIs) {
  const struct {
    ControlId control;
    const char* name;  // UTF-8
  } cases[] = {
      {Main_EditBox1, "地址"},     {Main_EditBox2, "联通"},
      {Main_EditBox3, "电信"},     {Main_EditBox4, "备份"},
      {Main_EditBox6, "文件名"},   {Main_Button1, "分析"},
      {Main_Button2, "复制地址（联通）"}, {Main_Button3, "复制地址（电信）"},
      {Main_Button4, "复制地址（备份）"}, {Main_Button5, "关于"},
      {Main_Label2, "联通："},     {Main_GroupBox2, "真实下载地址"},
  };
  const WindowDesign& main = mainWindowDesign();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.control));
    EXPECT_EQ(accessibleName(main, *findControl(main, c.control)), gbk(c.name));
  }
}

TEST(AccessibleName, TheBannerCarriesTheProgramsName) {
  const WindowDesign& about = aboutWindowDesign();
  EXPECT_EQ(accessibleName(about, *findControl(about, About_PicBox1)), gbk("Kelo网盘下载助手"));
}

TEST(AccessibleName, NoTwoTabStopsSoundAlike) {
  // A listener tells the controls apart by their names alone.
  const WindowDesign& main = mainWindowDesign();
  std::set<std::string> names;
  for (ControlId id : tabOrder(main)) {
    const std::string name = accessibleName(main, *findControl(main, id));
    EXPECT_FALSE(name.empty()) << static_cast<int>(id);
    EXPECT_TRUE(names.insert(name).second) << static_cast<int>(id);
  }
}

TEST(CaptionLabel, EveryBoxHasOneStandingJustLeftOfItInItsGroup) {
  // The table of captions must follow the design when a control moves.
  const WindowDesign& main = mainWindowDesign();
  for (const ControlDesign& box : main.controls) {
    if (box.type != ControlType::EditBox) continue;
    SCOPED_TRACE(static_cast<int>(box.id));
    const ControlDesign* label = findControl(main, captionLabelOf(box.id));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, ControlType::Label);
    EXPECT_EQ(label->container, box.container);
    EXPECT_EQ(label->y, box.y);
    EXPECT_LE(label->x + label->width, box.x + 8);
    EXPECT_LT(label->x, box.x);
  }
  EXPECT_EQ(captionLabelOf(Main_Button1), None);
  EXPECT_EQ(captionLabelOf(None), None);
}

TEST(Link, OnlyTheHomePageLabelIsOne) {
  for (const WindowDesign* window : {&mainWindowDesign(), &aboutWindowDesign()}) {
    for (const ControlDesign& c : window->controls) {
      EXPECT_EQ(isLink(c), c.id == Main_Label7) << static_cast<int>(c.id);
    }
  }
  EXPECT_EQ(linkActionName(), gbk("跳转"));
}

TEST(ModalDialog, OnlyAboutWindowIsOne) {
  EXPECT_TRUE(isModalDialog(aboutWindowDesign()));
  EXPECT_FALSE(isModalDialog(mainWindowDesign()));
}

}  // namespace
}  // namespace kelo
