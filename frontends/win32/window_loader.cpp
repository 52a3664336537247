// Builds a window and its controls from a design.
#include "frontends/win32/window_loader.h"

#include <windows.h>
#include <commctrl.h>

#include "app/commands.h"
#include "frontends/win32/accessibility.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/program.h"
#include "frontends/win32/wide_text.h"

namespace kelo::win32 {
namespace {

// A negative height asks for the character height. For example, a design height of 12 becomes -12,
// giving 12-unit letters whose cell may be taller.
UniqueFont createFont(const FontSpec& design) {
  // A negative height asks for the character height, not the cell height.
  return UniqueFont(CreateFontW(-design.height, 0, 0, 0, design.weight, design.italic, design.underline,
                                design.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                toWide(design.face).c_str()));
}

struct ClassAndStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle classFor(const ControlDesign& c) {
  // A negative tabIndex leaves the control out of the Tab key order.
  const DWORD tab = c.tabIndex >= 0 ? WS_TABSTOP : 0;
  switch (c.type) {
    case ControlType::EditBox:
      // ES_AUTOHSCROLL lets the text scroll past the box's width instead of stopping at its right
      // edge.
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | (c.readOnly ? ES_READONLY : 0) | tab,
              WS_EX_CLIENTEDGE};
    case ControlType::Button:
      // Owner-drawn so the skin can draw it; never a default button.
      return {L"BUTTON", BS_OWNERDRAW | tab, 0};
    case ControlType::Label:
      return {kLabelClass, 0, 0};
    case ControlType::GroupBox:
      // WS_CLIPSIBLINGS keeps the group box from painting over sibling controls that overlap it.
      return {kGroupBoxClass, WS_CLIPSIBLINGS, 0};
    case ControlType::PicBox:
      return {kPicBoxClass, 0, 0};
  }
  // A type outside the enumeration is built as a label.
  return {kLabelClass, 0, 0};
}

HWND createControl(LiveWindow& window, const ControlDesign& c) {
  HWND parent = window.hwnd;
  if (c.container != ControlId::None) {
    auto it = window.controls.find(c.container);
    // A container must come earlier in design.controls. If it does not, creation fails, and
    // loadWindow then gives up on the whole window.
    if (it == window.controls.end()) return nullptr;
    parent = it->second;
  }
  ClassAndStyle cls = classFor(c);
  HWND hwnd = CreateWindowExW(cls.exStyle, cls.className, toWide(c.text).c_str(),
                              WS_CHILD | cls.style, c.x, c.y, c.width, c.height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                              programInstance(), nullptr);
  if (!hwnd) return nullptr;
  // The control is recorded at once, so later controls can name it as their container.
  window.controls[c.id] = hwnd;

  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (c.font) {
    UniqueFont own = createFont(*c.font);
    if (own) {
      font = own.get();
      // WM_SETFONT does not take ownership of the font, so window.fonts keeps the created font
      // alive for the control.
      window.fonts[c.id] = std::move(own);
    }
  }
  // FALSE means no redraw, since the control is still hidden.
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  if (c.type == ControlType::EditBox) {
    SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the system allows
    subclassEditBox(hwnd);
  } else if (c.type == ControlType::Button) {
    subclassButton(hwnd);
  }
  describeControl(hwnd);
  return hwnd;
}

}  // namespace

HWND loadWindow(const WindowDesign& design, HWND owner) {
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  // WS_EX_APPWINDOW gives the window a taskbar button even when it has an owner.
  const DWORD exStyle = design.taskbarButton ? WS_EX_APPWINDOW : 0;
  Point at = centredPosition(design, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND hwnd = CreateWindowExW(exStyle, kWindowClass, toWide(design.title).c_str(), style, at.x,
                              at.y, design.width, design.height, owner, nullptr,
                              programInstance(), nullptr);
  if (!hwnd) return nullptr;
  // The window is registered before its controls, because createControl fills its controls and
  // fonts maps.
  LiveWindow& window = addLiveWindow(design, hwnd);
  describeWindow(hwnd, design);

  for (const ControlDesign& c : design.controls) {
    if (!createControl(window, c)) {
      // Destroying the parent also destroys the controls already created, and WM_DESTROY removes
      // the live window.
      DestroyWindow(hwnd);
      return nullptr;
    }
  }
  // SW_SHOWNA shows each control without activating it, while the window itself is still hidden.
  for (auto& [id, control] : window.controls) ShowWindow(control, SW_SHOWNA);

  ApplySkin(programSeam());  // the created event: every control exists, the window is hidden

  SetWindowPos(hwnd, nullptr, at.x, at.y, design.width, design.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, SW_SHOW);
  // UpdateWindow paints the window now instead of waiting for WM_PAINT in the queue.
  UpdateWindow(hwnd);
  return hwnd;
}

}  // namespace kelo::win32
