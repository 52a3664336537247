// What the Windows program tells assistive technology (MSAA, and UI Automation through it): the
// boxes named by their caption labels, the copy buttons by the line they copy, the home-page
// label as a link with a default action, read-only boxes that refuse a new value, AboutWindow as
// a dialog and the banner as a named picture.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "app/design.h"

namespace kelo::win32 {

// COM on the user-interface thread, for the accessible objects handed out; for the run.
class ComScope {
 public:
  ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (ok_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ok_;
};

// Lets a control that has just been created answer for itself when asked for its accessible
// object (WM_GETOBJECT); everything it does not say itself the system's standard object says.
void describeControl(HWND control);
// The same for a top-level window.
void describeWindow(HWND window, const WindowDesign& design);

}  // namespace kelo::win32
