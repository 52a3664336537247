// Drives the Windows program from outside for the end-to-end tests, through window messages.
// Reads one command per line on stdin and answers one line on stdout ("ok ..." or "err ...").
// Texts cross the pipe as hex of their GB18030 bytes, so no code page stands in between.
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/gb18030.h"

namespace {

constexpr wchar_t kWindowClass[] = L"KeloWindow";

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out.empty() ? "-" : out;
}

std::string unhex(const std::string& text) {
  if (text == "-") return {};
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  }
  return out;
}

std::wstring wide(std::string_view gbk) {
  std::u16string u = kelo::utf16FromGb18030(gbk);
  return std::wstring(u.begin(), u.end());
}

std::string gbk(std::wstring_view w) { return kelo::gb18030FromUtf16(std::u16string(w.begin(), w.end())); }

std::wstring textOf(HWND hwnd) {
  // WM_GETTEXT crosses processes; GetWindowText would not read another process's controls.
  auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  auto got = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

struct Found {
  std::vector<HWND> windows;
};

BOOL CALLBACK collectTopLevel(HWND hwnd, LPARAM param) {
  wchar_t cls[64]{};
  GetClassNameW(hwnd, cls, 64);
  if (lstrcmpW(cls, kWindowClass) == 0) reinterpret_cast<Found*>(param)->windows.push_back(hwnd);
  return TRUE;
}

// "main": the program's window without an owner; "about": the one with an owner.
HWND findWindow(const std::string& which) {
  Found found;
  EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&found));
  for (HWND hwnd : found.windows) {
    bool owned = GetWindow(hwnd, GW_OWNER) != nullptr;
    if ((which == "main" && !owned) || (which == "about" && owned)) return hwnd;
  }
  return nullptr;
}

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK findChild(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  if (GetDlgCtrlID(hwnd) == search->id) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND findControl(int id) {
  for (const char* which : {"main", "about"}) {
    HWND top = findWindow(which);
    if (!top) continue;
    ChildSearch search{id, nullptr};
    EnumChildWindows(top, findChild, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
  }
  return nullptr;
}

DWORD programThread() {
  HWND main = findWindow("main");
  return main ? GetWindowThreadProcessId(main, nullptr) : 0;
}

// The height, weight and face of the font a control draws with, which only a thread of the
// program's own process can read (GDI handles belong to their process).
std::string fontText(HWND control) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  if (!font || !GetObjectW(font, sizeof lf, &lf)) return "err no font";
  std::ostringstream out;
  out << "ok " << lf.lfHeight << ' ' << lf.lfWeight << ' ' << hex(gbk(lf.lfFaceName));
  return out.str();
}

// Sends WM_DPICHANGED as Windows does on a move to a screen of another DPI. Its suggested
// rectangle is written into the window's process, which may be another one.
std::string sendDpiChanged(HWND hwnd, int dpi, const RECT& suggested) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return "err no process";
  void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  std::string answer = "err no memory";
  if (remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
    DWORD_PTR result = 0;
    answer = SendMessageTimeoutW(hwnd, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                 reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 60000, &result)
                 ? "ok"
                 : "err timeout";
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return answer;
}

// What WM_GETDPISCALEDSIZE answers: the outer size a window wants at a DPI, before Windows
// moves it to a screen of that DPI. The size travels through the window's process.
std::string dpiScaledSize(HWND hwnd, int dpi) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, pid);
  if (!process) return "err no process";
  SIZE size{};
  void* remote = VirtualAllocEx(process, nullptr, sizeof size, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  std::string answer = "err no memory";
  DWORD_PTR result = 0;
  if (remote && WriteProcessMemory(process, remote, &size, sizeof size, nullptr)) {
    answer = "err timeout";
    if (SendMessageTimeoutW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, static_cast<WPARAM>(dpi),
                            reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 60000, &result)) {
      answer = "err unread";
      if (ReadProcessMemory(process, remote, &size, sizeof size, nullptr)) {
        answer = "ok " + std::to_string(result) + ' ' + std::to_string(size.cx) + ' ' +
                 std::to_string(size.cy);
      }
    }
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return answer;
}

