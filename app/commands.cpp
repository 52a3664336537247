// The commands bound to the windows' events.
#include "app/commands.h"

#include "app/analyze_command.h"
#include "app/build_config.h"

namespace kelo {

void CopyAddressCommand(Seam& seam, ControlId box) {
  // Nothing is shown when the clipboard refuses: the user simply copies again.
  (void)seam.setClipboardText(seam.controlText(box));
}

void ShowAboutCommand(Seam& seam) {
  // A window that cannot be built is no reason to end the program: the main window goes on.
  if (!seam.showModal(WindowId::About)) seam.showError(ErrorMessage::CannotCreateWindow);
}

void OpenHomePageCommand(Seam& seam) { seam.shellOpen(config::kHomePage); }

void ApplySkin(Seam& seam) { seam.setSkinScheme(1); }

void runControlCommand(Seam& seam, const ControlDesign& control) {
  switch (control.command) {
    case Command::None: return;
    case Command::Analyze: AnalyzeCommand(seam); return;
    case Command::CopyAddress: CopyAddressCommand(seam, control.commandTarget); return;
    case Command::ShowAbout: ShowAboutCommand(seam); return;
    case Command::OpenHomePage: OpenHomePageCommand(seam); return;
  }
}

}  // namespace kelo
