// The DPI of windows and the system, through the calls of whichever Windows runs the program.
#include "frontends/win32/dpi.h"

#include "frontends/win32/win_handles.h"

namespace kelo::win32 {
namespace {

// MONITOR_DPI_TYPE's effective DPI; shcore.h is not included for one constant.
constexpr int kMonitorEffectiveDpi = 0;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

template <typename Fn>
Fn lookUp(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  // shcore is not loaded by default. Only the system's copy: where it does not exist (Windows 7)
  // a file of that name beside the program must not be loaded instead. Never freed.
  if (!handle) handle = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!handle) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// Windows 10 1607 and later.
GetDpiForWindowFn getDpiForWindow() {
  static const auto fn = lookUp<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  return fn;
}
GetDpiForSystemFn getDpiForSystem() {
  static const auto fn = lookUp<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
  return fn;
}
// Windows 8.1 and later.
GetDpiForMonitorFn getDpiForMonitor() {
  static const auto fn = lookUp<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  return fn;
}

UINT screenDcDpi() {
  const WindowDc screen(nullptr, WindowDc::Client);
  if (!screen.dc()) return kDesignDpi;
  const int dpi = GetDeviceCaps(screen.dc(), LOGPIXELSY);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

int atDpi(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

UINT windowDpi(HWND hwnd) {
  if (auto fn = getDpiForWindow()) {
    if (UINT dpi = fn(hwnd)) return dpi;
  }
  if (auto fn = getDpiForMonitor()) {
    UINT x = 0, y = 0;
    HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (monitor && SUCCEEDED(fn(monitor, kMonitorEffectiveDpi, &x, &y)) && y) return y;
  }
  return systemDpi();
}

UINT systemDpi() {
  if (auto fn = getDpiForSystem()) {
    if (UINT dpi = fn()) return dpi;
  }
  return screenDcDpi();
}

UniqueFont guiFontAt(UINT dpi) {
  const UINT base = systemDpi();
  if (dpi == base) return nullptr;
  LOGFONTW font{};
  if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return nullptr;
  font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(base));
  font.lfWidth = MulDiv(font.lfWidth, static_cast<int>(dpi), static_cast<int>(base));
  return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace kelo::win32
