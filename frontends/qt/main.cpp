// The entry of the Linux program.
#include "frontends/qt/program.h"

int main(int argc, char* argv[]) { return kelo::qt::runProgram(argc, argv); }
