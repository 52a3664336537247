// One address through the Analyze command: what the result boxes show afterwards, and
// whether one of its two messages was what they show.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "app/result_lines.h"
#include "text/text.h"
#include "frontends/cli/console_seam.h"

namespace kelo::cli {

struct AddressResult {
  std::array<Text, kResultLines.size()> lines;  // the result lines' boxes, in the table's order
  Text fileName;                                // 编辑框6, in the escaped form the box shows
  // The empty-input or expired-code message, when the run ended with it in the address boxes.
  std::optional<Text> message;

  // At least one download address: no message, and some address box not empty.
  bool hasDownloadAddress() const;
};

// Runs the Analyze command (and with it the file-name lookup) on `address`: one request at most.
AddressResult analyzeAddress(ConsoleSeam& seam, std::string_view address);

}  // namespace kelo::cli
