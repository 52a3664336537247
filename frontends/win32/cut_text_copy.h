// Copying from a box that shows only the start of a longer text (app/shown_text.h).
#pragma once

#include <windows.h>

namespace kelo::win32 {

// WM_COPY in an edit box: when the selection runs to the end of a text the box shows cut, the
// clipboard gets the selection and the rest of the whole text, and the result is true. Any
// other copy is the box's own (false).
bool copyPastTheCut(HWND edit);

}  // namespace kelo::win32
