// The clipboard: plain ANSI text, the box's bytes as they are.
#include "frontends/win32/clipboard.h"

#include <windows.h>

#include <cstring>

#include "frontends/win32/win_handles.h"

namespace kelo::win32 {

bool setClipboardText(std::string_view text) {
  ClipboardScope clipboard(nullptr);
  if (!clipboard.isOpen()) return false;
  EmptyClipboard();

  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
  if (!block) return false;
  {
    const GlobalLockScope lock(block.get());
    if (auto* bytes = static_cast<char*>(lock.bytes())) {
      std::memcpy(bytes, text.data(), text.size());
      bytes[text.size()] = '\0';
    }
  }
  // The clipboard owns the block once it has taken it; the outcome is not examined.
  if (SetClipboardData(CF_TEXT, block.get())) (void)block.release();
  return true;
}

}  // namespace kelo::win32
