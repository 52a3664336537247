#include "frontends/win32/cut_text_copy.h"

#include <string>

#include "app/shown_text.h"
#include "frontends/win32/clipboard.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/program.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {

bool copyPastTheCut(HWND edit) {
  DWORD first = 0;
  DWORD last = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  if (first >= last || last != static_cast<DWORD>(GetWindowTextLengthW(edit))) return false;
  const ControlDesign* design = controlDesignOf(edit);
  if (!design) return false;
  // The seam gives the whole text while the box still shows what it was given.
  const Text whole = programSeam().controlText(design->id);
  if (!isShownCut(whole)) return false;
  // The shown units are the first units of the whole text's, so the selection's start counts
  // into both alike.
  setClipboardText(first == 0 ? whole : fromWide(toWide(whole).substr(first)));
  return true;
}

}  // namespace kelo::win32
