// The Windows program with the driver's commands answered by a second thread of its own
// process, for what only that process can read: the fonts its controls draw with.
#include <windows.h>

#include "app/design.h"
#include "frontends/win32/program.h"

void serveDriverCommands();  // tests/e2e/win32/driver.cpp

namespace {

DWORD WINAPI driverThread(void*) {
  serveDriverCommands();
  return 0;
}

}  // namespace

int main() {
  HANDLE thread = CreateThread(nullptr, 0, driverThread, nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
  return kelo::win32::run(GetModuleHandleW(nullptr), kelo::mainWindowDesign());
}
