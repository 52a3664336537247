// The registry of the program's live windows.
#include "frontends/win32/live_window.h"

#include <algorithm>

namespace kelo::win32 {
namespace {

// The records sit in a function-local static, so the vector exists before the first window is
// added. Each record is held by unique_ptr, so a LiveWindow keeps its address while the vector
// grows, and the reference addLiveWindow returns stays valid until that window is removed.
std::vector<std::unique_ptr<LiveWindow>>& registry() {
  static std::vector<std::unique_ptr<LiveWindow>> windows;
  return windows;
}

}  // namespace

LiveWindow& addLiveWindow(const WindowDesign& design, HWND hwnd) {
  auto window = std::make_unique<LiveWindow>();
  window->design = &design;
  window->hwnd = hwnd;
  return *registry().emplace_back(std::move(window));
}

// A handle that is not registered is ignored, so a second call for the same window does nothing.
// Only erasing the last record posts the quit.
void removeLiveWindow(HWND hwnd) {
  auto& windows = registry();
  auto it = std::ranges::find(windows, hwnd, [](const auto& w) { return w->hwnd; });
  if (it == windows.end()) return;
  windows.erase(it);
  if (windows.empty()) PostQuitMessage(0);
}

LiveWindow* liveWindow(HWND topLevel) {
  for (auto& w : registry()) {
    if (w->hwnd == topLevel) return w.get();
  }
  return nullptr;
}

std::vector<HWND> liveWindowHandles() {
  std::vector<HWND> handles;
  for (auto& w : registry()) handles.push_back(w->hwnd);
  return handles;
}

// Windows are searched in the order they were added, so when two live windows hold a control with
// the same id, the older window's control is returned.
HWND controlHandle(ControlId id) {
  for (auto& w : registry()) {
    if (auto it = w->controls.find(id); it != w->controls.end()) return it->second;
  }
  return nullptr;
}

// The control's top-level ancestor finds the window, and its dialog id is read as the ControlId.
const ControlDesign* controlDesignOf(HWND control) {
  LiveWindow* window = liveWindow(GetAncestor(control, GA_ROOT));
  if (!window) return nullptr;
  return findControl(*window->design, static_cast<ControlId>(GetDlgCtrlID(control)));
}

// Falls back in order: the control's own font, then the window's scaled GUI font, then the stock
// font.
HFONT controlFont(HWND control) {
  LiveWindow* window = liveWindow(GetAncestor(control, GA_ROOT));
  if (window) {
    auto it = window->fonts.find(static_cast<ControlId>(GetDlgCtrlID(control)));
    if (it != window->fonts.end()) return it->second.get();
    if (window->guiFont) return window->guiFont.get();
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

UINT controlDpi(HWND control) {
  LiveWindow* window = liveWindow(GetAncestor(control, GA_ROOT));
  return window ? window->dpi : kDesignDpi;
}

}  // namespace kelo::win32
