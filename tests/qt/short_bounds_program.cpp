// The Linux program with the short request bounds of the end-to-end tests, for the tests of a
// service that never answers, stalls, trickles or redirects for ever.
#include "frontends/qt/program.h"
#include "tests/e2e/short_request_bounds.h"

int main(int argc, char* argv[]) {
  return kelo::qt::runProgram(argc, argv, kelo::testing::kShortRequestBounds);
}
