// The window classes of the program: top-level windows, labels, group boxes, the picture box,
// and the subclassing of the system's edit boxes and buttons for the skin.
#pragma once

#include <windows.h>

#include "frontends/win32/win_handles.h"

namespace kelo::win32 {

inline constexpr wchar_t kWindowClass[] = L"KeloWindow";
inline constexpr wchar_t kLabelClass[] = L"KeloLabel";
inline constexpr wchar_t kGroupBoxClass[] = L"KeloGroupBox";
inline constexpr wchar_t kPicBoxClass[] = L"KeloPicBox";

// The program's window classes, registered for the owner's life with the program icon they
// show; the classes are unregistered, then the icons destroyed.
class WindowClasses {
 public:
  explicit WindowClasses(HINSTANCE instance);
  ~WindowClasses();
  WindowClasses(const WindowClasses&) = delete;
  WindowClasses& operator=(const WindowClasses&) = delete;
  // False when one of them could not be registered.
  bool registered() const { return registered_; }

 private:
  HINSTANCE instance_;
  UniqueIcon icon_;
  UniqueIcon smallIcon_;
  bool registered_ = false;
};

LRESULT CALLBACK topWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Subclasses installed on the system's controls when they are created.
void subclassEditBox(HWND edit);
void subclassButton(HWND button);
// Whether the pointer is over an owner-drawn button now.
bool isButtonHot(HWND button);

}  // namespace kelo::win32
