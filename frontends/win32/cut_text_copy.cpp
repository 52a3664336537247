#include "frontends/win32/cut_text_copy.h"

#include <cstddef>
#include <optional>

#include "app/shown_text.h"
#include "frontends/win32/clipboard.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/program.h"

namespace kelo::win32 {

bool copyPastTheCut(HWND edit) {
  DWORD first = 0;
  DWORD last = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  const ControlDesign* design = controlDesignOf(edit);
  if (!design) return false;
  // The seam gives the whole text while the box still shows what it was given.
  const std::optional<Text> copied =
      kelo::copyPastTheCut(programSeam().controlText(design->id), first, last,
                           static_cast<std::size_t>(GetWindowTextLengthW(edit)));
  if (!copied) return false;
  setClipboardText(*copied);
  return true;
}

}  // namespace kelo::win32
