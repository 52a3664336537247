// The Windows program with the short request bounds of the end-to-end tests, for the tests of a
// service that never answers, stalls, trickles or redirects for ever.
#include <windows.h>

#include "app/design.h"
#include "frontends/win32/program.h"
#include "tests/e2e/short_request_bounds.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return kelo::win32::run(instance, kelo::mainWindowDesign(), kelo::testing::kShortRequestBounds);
}
