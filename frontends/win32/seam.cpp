// The seam of the Windows program.
#include "frontends/win32/seam.h"

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "frontends/win32/clipboard.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/modal.h"
#include "frontends/win32/program.h"
#include "frontends/win32/skin.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {
namespace {

// The controls of the open windows, their texts through the wide API.
struct WideControls {
  // Each member passes on to the window registry or the wide text helpers. A fresh instance is
  // handed over on every read and write, since it holds no state.
  HWND find(ControlId id) const { return controlHandle(id); }
  std::wstring shown(HWND control) const { return windowTextWide(control); }
  std::wstring toShown(std::string_view bytes) const { return toShownWide(bytes); }
  Text toText(const std::wstring& shown) const { return fromWide(shown); }
  // The invalidation with erase makes the control repaint its background as well as the new text.
  void show(HWND control, const std::wstring& text) const {
    SetWindowTextW(control, text.c_str());
    InvalidateRect(control, nullptr, TRUE);
  }
};

}  // namespace

Text Win32Seam::controlText(ControlId id) { return written_.read(WideControls{}, id); }

void Win32Seam::setControlText(ControlId id, std::string_view text) {
  written_.write(WideControls{}, id, text);
}

ByteBuffer Win32Seam::httpReadFile(std::string_view url) { return http_.get(url); }

bool Win32Seam::setClipboardText(std::string_view text) { return win32::setClipboardText(text); }

// The address is copied into a std::string because a string_view need not end in a null, and
// ShellExecuteA takes a C string.
void Win32Seam::shellOpen(std::string_view address) {
  std::string file(address);
  ShellExecuteA(nullptr, "open", file.c_str(), "", "", SW_SHOWNORMAL);
}

// The new scheme is applied first; then every live window and all its children are invalidated
// with frame and background, so each repaints in it.
void Win32Seam::setSkinScheme(int scheme) {
  skin::setScheme(scheme);
  for (HWND window : liveWindowHandles()) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// The result is showModalWindow's: false when the design's window could not be built.
bool Win32Seam::showModal(WindowId window) { return showModalWindow(designOf_(window)); }

void Win32Seam::showError(ErrorMessage message) {
  // Owned by the active window, which it keeps disabled until it is dismissed.
  HWND owner = GetActiveWindow();
  // With no active window, the first registered live window owns the box. With no live windows the
  // owner stays null, and showErrorBox makes the box task-modal.
  if (!owner) {
    const std::vector<HWND> windows = liveWindowHandles();
    if (!windows.empty()) owner = windows.front();
  }
  showErrorBox(owner, message);
}

}  // namespace kelo::win32
