// Where a window's controls stand and which fonts they draw with at a DPI, and laying a live
// window out again when it moves to a screen of another DPI.
#pragma once

#include <windows.h>

#include "app/design.h"
#include "frontends/win32/live_window.h"

namespace kelo::win32 {

// A control's rectangle in its container's client area.
RECT controlRectAt(const ControlDesign& control, UINT dpi);
// A window's outer size, frame and caption included.
SIZE windowSizeAt(const WindowDesign& window, UINT dpi);
// A font of a control's own; nothing when the system cannot make it.
UniqueFont designFontAt(const FontSpec& font, UINT dpi);
// The thickness of an edit box's frame (two pixels at 96 DPI, the sunken edge's).
int editFrameAt(UINT dpi);

// Gives every control of a live window its place, size, font and frame at `dpi` and keeps the
// fonts in the window; the window's own size and place are the caller's.
void layOutAtDpi(LiveWindow& window, UINT dpi);

}  // namespace kelo::win32
