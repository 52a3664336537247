// One run of the Analyze command over the console seam, read back as its results.
#include "frontends/cli/address_result.h"

#include <algorithm>

#include "app/analyze_command.h"

namespace kelo::cli {

bool AddressResult::hasDownloadAddress() const {
  return !message && std::ranges::any_of(lines, [](const Text& box) { return !box.empty(); });
}

AddressResult analyzeAddress(ConsoleSeam& seam, std::string_view address) {
  seam.startRun(address);
  AnalyzeCommand(seam);
  AddressResult result;
  for (size_t i = 0; i < kResultLines.size(); ++i) {
    result.lines[i] = seam.controlText(kResultLines[i].box);
  }
  result.fileName = seam.controlText(ControlId::Main_EditBox6);
  // A run that reaches its end always writes the file-name box, even with the empty text; the
  // only runs that leave it alone are the two that stop with a message in the address boxes.
  if (!seam.wasWritten(ControlId::Main_EditBox6)) result.message = result.lines.front();
  return result;
}

}  // namespace kelo::cli
