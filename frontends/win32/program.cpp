// The program's run: start the toolkit, load MainWindow, run the message loop, end; and the
// fatal error box.
#include <windows.h>
#include <commctrl.h>

#include <new>

#include "frontends/win32/accessibility.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/keyboard.h"
#include "frontends/win32/program.h"
#include "frontends/win32/seam.h"
#include "frontends/win32/window.h"

namespace kelo::win32 {
namespace {

HINSTANCE g_instance = nullptr;
Seam* g_seam = nullptr;

[[noreturn]] void outOfMemory() {
  std::set_new_handler(nullptr);  // the box below must not come back here
  fatalError(ErrorMessage::OutOfMemory);
}

int runMessageLoop() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) break;
    if (translateWindowKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the error texts are the wide API's UTF-16");

void showErrorBox(HWND owner, ErrorMessage message) {
  MessageBoxW(owner, reinterpret_cast<const wchar_t*>(errorText(message)),
              reinterpret_cast<const wchar_t*>(errorCaption()),
              MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
}

void fatalError(ErrorMessage message) {
  // A quit already posted (a window destroyed half-built) would close the box unseen.
  MSG pending;
  while (PeekMessageW(&pending, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  showErrorBox(nullptr, message);
  ExitProcess(static_cast<UINT>(-1));
}

HINSTANCE programInstance() { return g_instance; }
Seam& programSeam() { return *g_seam; }

int run(HINSTANCE instance, const WindowDesign& mainWindow, const RequestBounds& bounds,
        WindowDesignOf designOf) {
  g_instance = instance;
  std::set_new_handler(outOfMemory);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  ComScope com;  // the accessible objects are COM objects
  Win32Seam seam(bounds, designOf);
  g_seam = &seam;
  const WindowClasses classes(instance);
  if (!classes.registered() || !loadWindow(mainWindow, nullptr)) {
    fatalError(ErrorMessage::CannotCreateMainWindow);
  }
  int code = runMessageLoop();
  g_seam = nullptr;
  return code;
}

}  // namespace kelo::win32

