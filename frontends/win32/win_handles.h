// Owners for Win32 handles: each handle has exactly one owner, which releases it.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace kelo::win32 {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ h) const noexcept { DeleteObject(h); }
};
struct IconDeleter {
  void operator()(HICON h) const noexcept { DestroyIcon(h); }
};

struct GlobalDeleter {
  void operator()(HGLOBAL h) const noexcept { GlobalFree(h); }
};

using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
// A block of global memory; release() it where another takes it over (the clipboard).
using UniqueGlobal = std::unique_ptr<void, GlobalDeleter>;

// Selects a GDI object into a DC for one scope and puts the old one back.
class SelectInDc {
 public:
  SelectInDc(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectInDc() { SelectObject(dc_, old_); }
  SelectInDc(const SelectInDc&) = delete;
  SelectInDc& operator=(const SelectInDc&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// A DC of a window, released to that same window when the scope ends: GetWindowDC for drawing
// its frame (Whole), GetDC for its client area or, for nullptr, the screen (Client).
class WindowDc {
 public:
  enum Area { Whole, Client };
  explicit WindowDc(HWND hwnd, Area area = Whole)
      : hwnd_(hwnd), dc_(area == Client ? GetDC(hwnd) : GetWindowDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// GlobalLock/GlobalUnlock of a block for one scope; bytes() is null when it could not be locked.
class GlobalLockScope {
 public:
  explicit GlobalLockScope(HGLOBAL block) : block_(block), bytes_(GlobalLock(block)) {}
  ~GlobalLockScope() {
    if (bytes_) GlobalUnlock(block_);
  }
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
  void* bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  void* bytes_;
};

// An open clipboard, closed when the scope ends.
class ClipboardScope {
 public:
  explicit ClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~ClipboardScope() {
    if (open_) CloseClipboard();
  }
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
  bool isOpen() const { return open_; }
  // Tries again when the clipboard was not opened; true once it is open.
  bool open(HWND owner) {
    if (!open_) open_ = OpenClipboard(owner) != FALSE;
    return open_;
  }

 private:
  bool open_;
};

}  // namespace kelo::win32
