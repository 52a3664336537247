// MainWindow's design: the address box, the result lines, the file name and the links.
#include <array>
#include <string>

#include "app/build_config.h"
#include "app/design.h"
#include "app/result_lines.h"

namespace kelo {
namespace {

// Caption labels use this face at 14 pixels. The address box uses Tahoma at 14 and the result
// boxes Tahoma at 13.
constexpr FontSpec kCaptionFont{"\xcb\xce\xcc\xe5", 14};  // 宋体
constexpr FontSpec kInputFont{"Tahoma", 14};
constexpr FontSpec kResultFont{"Tahoma", 13};
// The shared caption colour of both group boxes.
constexpr Rgb kGroupCaption{0, 96, 192};

// Every caption label made here is engraved and uses kCaptionFont. The container decides which
// group box the coordinates are relative to.
ControlDesign label(ControlId id, ControlId container, int x, int y, int w, int h,
                    std::string_view text) {
  return {.id = id, .type = ControlType::Label, .container = container, .x = x, .y = y,
          .width = w, .height = h, .text = text, .font = kCaptionFont, .engraved = true};
}

// Every result box, Main_EditBox6 included, sits in Main_GroupBox2 at x 56, 344 by 25, read-only.
// Only the row, colour and tab index differ.
ControlDesign resultBox(ControlId id, int y, Rgb colour, int tabIndex) {
  return {.id = id, .type = ControlType::EditBox, .container = ControlId::Main_GroupBox2,
          .x = 56, .y = y, .width = 344, .height = 25, .font = kResultFont,
          .textColour = colour, .readOnly = true, .tabIndex = tabIndex};
}

// Buttons are 80 by 30. The target stays None except for copy buttons, which name the box
// CopyAddressCommand copies.
ControlDesign button(ControlId id, ControlId container, int x, int y, std::string_view text,
                     int tabIndex, Command command, ControlId target = ControlId::None) {
  return {.id = id, .type = ControlType::Button, .container = container, .x = x, .y = y,
          .width = 80, .height = 30, .text = text, .tabIndex = tabIndex, .command = command,
          .commandTarget = target};
}

// The program's name and version, as the caption shows them.
const std::string& mainTitle() {
  // Static so that the design's title view never dangles. A space separates the name from the
  // version constant.
  static const std::string title =
      std::string("Kelo\xcd\xf8\xc5\xcc\xcf\xc2\xd4\xd8\xd6\xfa\xca\xd6 ") +  // Kelo网盘下载助手
      config::kVersion;
  return title;
}

// Static for the same reason: Main_Label7's text views this string.
const std::string& homePageLabelText() {
  static const std::string text =
      std::string("\xb7\xc3\xce\xca\xd7\xf7\xd5\xdf\xd6\xf7\xd2\xb3\xa3\xba") +  // 访问作者主页：
      config::kHomePage;
  return text;
}

constexpr std::string_view kCopy = "\xb8\xb4\xd6\xc6\xb5\xd8\xd6\xb7";  // 复制地址

// A result line's caption and copy button in 真实下载地址, at the line's height.
ControlDesign lineCaption(const ResultLine& line, int y) {
  // The caption spans x 16 to 56, ending where the line's box begins.
  return label(line.caption, ControlId::Main_GroupBox2, 16, y, 40, 25, line.captionText);
}

// The button starts at x 408, eight pixels past the box's right edge (56 + 344 = 400). Its target
// is the line's box, which accessibleName also reads for the button's name.
ControlDesign copyButton(const ResultLine& line, int y, int tabIndex) {
  return button(line.copyButton, ControlId::Main_GroupBox2, 408, y, kCopy, tabIndex,
                Command::CopyAddress, line.box);
}

}  // namespace

const WindowDesign& mainWindowDesign() {
  using enum ControlId;
  // Binding three names to kResultLines compiles only while it has exactly three rows. A new row
  // therefore stops the build until it is placed here.
  const auto& [unicom, telecom, backup] = kResultLines;
  // Rows are 36 pixels apart (18, 54, 90, 126). Each button sits three pixels above its box and is
  // 5 pixels taller. Tab order runs address box 0, Analyze 1, then each line's copy button before
  // its box (2–7), the file-name box 8 and About 9. The home-page label is no tab stop.
  static const std::array controls{
      ControlDesign{.id = Main_GroupBox1, .type = ControlType::GroupBox, .container = None,
                    .x = 16, .y = 8, .width = 500, .height = 56,
                    .text = "\xca\xe4\xc8\xebKelo\xcd\xf8\xc5\xcc\xb5\xd8\xd6\xb7",  // 输入Kelo网盘地址
                    .textColour = kGroupCaption},
      label(Main_Label1, Main_GroupBox1, 15, 18, 48, 25, "\xb5\xd8\xd6\xb7\xa3\xba"),  // 地址：
      ControlDesign{.id = Main_EditBox1, .type = ControlType::EditBox, .container = Main_GroupBox1,
                    .x = 55, .y = 18, .width = 344, .height = 25, .font = kInputFont,
                    .textColour = Rgb{0, 128, 0}, .tabIndex = 0},
      button(Main_Button1, Main_GroupBox1, 407, 15, "\xb7\xd6\xce\xf6", 1, Command::Analyze),  // 分析
      ControlDesign{.id = Main_GroupBox2, .type = ControlType::GroupBox, .container = None,
                    .x = 16, .y = 70, .width = 500, .height = 162,
                    .text = "\xd5\xe6\xca\xb5\xcf\xc2\xd4\xd8\xb5\xd8\xd6\xb7",  // 真实下载地址
                    .textColour = kGroupCaption, .pointer = Pointer::Arrow},
      lineCaption(unicom, 18),
      resultBox(unicom.box, 18, Rgb{255, 0, 0}, 3),
      copyButton(unicom, 15, 2),
      lineCaption(telecom, 54),
      resultBox(telecom.box, 54, Rgb{0, 0, 255}, 5),
      copyButton(telecom, 51, 4),
      lineCaption(backup, 90),
      resultBox(backup.box, 90, Rgb{0, 0, 0}, 7),
      copyButton(backup, 87, 6),
      label(Main_Label6, Main_GroupBox2, 7, 126, 47, 25, "\xce\xc4\xbc\xfe\xc3\xfb\xa3\xba"),  // 文件名：
      resultBox(Main_EditBox6, 126, Rgb{192, 96, 0}, 8),
      button(Main_Button5, Main_GroupBox2, 408, 122, "\xb9\xd8\xd3\xda", 9, Command::ShowAbout),  // 关于
      ControlDesign{.id = Main_Label7, .type = ControlType::Label, .container = None,
                    .x = 317, .y = 237, .width = 199, .height = 24, .text = homePageLabelText(),
                    .pointer = Pointer::Hand, .command = Command::OpenHomePage},
  };
  // This is the outer size, frame and caption included. Unlike About, the main window gets a
  // taskbar button.
  static const WindowDesign design{
      .id = WindowId::Main,
      .title = mainTitle(),
      .width = 537, .height = 295, .taskbarButton = true, .controls = controls};
  return design;
}

}  // namespace kelo
