// The shipped window designs with an AboutWindow that no front end can build (a control inside a
// group box the window does not have), for the end-to-end tests of what the programs do when a
// window cannot be created.
#pragma once

#include <array>

#include "app/design.h"

namespace kelo::testing {

inline const WindowDesign& brokenAboutDesignOf(WindowId id) {
  static const std::array controls{
      ControlDesign{.id = ControlId::About_Label1, .type = ControlType::Label,
                    .container = ControlId::Main_GroupBox1, .x = 10, .y = 10, .width = 100,
                    .height = 25},
  };
  static const WindowDesign broken{.id = WindowId::About, .title = "broken", .width = 322,
                                   .height = 250, .taskbarButton = false, .controls = controls};
  return id == WindowId::About ? broken : windowDesign(id);
}

}  // namespace kelo::testing
