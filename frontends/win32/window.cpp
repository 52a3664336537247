// Builds a window and its controls from a design.
#include "frontends/win32/window.h"

#include <windows.h>
#include <commctrl.h>

#include "app/commands.h"
#include "frontends/win32/accessibility.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/dpi.h"
#include "frontends/win32/dpi_layout.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/program.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {
namespace {

struct ClassAndStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle classFor(const ControlDesign& c) {
  const DWORD tab = c.tabIndex >= 0 ? WS_TABSTOP : 0;
  switch (c.type) {
    case ControlType::EditBox:
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | (c.readOnly ? ES_READONLY : 0) | tab,
              WS_EX_CLIENTEDGE};
    case ControlType::Button:
      // Owner-drawn so the skin can draw it; never a default button.
      return {L"BUTTON", BS_OWNERDRAW | tab, 0};
    case ControlType::Label:
      return {kLabelClass, 0, 0};
    case ControlType::GroupBox:
      return {kGroupBoxClass, WS_CLIPSIBLINGS, 0};
    case ControlType::PicBox:
      return {kPicBoxClass, 0, 0};
  }
  return {kLabelClass, 0, 0};
}

HWND createControl(LiveWindow& window, const ControlDesign& c) {
  HWND parent = window.hwnd;
  if (c.container != ControlId::None) {
    auto it = window.controls.find(c.container);
    if (it == window.controls.end()) return nullptr;
    parent = it->second;
  }
  ClassAndStyle cls = classFor(c);
  const RECT at = controlRectAt(c, window.dpi);
  HWND hwnd = CreateWindowExW(cls.exStyle, cls.className, toWide(c.text).c_str(),
                              WS_CHILD | cls.style, at.left, at.top, at.right - at.left,
                              at.bottom - at.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                              programInstance(), nullptr);
  if (!hwnd) return nullptr;
  window.controls[c.id] = hwnd;

  HFONT font = window.guiFont ? window.guiFont.get()
                               : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (c.font) {
    UniqueFont own = designFontAt(*c.font, window.dpi);
    if (own) {
      font = own.get();
      window.fonts[c.id] = std::move(own);
    }
  }
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  if (c.type == ControlType::EditBox) {
    SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the system allows
    subclassEditBox(hwnd);
    // The subclass gives the frame its thickness at the DPI: have it measured again.
    if (window.dpi != kDesignDpi) {
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  } else if (c.type == ControlType::Button) {
    subclassButton(hwnd);
  }
  describeControl(hwnd);
  return hwnd;
}

}  // namespace

HWND loadWindow(const WindowDesign& design, HWND owner) {
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = design.taskbarButton ? WS_EX_APPWINDOW : 0;
  Point at = centredPosition(design, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND hwnd = CreateWindowExW(exStyle, kWindowClass, toWide(design.title).c_str(), style, at.x,
                              at.y, design.width, design.height, owner, nullptr,
                              programInstance(), nullptr);
  if (!hwnd) return nullptr;
  LiveWindow& window = addLiveWindow(design, hwnd);
  // The window was made where it will stand, so it knows its screen's DPI now; the design's
  // pixels are 96 DPI pixels.
  window.dpi = windowDpi(hwnd);
  window.guiFont = guiFontAt(window.dpi);
  const SIZE size = windowSizeAt(design, window.dpi);
  if (window.dpi != kDesignDpi) {
    // Centred as the design says, with the size at this DPI.
    WindowDesign scaled = design;
    scaled.width = size.cx;
    scaled.height = size.cy;
    at = centredPosition(scaled, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  }
  describeWindow(hwnd, design);

  for (const ControlDesign& c : design.controls) {
    if (!createControl(window, c)) {
      DestroyWindow(hwnd);
      return nullptr;
    }
  }
  for (auto& [id, control] : window.controls) ShowWindow(control, SW_SHOWNA);

  ApplySkin(programSeam());  // the created event: every control exists, the window is hidden

  SetWindowPos(hwnd, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  return hwnd;
}

}  // namespace kelo::win32
