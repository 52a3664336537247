// Dots per inch: the screen's for a window, the designs' pixels at that DPI, and the default GUI
// font at it. The system calls that tell a window's DPI exist only on newer Windows; they are
// looked up at run time, so the program still starts where they are missing.
#pragma once

#include <windows.h>

#include "frontends/win32/win_handles.h"

namespace kelo::win32 {

// The designs are drawn for this DPI: a design pixel is a screen pixel at 100 %.
inline constexpr UINT kDesignDpi = 96;

// A length of a design at a DPI, rounded to the nearest pixel (halves away from zero), the same
// way for every position, size, font height and offset, so that things that touch at 96 DPI
// still touch when scaled.
int atDpi(int designPixels, UINT dpi);

// The DPI of the screen a window is on: the monitor's where Windows tells it per window or per
// monitor, else the system's (which Windows scales the whole program to when it is not aware).
UINT windowDpi(HWND hwnd);

// The DPI the system's fonts and metrics were made for (the primary screen's at log-on).
UINT systemDpi();

// The default GUI font at a DPI: nothing when the system's own serves (at the system's DPI),
// else a font of the same face with its height scaled from the system's DPI.
UniqueFont guiFontAt(UINT dpi);

}  // namespace kelo::win32