// The DPI awareness of this process's thread (0 unaware, 1 system, 2 per monitor), and whether
// it is the second version of per-monitor awareness; the calls exist from Windows 10 1607.
std::string dpiAwareness() {
  using Context = HANDLE;
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto get = reinterpret_cast<Context(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<int(WINAPI*)(Context)>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  auto equal = reinterpret_cast<BOOL(WINAPI*)(Context, Context)>(
      reinterpret_cast<void*>(GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
  if (!get || !awareness || !equal) return "err no calls";
  Context context = get();
  const bool v2 = equal(context, reinterpret_cast<Context>(-4));  // ..._PER_MONITOR_AWARE_V2
  return "ok " + std::to_string(awareness(context)) + (v2 ? " v2" : " v1");
}

// How many characters of a text the windows' caption font draws as the box of a missing
// glyph, for lack of a font that has them (found by drawing each beside a private-use character,
// which no font has).
std::string missingCaptionGlyphs(std::wstring_view text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return "err no metrics";
  }
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = CreateCompatibleDC(nullptr);
  constexpr int kSide = 64;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!font || !dc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    if (font) DeleteObject(font);
    return "err no dc";
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  auto draw = [&](wchar_t c) {
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(dc, 2, 2, &c, 1);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    return std::vector<std::uint32_t>(p, p + kSide * kSide);
  };
  const std::vector<std::uint32_t> missing = draw(L'\uE000');
  int count = 0;
  for (wchar_t c : text) count += draw(c) == missing ? 1 : 0;
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteObject(font);
  return "ok " + std::to_string(count);
}

std::string rectText(const RECT& r) {
  std::ostringstream out;
  out << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
  return out.str();
}

// Sets the key state of the program's input queue (Shift, Ctrl, Alt held or not), which the
// program reads with GetKeyState when it handles the next key or mouse message.
void setHeldKeys(int keys) {
  DWORD target = programThread();
  DWORD self = GetCurrentThreadId();
  if (!target || !AttachThreadInput(self, target, TRUE)) return;
  BYTE state[256]{};
  GetKeyboardState(state);
  auto set = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
  set(VK_CONTROL, keys & 1);
  set(VK_LCONTROL, keys & 1);
  set(VK_SHIFT, keys & 2);
  set(VK_LSHIFT, keys & 2);
  set(VK_MENU, keys & 4);
  set(VK_LMENU, keys & 4);
  SetKeyboardState(state);
  AttachThreadInput(self, target, FALSE);
}

HWND focusedControl() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(programThread(), &info)) return nullptr;
  return info.hwndFocus;
}

std::string clipboardText() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (OpenClipboard(nullptr)) {
      std::string text = "none";
      if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (auto* bytes = static_cast<const char*>(GlobalLock(data))) {
          text = hex(bytes);
          GlobalUnlock(data);
        }
      }
      CloseClipboard();
      return text;
    }
    Sleep(20);
  }
  return "busy";
}

// The clipboard text's length in bytes and its first and last 16 bytes in hex, for texts too
// long to send.
std::string clipboardEnds() {
  if (!OpenClipboard(nullptr)) return "err busy";
  std::string answer = "ok none";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      const std::string_view text(bytes);
      const std::size_t ends = std::min<std::size_t>(16, text.size());
      answer = "ok " + std::to_string(text.size()) + ' ' + hex(text.substr(0, ends)) +
               ' ' + hex(text.substr(text.size() - ends));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return answer;
}

std::string hresultText(HRESULT result) {
  std::ostringstream out;
  out << std::hex << static_cast<unsigned long>(result);
  return out.str();
}

// The accessible object a window hands out for its client area, as a screen reader gets it.
class Accessible {
 public:
  explicit Accessible(HWND hwnd)
      : result_(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&p_))) {
    if (FAILED(result_)) p_ = nullptr;
  }
  HRESULT result() const { return result_; }
  ~Accessible() {
    if (p_) p_->Release();
  }
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;
  IAccessible* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  IAccessible* p_ = nullptr;
  HRESULT result_;
};

