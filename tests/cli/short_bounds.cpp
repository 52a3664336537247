// The request bounds of kelo-cli-short-bounds: the short ones of the end-to-end tests, for a
// service that never answers, stalls or trickles.
#include "frontends/cli/program_bounds.h"
#include "tests/e2e/short_request_bounds.h"

namespace kelo::cli {

const RequestBounds& programRequestBounds() { return testing::kShortRequestBounds; }

}  // namespace kelo::cli
