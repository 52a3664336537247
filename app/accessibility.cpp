// The accessible names, links and dialogs of the window designs.
#include "app/accessibility.h"

#include <algorithm>
#include <array>

#include "app/result_lines.h"

namespace kelo {
namespace {

// Pairs a box that is no result line with the label that captions it.
struct Caption {
  ControlId box;
  ControlId label;
};

// The boxes that are no result line; the result lines' captions are rows of their table.
constexpr std::array kOtherCaptions{
    Caption{ControlId::Main_EditBox1, ControlId::Main_Label1},  // 地址：
    Caption{ControlId::Main_EditBox6, ControlId::Main_Label6},  // 文件名：
};

constexpr std::string_view kProgramName = "Kelo\xcd\xf8\xc5\xcc\xcf\xc2\xd4\xd8\xd6\xfa\xca\xd6";  // Kelo网盘下载助手
constexpr std::string_view kFullWidthColon = "\xa3\xba";                                           // ：
constexpr std::string_view kOpenBracket = "\xa3\xa8";                                              // （
constexpr std::string_view kCloseBracket = "\xa3\xa9";                                             // ）
constexpr std::string_view kJump = "\xcc\xf8\xd7\xaa";                                             // 跳转

// A caption read aloud: the colon that ends it on screen says nothing to a listener.
std::string_view withoutClosingColon(std::string_view caption) {
  // The full-width colon is two GBK bytes and is tried first, then an ASCII colon. For example,
  // "地址：" (6 bytes) becomes "地址" (4 bytes).
  if (caption.ends_with(kFullWidthColon)) caption.remove_suffix(kFullWidthColon.size());
  if (caption.ends_with(':')) caption.remove_suffix(1);
  return caption;
}

// Gives an empty string when the box has no caption label or the window lacks that label.
std::string boxName(const WindowDesign& window, ControlId box) {
  const ControlDesign* label = findControl(window, captionLabelOf(box));
  return label ? std::string(withoutClosingColon(label->text)) : std::string();
}

}  // namespace

// The result lines' table is asked first, then kOtherCaptions.
ControlId captionLabelOf(ControlId box) {
  if (const ResultLine* line = resultLineOfBox(box)) return line->caption;
  auto it = std::ranges::find(kOtherCaptions, box, &Caption::box);
  return it == kOtherCaptions.end() ? ControlId::None : it->label;
}

std::string accessibleName(const WindowDesign& window, const ControlDesign& control) {
  switch (control.type) {
    case ControlType::EditBox:
      // A box with no caption label falls through to its own text.
      if (captionLabelOf(control.id) != ControlId::None) return boxName(window, control.id);
      break;
    case ControlType::Button:
      // The target box's caption tells the three copy buttons apart. For example, "复制地址" plus "（",
      // "联通" and "）". If no caption is found, the button keeps its own text.
      if (control.command == Command::CopyAddress) {
        const std::string line = boxName(window, control.commandTarget);
        if (!line.empty()) {
          return std::string(control.text) + std::string(kOpenBracket) + line +
                 std::string(kCloseBracket);
        }
      }
      break;
    case ControlType::PicBox:
      // The picture box is named by the program whatever text its record holds.
      return std::string(kProgramName);
    case ControlType::Label:
    case ControlType::GroupBox:
      break;
  }
  return std::string(control.text);
}

bool isLink(const ControlDesign& control) {
  // In the designs shown, only Main_Label7 qualifies, bound to OpenHomePage.
  return control.type == ControlType::Label && control.command != Command::None;
}

std::string_view linkActionName() { return kJump; }

// Only About counts as a dialog, because it is only ever loaded through showModal.
bool isModalDialog(const WindowDesign& window) { return window.id == WindowId::About; }

}  // namespace kelo