VARIANT self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

// A text property as hex of its GB18030 bytes, "-" when empty or missing; "!<hresult>" when
// the call failed.
std::string accText(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* a) {
  BSTR text = nullptr;
  const HRESULT result = (a->*get)(self(), &text);
  if (FAILED(result)) {
    std::ostringstream out;
    out << '!' << std::hex << static_cast<unsigned long>(result);
    return out.str();
  }
  std::string bytes = text ? gbk(std::wstring_view(text, SysStringLen(text))) : std::string();
  SysFreeString(text);
  return hex(bytes);
}

std::string accVariant(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* a) {
  VARIANT v;
  VariantInit(&v);
  const HRESULT result = (a->*get)(self(), &v);
  std::ostringstream out;
  out << std::hex;
  if (FAILED(result)) {
    out << '!' << static_cast<unsigned long>(result);
  } else if (v.vt == VT_I4) {
    out << v.lVal;
  } else {
    out << "vt" << v.vt;
  }
  VariantClear(&v);
  return out.str();
}


std::string run(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd == "wait") {  // wait <main|about> <ms>: until the window exists and is visible
    std::string which;
    int ms = 10000;
    in >> which >> ms;
    for (int waited = 0; waited <= ms; waited += 50) {
      HWND hwnd = findWindow(which);
      if (hwnd && IsWindowVisible(hwnd)) return "ok";
      Sleep(50);
    }
    return "err timeout";
  }
  if (cmd == "gone") {  // gone <main|about> <ms>: until the window no longer exists
    std::string which;
    int ms = 10000;
    in >> which >> ms;
    for (int waited = 0; waited <= ms; waited += 50) {
      if (!findWindow(which)) return "ok";
      Sleep(50);
    }
    return "err timeout";
  }
  if (cmd == "screen") {
    std::ostringstream out;
    out << "ok " << GetSystemMetrics(SM_CXSCREEN) << ' ' << GetSystemMetrics(SM_CYSCREEN);
    return out.str();
  }
  if (cmd == "rect" || cmd == "title" || cmd == "enabled" || cmd == "close" || cmd == "move" ||
      cmd == "style" || cmd == "owner" || cmd == "client" || cmd == "dpi-changed" ||
      cmd == "dpi-scaled-size") {
    std::string which;
    in >> which;
    HWND hwnd = findWindow(which);
    if (!hwnd) return "err no window";
    if (cmd == "rect") {
      RECT r{};
      GetWindowRect(hwnd, &r);
      return "ok " + rectText(r);
    }
    if (cmd == "client") {
      RECT r{};
      GetClientRect(hwnd, &r);
      POINT origin{0, 0};
      ClientToScreen(hwnd, &origin);
      OffsetRect(&r, origin.x, origin.y);
      return "ok " + rectText(r);
    }
    if (cmd == "title") return "ok " + hex(gbk(textOf(hwnd)));
    if (cmd == "enabled") return IsWindowEnabled(hwnd) ? "ok 1" : "ok 0";
    if (cmd == "owner") return GetWindow(hwnd, GW_OWNER) ? "ok 1" : "ok 0";
    if (cmd == "style") {
      std::ostringstream out;
      out << "ok " << std::hex << GetWindowLongPtrW(hwnd, GWL_STYLE) << ' '
          << GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
      return out.str();
    }
    if (cmd == "close") {
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return "ok";
    }
    if (cmd == "dpi-scaled-size") {  // dpi-scaled-size <which> <dpi>: answered size
      int dpi = 96;
      in >> dpi;
      return dpiScaledSize(hwnd, dpi);
    }
    if (cmd == "dpi-changed") {  // dpi-changed <which> <dpi> <left> <top> <right> <bottom>
      int dpi = 96;
      RECT suggested{};
      in >> dpi >> suggested.left >> suggested.top >> suggested.right >> suggested.bottom;
      return sendDpiChanged(hwnd, dpi, suggested);
    }
    int x = 0, y = 0;
    in >> x >> y;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return "ok";
  }
  if (cmd == "text" || cmd == "settext" || cmd == "click" || cmd == "post-click" ||
      cmd == "ctlrect" || cmd == "ctlstyle" || cmd == "press" || cmd == "focus-to" ||
      cmd == "class" || cmd == "type" || cmd == "font" || cmd == "ctlclient" ||
      cmd == "select" || cmd == "copy") {
    int id = 0;
    in >> id;
    HWND control = findControl(id);
    if (!control) return "err no control";
    if (cmd == "text") return "ok " + hex(gbk(textOf(control)));
    if (cmd == "font") return fontText(control);  // font <id>: height weight face (own process)
    if (cmd == "class") {
      wchar_t cls[64]{};
      GetClassNameW(control, cls, 64);
      return "ok " + gbk(cls);
    }
    if (cmd == "settext") {
      std::string bytes;
      in >> bytes;
      std::wstring w = wide(unhex(bytes));
      SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
      return "ok";
    }
    if (cmd == "type") {  // type <id> <hex>: characters posted as if typed into the focused box
      std::string bytes;
      in >> bytes;
      for (wchar_t c : wide(unhex(bytes))) PostMessageW(control, WM_CHAR, c, 1);
      return "ok";
    }
    if (cmd == "click") {  // waits until the program has handled the click
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &result)) {
        return "err timeout";
      }
      return "ok";
    }
    if (cmd == "select") {  // select <id> <first> <last>: an edit box's selection, in characters
      int first = 0, last = 0;
      in >> first >> last;
      SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
      return "ok";
    }
    if (cmd == "copy") {  // as the box's menu copies
      SendMessageW(control, WM_COPY, 0, 0);
      return "ok";
    }
    if (cmd == "post-click") {
      PostMessageW(control, BM_CLICK, 0, 0);
      return "ok";
    }
    if (cmd == "press") {  // press <id> <keys> <x> <y>: the left button pressed and released
      int keys = 0, x = 2, y = 2;
      in >> keys >> x >> y;
      setHeldKeys(keys);
      WPARAM mk = MK_LBUTTON | ((keys & 1) ? MK_CONTROL : 0) | ((keys & 2) ? MK_SHIFT : 0);
      PostMessageW(control, WM_LBUTTONDOWN, mk, MAKELPARAM(x, y));
      PostMessageW(control, WM_LBUTTONUP, mk & ~MK_LBUTTON, MAKELPARAM(x, y));
      return "ok";
    }
    if (cmd == "focus-to") {
      DWORD target = programThread();
      AttachThreadInput(GetCurrentThreadId(), target, TRUE);
      SetFocus(control);
      AttachThreadInput(GetCurrentThreadId(), target, FALSE);
      return "ok";
    }
    if (cmd == "ctlstyle") {
      std::ostringstream out;
      out << "ok " << std::hex << GetWindowLongPtrW(control, GWL_STYLE) << ' '
          << GetWindowLongPtrW(control, GWL_EXSTYLE);
      return out.str();
    }
    RECT r{};
    if (cmd == "ctlclient") {  // the control's client area, in screen coordinates
      GetClientRect(control, &r);
      MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
      return "ok " + rectText(r);
    }
    GetWindowRect(control, &r);
    return "ok " + rectText(r);
  }
  // acc <id|main|about>: name role state default-action of its accessible object (role and
  //   state in hex, texts as hex of GB18030 bytes)
  // acc-do <id>: its default action done; the HRESULT in hex
  // acc-set <id> <hex>: a new value given to it; the HRESULT in hex
  if (cmd == "acc" || cmd == "acc-do" || cmd == "acc-set") {
    std::string which;
    in >> which;
    HWND hwnd = which == "main" || which == "about" ? findWindow(which) : findControl(std::atoi(which.c_str()));
    if (!hwnd) return "err no window";
    Accessible a(hwnd);
    if (!a) return "err no accessible object " + hresultText(a.result());
    if (cmd == "acc-do") return "ok " + hresultText(a->accDoDefaultAction(self()));
    if (cmd == "acc-set") {
      std::string bytes;
      in >> bytes;
      const std::wstring w = wide(unhex(bytes));
      BSTR value = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
      const HRESULT result = a->put_accValue(self(), value);
      SysFreeString(value);
      return "ok " + hresultText(result);
    }
    return "ok " + accText(&IAccessible::get_accName, a.operator->()) + ' ' +
           accVariant(&IAccessible::get_accRole, a.operator->()) + ' ' +
           accVariant(&IAccessible::get_accState, a.operator->()) + ' ' +
           accText(&IAccessible::get_accDefaultAction, a.operator->());
  }
  if (cmd == "focus") {
    HWND focus = focusedControl();
    if (!focus) return "ok 0";
    return "ok " + std::to_string(GetDlgCtrlID(focus));
  }
  if (cmd == "key") {  // key <vk> <keys>: a key pressed in the focused control
    int vk = 0, keys = 0;
    in >> vk >> keys;
    HWND focus = focusedControl();
    if (!focus) return "err no focus";
    setHeldKeys(keys);
    PostMessageW(focus, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    PostMessageW(focus, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
    return "ok";
  }
  if (cmd == "sync") {  // returns once the program has handled everything posted before
    HWND main = findWindow("main");
    if (!main) return "err no window";
    DWORD_PTR result = 0;
    for (int i = 0; i < 3; ++i) {
      if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result)) return "err timeout";
    }
    return "ok";
  }
  if (cmd == "dpi-awareness") return dpiAwareness();  // this process's: see dpiAwareness
  if (cmd == "gui-objects") {  // the GDI and USER objects the program's process holds
    HWND main = findWindow("main");
    DWORD pid = 0;
    if (!main || !GetWindowThreadProcessId(main, &pid)) return "err no window";
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process) return "err no process";
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    CloseHandle(process);
    return "ok " + std::to_string(gdi) + " " + std::to_string(user);
  }
  if (cmd == "gui-font") {  // the height of the system's default GUI font, as it is here
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    return "ok " + std::to_string(lf.lfHeight);
  }
  if (cmd == "caption-missing") {  // caption-missing <hex>: see missingCaptionGlyphs
    std::string bytes;
    in >> bytes;
    return missingCaptionGlyphs(wide(unhex(bytes)));
  }
  if (cmd == "clipboard") return "ok " + clipboardText();
  if (cmd == "clipboard-ends") return clipboardEnds();
  if (cmd == "set-clipboard") {
    std::string bytes;
    in >> bytes;
    std::string text = unhex(bytes);
    if (!OpenClipboard(nullptr)) return "err busy";
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* p = static_cast<char*>(GlobalLock(block));
    memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return "ok";
  }
  if (cmd == "msgbox") {  // msgbox <ms>: the title of a message box, once one is open
    int ms = 10000;
    in >> ms;
    for (int waited = 0; waited <= ms; waited += 50) {
      if (HWND box = FindWindowW(L"#32770", nullptr)) return "ok " + hex(gbk(textOf(box)));
      Sleep(50);
    }
    return "ok -";
  }
  if (cmd == "msgbox-text") {  // the message of the open message box
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!box) return "err no box";
    HWND message = GetDlgItem(box, 0xFFFF);  // the box's static text
    return "ok " + hex(gbk(message ? textOf(message) : std::wstring()));
  }
  if (cmd == "msgbox-ok") {  // presses OK in the open message box
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!box) return "err no box";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return "ok";
  }
  if (cmd == "quit") return "bye";
  return "err unknown command";
}

}  // namespace

// Answers the commands on stdin until "quit" or the end of the input. The driver runs it as a
// program of its own, or on a thread inside the program under test (which reads fonts).
void serveDriverCommands() {
  std::string line;
  std::cout.setf(std::ios::unitbuf);
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::string answer = run(line);
    std::cout << answer << '\n';
    if (answer == "bye") break;
  }
}

#ifndef KELO_DRIVER_INSIDE_PROGRAM
int main() {
  // COM for the accessible objects, which come from the program's process.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  serveDriverCommands();
  CoUninitialize();
  return 0;
}
#endif
