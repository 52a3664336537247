// The Linux program's run: start Qt, load MainWindow, run the event loop, end.
#pragma once

#include "app/design.h"
#include "http/request_bounds.h"

namespace kelo::qt {

// Runs the program and gives its exit code. Every request it sends keeps to `bounds`, and the
// windows it opens later are built from `designOf`'s designs; the entry passes the shipped ones,
// tests build programs of their own with shorter bounds or a broken design.
int runProgram(int argc, char* argv[], const RequestBounds& bounds = kShippedRequestBounds,
               WindowDesignOf designOf = &windowDesign);

}  // namespace kelo::qt
