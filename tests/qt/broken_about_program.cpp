// The Linux program run with an AboutWindow that cannot be created, for the end-to-end test of the
// error box it shows instead and of the main window going on.
#include "frontends/qt/program.h"
#include "tests/e2e/broken_about_design.h"

int main(int argc, char* argv[]) {
  return kelo::qt::runProgram(argc, argv, kelo::kShippedRequestBounds,
                              &kelo::testing::brokenAboutDesignOf);
}
