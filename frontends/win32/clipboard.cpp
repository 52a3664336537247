// The clipboard: plain ANSI text, the box's bytes as they are.
#include "frontends/win32/clipboard.h"

#include <windows.h>

#include <cstring>

#include "frontends/win32/win_handles.h"

namespace kelo::win32 {

bool setClipboardText(std::string_view text) {
  // The block is filled before the clipboard is emptied: when memory runs out, what the user
  // had copied before stays there, and the clipboard is never handed bytes nobody wrote.
  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
  if (!block) return false;
  {
    const GlobalLockScope lock(block.get());
    auto* bytes = static_cast<char*>(lock.bytes());
    if (!bytes) return false;
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
  }
  // Another program may hold the clipboard open for a moment (clipboard managers, remote
  // desktop): short tries for about 100 ms, unnoticed after a click, before the copy is given up.
  ClipboardScope clipboard(nullptr);
  for (int tries = 1; !clipboard.isOpen() && tries < 10; ++tries) {
    Sleep(10);
    clipboard.open(nullptr);
  }
  if (!clipboard.isOpen()) return false;
  EmptyClipboard();
  // The clipboard owns the block once it has taken it.
  if (!SetClipboardData(CF_TEXT, block.get())) return false;
  (void)block.release();
  return true;
}

}  // namespace kelo::win32
