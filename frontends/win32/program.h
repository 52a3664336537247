// What every part of the Windows program shares: its instance, its seam, its run and its fatal
// error box.
#pragma once

#include <windows.h>

#include "app/design.h"
#include "app/error_text.h"
#include "app/seam.h"
#include "http/request_bounds.h"

namespace kelo::win32 {

HINSTANCE programInstance();
Seam& programSeam();

// Starts the toolkit, loads the main window from its design and runs the message loop; the exit
// code of the process. A main window that cannot be created is fatal. Every request the program
// sends keeps to `bounds`; the windows it opens later are built from `designOf`'s designs.
int run(HINSTANCE instance, const WindowDesign& mainWindow,
        const RequestBounds& bounds = kShippedRequestBounds,
        WindowDesignOf designOf = &windowDesign);

// The error box "错误" with the message, owned by `owner` (nullptr: none); returns when dismissed.
void showErrorBox(HWND owner, ErrorMessage message);

// Shows the error box with the message and ends the process with exit code -1.
[[noreturn]] void fatalError(ErrorMessage message);

}  // namespace kelo::win32
