// The window procedure of MainWindow and AboutWindow: control events to commands, colours,
// owner-drawn buttons, the focus across activations, moves to a screen of another DPI, and the
// end of the program.
#include "app/commands.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/dpi_layout.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/modal.h"
#include "frontends/win32/program.h"
#include "frontends/win32/skin.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {
namespace {

// Newer than the headers' Windows version: Windows 8.1 and Windows 10 1703.
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

// The window has come onto a screen of another DPI: the controls are laid out again and the
// window takes the rectangle Windows suggests (its size is the design's at that DPI, see
// kGetDpiScaledSize), which keeps it under the pointer while it is dragged across.
void moveToDpi(HWND hwnd, UINT dpi, const RECT* suggested) {
  if (LiveWindow* window = liveWindow(hwnd); window && dpi) layOutAtDpi(*window, dpi);
  if (!suggested) return;
  SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT editColours(HWND control, HDC dc) {
  const ControlDesign* design = controlDesignOf(control);
  Rgb text = design && design->textColour ? *design->textColour : Rgb{0, 0, 0};
  SetTextColor(dc, RGB(text.red, text.green, text.blue));
  SetBkColor(dc, RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

void restoreFocus(LiveWindow& window) {
  HWND target = window.lastFocus;
  if (!target || !IsWindow(target)) {
    std::span<const ControlId> order = tabOrder(*window.design);
    target = nullptr;
    if (!order.empty()) {
      if (auto it = window.controls.find(order.front()); it != window.controls.end()) {
        target = it->second;
      }
    }
  }
  SetFocus(target ? target : window.hwnd);
}

}  // namespace

LRESULT CALLBACK topWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const UINT code = HIWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      // An owner-drawn button reports the second click of a double click as a double click.
      if (control && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        const ControlDesign* design = controlDesignOf(control);
        if (design && design->type == ControlType::Button) runControlCommand(programSeam(), *design);
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_BUTTON) break;
      skin::drawButton(*item, windowTextWide(item->hwndItem), controlFont(item->hwndItem),
                       isButtonHot(item->hwndItem), controlDpi(item->hwndItem));
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const ControlDesign* design = controlDesignOf(control);
      if (design && design->type == ControlType::EditBox) {
        return editColours(control, reinterpret_cast<HDC>(wParam));
      }
      break;
    }
    case WM_ACTIVATE: {
      LiveWindow* window = liveWindow(hwnd);
      if (!window) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && GetAncestor(focus, GA_ROOT) == hwnd && focus != hwnd) window->lastFocus = focus;
      } else {
        restoreFocus(*window);
      }
      return 0;
    }
    case kGetDpiScaledSize: {
      // Asked before a move to another DPI: the outer size there is the design's, scaled like
      // everything else, rather than Windows' estimate from the frame's metrics.
      LiveWindow* window = liveWindow(hwnd);
      if (!window || !wParam) break;
      *reinterpret_cast<SIZE*>(lParam) = windowSizeAt(*window->design, static_cast<UINT>(wParam));
      return TRUE;
    }
    case kDpiChanged:
      moveToDpi(hwnd, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      restoreBeforeModalCloses(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      removeLiveWindow(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace kelo::win32
