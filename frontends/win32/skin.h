// The control skin: draws push buttons, group boxes and edit-box frames in a colour scheme, for
// every window of the thread, those that exist and those created later.
#pragma once

#include <windows.h>

#include <string_view>

#include "app/design.h"

namespace kelo::win32::skin {

// 1, 2 or 3: that colour scheme; anything else: the skin off (classic drawing).
void setScheme(int scheme);
bool isOn();

// WM_DRAWITEM of an owner-drawn push button. `hot` while the pointer is over it. The DPI is
// the window's (the insets are design pixels).
void drawButton(const DRAWITEMSTRUCT& item, std::wstring_view caption, HFONT font, bool hot,
                UINT dpi);

// A group box's frame and caption, over a background already filled.
void drawGroupBox(HDC dc, const RECT& bounds, std::wstring_view caption, HFONT font,
                  Rgb captionColour, UINT dpi);

// Repaints an edit box's frame (two design pixels): with the skin on, its outer design pixel in
// the scheme's frame colour and the rest white; off, the system's sunken edge, widened with
// white above 96 DPI.
void drawEditFrame(HWND edit, UINT dpi);

}  // namespace kelo::win32::skin
