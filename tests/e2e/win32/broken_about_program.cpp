// The Windows program run with an AboutWindow that cannot be created, for the end-to-end test of
// the error box it shows instead and of the main window going on.
#include <windows.h>

#include "app/design.h"
#include "frontends/win32/program.h"
#include "tests/e2e/broken_about_design.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return kelo::win32::run(instance, kelo::mainWindowDesign(), kelo::kShippedRequestBounds,
                          &kelo::testing::brokenAboutDesignOf);
}
