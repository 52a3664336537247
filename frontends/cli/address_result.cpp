// One run of the Analyze command over the console seam, read back as the four results.
#include "frontends/cli/address_result.h"

#include "app/analyze_command.h"

namespace kelo::cli {

bool AddressResult::hasDownloadAddress() const {
  return !message && (!unicom.empty() || !telecom.empty() || !backup.empty());
}

AddressResult analyzeAddress(ConsoleSeam& seam, std::string_view address) {
  seam.startRun(address);
  AnalyzeCommand(seam);
  AddressResult result;
  result.unicom = seam.controlText(ControlId::Main_EditBox2);
  result.telecom = seam.controlText(ControlId::Main_EditBox3);
  result.backup = seam.controlText(ControlId::Main_EditBox4);
  result.fileName = seam.controlText(ControlId::Main_EditBox6);
  // A run that reaches its end always writes the file-name box, even with the empty text; the
  // only runs that leave it alone are the two that stop with a message in the address boxes.
  if (!seam.wasWritten(ControlId::Main_EditBox6)) result.message = result.unicom;
  return result;
}

}  // namespace kelo::cli
