// kelo-cli's request bounds: the ones every program ships with.
#include "frontends/cli/program_bounds.h"

namespace kelo::cli {

const RequestBounds& programRequestBounds() { return kShippedRequestBounds; }

}  // namespace kelo::cli
