// Control texts of the command-line program: a map that each run starts afresh.
#include "frontends/cli/console_seam.h"

namespace kelo::cli {

void ConsoleSeam::startRun(std::string_view address) {
  texts_.clear();
  address_ = Text(address);
}

Text ConsoleSeam::controlText(ControlId id) {
  // The address box is the run's input, not one of its writes.
  if (id == ControlId::Main_EditBox1) return address_;
  auto it = texts_.find(id);
  return it == texts_.end() ? Text() : it->second;
}

void ConsoleSeam::setControlText(ControlId id, std::string_view text) {
  texts_.insert_or_assign(id, Text(text));
}

}  // namespace kelo::cli
