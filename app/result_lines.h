// The download lines the Analyze command fills (Unicom, Telecom, backup): one row per line, read
// by MainWindow's design, the command's routing, the accessible names and kelo-cli's outputs.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "app/build_config.h"
#include "app/control_id.h"

namespace kelo {

struct ResultLine {
  ControlId box;                 // the read-only box that shows the line's address
  ControlId caption;             // the label standing before the box
  std::string_view captionText;  // the label's text (GBK bytes); kelo-cli's plain output labels
                                 // the line with it too, and without its colon it is the name a
                                 // screen reader gives the box and its copy button
  ControlId copyButton;          // the 复制地址 button that copies the box
  std::string_view hostMarker;   // occurs only in the line's own download addresses
  std::string_view jsonKey;      // the line's member in kelo-cli's JSON output
};

// The order is a rule of its own: the n-th address of a reply goes to the n-th line unless it
// names a line's host, an address naming several hosts goes to the first of them, and kelo-cli
// writes the lines (plain, JSON, aria2 mirrors) in this order.
// A new line is a row here, plus what no table can give: its three controls' ids (appended to
// ControlId, whose numbers are the Windows control IDs), their place in MainWindow's design (which
// names every row, so a row left unplaced does not compile) and its host marker among the build
// constants.
inline constexpr std::array kResultLines{
    ResultLine{.box = ControlId::Main_EditBox2,
               .caption = ControlId::Main_Label2,
               .captionText = "\xc1\xaa\xcd\xa8\xa3\xba",  // 联通：
               .copyButton = ControlId::Main_Button2,
               .hostMarker = config::kUnicomHostMarker,
               .jsonKey = "unicom"},
    ResultLine{.box = ControlId::Main_EditBox3,
               .caption = ControlId::Main_Label3,
               .captionText = "\xb5\xe7\xd0\xc5\xa3\xba",  // 电信：
               .copyButton = ControlId::Main_Button3,
               .hostMarker = config::kTelecomHostMarker,
               .jsonKey = "telecom"},
    ResultLine{.box = ControlId::Main_EditBox4,
               .caption = ControlId::Main_Label4,
               .captionText = "\xb1\xb8\xb7\xdd\xa3\xba",  // 备份：
               .copyButton = ControlId::Main_Button4,
               .hostMarker = config::kBackupHostMarker,
               .jsonKey = "backup"},
};

// The row whose box is `box`, or nullptr for any other control.
constexpr const ResultLine* resultLineOfBox(ControlId box) {
  const auto* it = std::ranges::find(kResultLines, box, &ResultLine::box);
  return it == kResultLines.end() ? nullptr : it;
}

}  // namespace kelo
