// The Windows program's key messages turned into the window keys of app/key_actions.h.
#include "frontends/win32/keyboard.h"

#include "app/key_actions.h"
#include "frontends/win32/live_window.h"

namespace kelo::win32 {
namespace {

bool held(int key) { return GetKeyState(key) < 0; }

Key keyOf(UINT virtualKey) {
  switch (virtualKey) {
    case VK_TAB: return Key::Tab;
    case VK_ESCAPE: return Key::Escape;
    case VK_RETURN: return Key::Enter;
    case VK_F1: return Key::F1;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    default: return Key::Other;
  }
}

bool isClass(HWND hwnd, const wchar_t* name) {
  wchar_t cls[8]{};
  GetClassNameW(hwnd, cls, 8);
  return lstrcmpiW(cls, name) == 0;
}

void moveFocus(LiveWindow& window, bool backwards) {
  ControlId current = ControlId::None;
  if (HWND focus = GetFocus(); focus && GetAncestor(focus, GA_ROOT) == window.hwnd) {
    current = static_cast<ControlId>(GetDlgCtrlID(focus));
  }
  ControlId next = nextTabStop(*window.design, current, backwards);
  if (auto it = window.controls.find(next); it != window.controls.end()) {
    SetFocus(it->second);
    // An edit box reached by Tab shows its whole text selected, as in a dialog.
    if (isClass(it->second, L"EDIT")) SendMessageW(it->second, EM_SETSEL, 0, -1);
  }
}

}  // namespace

bool translateWindowKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  if (!msg.hwnd) return false;
  LiveWindow* window = liveWindow(GetAncestor(msg.hwnd, GA_ROOT));
  if (!window) return false;

  const auto key = static_cast<UINT>(msg.wParam);
  if (msg.message == WM_CHAR) {
    // The characters of the keys handled below would only beep in an edit box.
    return key == L'\t' || key == L'\r' || key == L'\n' || key == 0x1B;
  }
  const HeldKeys modifiers{.shift = held(VK_SHIFT), .control = held(VK_CONTROL),
                           .alt = held(VK_MENU)};
  const KeyFocus focus = isClass(msg.hwnd, L"BUTTON") ? KeyFocus::Button : KeyFocus::Other;
  const KeyAction action = windowKeyAction(keyOf(key), modifiers, focus);
  switch (action) {
    case KeyAction::ControlsOwn:
      return false;
    case KeyAction::NextTabStop:
    case KeyAction::PreviousTabStop:
      moveFocus(*window, action == KeyAction::PreviousTabStop);
      return true;
    case KeyAction::CloseWindow:
      PostMessageW(window->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // as the close box would
      return true;
    case KeyAction::Nothing:
      return true;
  }
  return false;
}

}  // namespace kelo::win32
