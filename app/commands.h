// The commands bound to the windows' events, portable over the seam.
#pragma once

#include "app/design.h"
#include "app/seam.h"

namespace kelo {

void CopyAddressCommand(Seam& seam, ControlId box);
// AboutWindow, modally; when it cannot be built, the error box saying so.
void ShowAboutCommand(Seam& seam);
void OpenHomePageCommand(Seam& seam);
void ApplySkin(Seam& seam);

// Runs what a control's click (button) or left-button press (label) is bound to; where the
// press was and which modifier keys were held make no difference.
void runControlCommand(Seam& seam, const ControlDesign& control);

}  // namespace kelo
