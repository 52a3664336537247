// The request bounds of a kelo-cli program, given by the file it links: the shipped bounds in
// kelo-cli (shipped_bounds.cpp), seconds in the build the end-to-end tests meet a misbehaving
// service with.
#pragma once

#include "http/request_bounds.h"

namespace kelo::cli {

const RequestBounds& programRequestBounds();

}  // namespace kelo::cli
