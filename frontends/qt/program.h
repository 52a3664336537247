// The Linux program's run: start Qt, load MainWindow, run the event loop, end.
#pragma once

#include "http/request_bounds.h"

namespace kelo::qt {

// Runs the program and gives its exit code. Every request it sends keeps to `bounds`; the entry
// passes the shipped bounds, tests build a program of their own with shorter ones.
int runProgram(int argc, char* argv[], const RequestBounds& bounds = kShippedRequestBounds);

}  // namespace kelo::qt
