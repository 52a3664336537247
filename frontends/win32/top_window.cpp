// The window procedure of MainWindow and AboutWindow: control events to commands, colours,
// owner-drawn buttons, the focus across activations, and the end of the program.
#include "app/commands.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/modal.h"
#include "frontends/win32/program.h"
#include "frontends/win32/skin.h"
#include "frontends/win32/wide_text.h"

namespace kelo::win32 {
namespace {

// The edit box's colours: the design's text colour, or black when it has none, on white. The stock
// brush belongs to the system and must not be deleted. Read-only edit boxes send
// WM_CTLCOLORSTATIC, and this keeps them white too.
LRESULT editColours(HWND control, HDC dc) {
  const ControlDesign* design = controlDesignOf(control);
  Rgb text = design && design->textColour ? *design->textColour : Rgb{0, 0, 0};
  SetTextColor(dc, RGB(text.red, text.green, text.blue));
  SetBkColor(dc, RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

// Focus goes to the last focused control if it still exists. Otherwise it goes to the first
// control in tab order, and otherwise to the window itself.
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
        // A click from any control is consumed here, but only a Button design runs its command.
        if (design && design->type == ControlType::Button) runControlCommand(programSeam(), *design);
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Owner-drawn items that are not buttons are left to DefWindowProcW.
      if (item->CtlType != ODT_BUTTON) break;
      skin::drawButton(*item, windowTextWide(item->hwndItem), controlFont(item->hwndItem),
                       isButtonHot(item->hwndItem));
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
        // Only a focused control inside this window is remembered, not the window itself or a
        // control of another window.
        if (focus && GetAncestor(focus, GA_ROOT) == hwnd && focus != hwnd) window->lastFocus = focus;
      } else {
        restoreFocus(*window);
      }
      return 0;
    }
    case WM_CLOSE:
      // This runs while the window still exists, before DestroyWindow.
      restoreBeforeModalCloses(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // After this, liveWindow(hwnd) has no entry, which the null check under WM_ACTIVATE allows
      // for.
      removeLiveWindow(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace kelo::win32
