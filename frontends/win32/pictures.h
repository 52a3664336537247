// The About window's banner: the GIF resource decoded once and drawn at its natural size, scaled
// smoothly to the screen's DPI.
#pragma once

#include <windows.h>

namespace kelo::win32 {

// Draws the banner opaque with its top-left corner at (x, y), at its natural size times dpi/96;
// draws nothing when the resource is missing or cannot be decoded.
void drawBanner(HDC dc, int x, int y, UINT dpi);

}  // namespace kelo::win32
