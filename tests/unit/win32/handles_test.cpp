// Tests of the Windows program's handle owners: each releases what it owns, to the window or DC
// it came from, and the window classes go when their owner does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "frontends/win32/clipboard.h"
#include "frontends/win32/control_classes.h"
#include "frontends/win32/win_handles.h"

namespace kelo::win32 {
namespace {

// A plain top-level window of a system class, destroyed with the fixture.
class WithWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = CreateWindowExW(0, L"STATIC", L"handles", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override { DestroyWindow(hwnd_); }
  HWND hwnd_ = nullptr;
};

UniqueFont makeFont() {
  return UniqueFont(CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                L"Tahoma"));
}

TEST(HandleOwners, AFontIsDeletedWithItsOwner) {
  UniqueFont font = makeFont();
  HFONT handle = font.get();
  ASSERT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));
  font.reset();
  EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(HandleOwners, AnIconIsDestroyedWithItsOwner) {
  BYTE andMask[32 * 4];
  BYTE xorMask[32 * 4];
  std::memset(andMask, 0xFF, sizeof andMask);
  std::memset(xorMask, 0x00, sizeof xorMask);
  UniqueIcon icon(CreateIcon(GetModuleHandleW(nullptr), 32, 32, 1, 1, andMask, xorMask));
  HICON handle = icon.get();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(handle, &info));
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  icon.reset();
  EXPECT_FALSE(GetIconInfo(handle, &info));
}

TEST(HandleOwners, ASelectionIsUndoneWhenItsScopeEnds) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const UniqueFont font = makeFont();
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  {
    const SelectInDc selected(dc, font.get());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.get());
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
  DeleteDC(dc);
}

TEST_F(WithWindow, ADcBelongsToTheWindowItWasTakenFrom) {
  {
    const WindowDc client(hwnd_, WindowDc::Client);
    ASSERT_NE(client.dc(), nullptr);
    EXPECT_EQ(WindowFromDC(client.dc()), hwnd_);
  }
  {
    const WindowDc whole(hwnd_);
    ASSERT_NE(whole.dc(), nullptr);
    EXPECT_EQ(WindowFromDC(whole.dc()), hwnd_);
  }
  const WindowDc screen(nullptr, WindowDc::Client);
  EXPECT_NE(screen.dc(), nullptr);
  EXPECT_GT(GetDeviceCaps(screen.dc(), LOGPIXELSY), 0);
}

TEST(HandleOwners, GlobalMemoryIsUnlockedAndFreed) {
  UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, 16));
  ASSERT_TRUE(block);
  {
    const GlobalLockScope lock(block.get());
    ASSERT_NE(lock.bytes(), nullptr);
    EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 1u);
  }
  EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 0u);
}

// The clipboard's plain text, or what kept it from being read.
std::string clipboardText() {
  const ClipboardScope clipboard(nullptr);
  if (!clipboard.isOpen()) return "(not open)";
  HANDLE data = GetClipboardData(CF_TEXT);
  if (!data) return "(none)";
  const GlobalLockScope lock(data);
  return lock.bytes() ? static_cast<const char*>(lock.bytes()) : "(not locked)";
}

TEST(HandleOwners, TheClipboardIsClosedWhenItsScopeEnds) {
  {
    const ClipboardScope clipboard(nullptr);
    ASSERT_TRUE(clipboard.isOpen());
  }
  EXPECT_FALSE(CloseClipboard());  // nothing is left open
  // And the text goes on it as its bytes, the clipboard owning the block.
  ASSERT_TRUE(setClipboardText("abc\xd6\xd0"));
  EXPECT_EQ(clipboardText(), "abc\xd6\xd0");
}

// Another thread holds the clipboard open until releaseNow(), as another program would.
class ClipboardHolder {
 public:
  ClipboardHolder() : thread_([this] {
    // Opened for a window of its own: the clipboard is then the window's, not anyone's.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    {
      const ClipboardScope clipboard(window);
      opened_.set_value(window != nullptr && clipboard.isOpen());
      release_.get_future().wait();
    }
    if (window) DestroyWindow(window);
  }) {}
  ~ClipboardHolder() {
    releaseNow();
    thread_.join();
  }
  bool opened() { return opened_.get_future().get(); }
  void releaseNow() {
    if (!released_) release_.set_value();
    released_ = true;
  }

 private:
  std::promise<bool> opened_;
  std::promise<void> release_;
  bool released_ = false;
  std::thread thread_;
};

TEST(HandleOwners, ACopyWaitsBrieflyForAClipboardHeldElsewhereAndElseLeavesItAlone) {
  ASSERT_TRUE(setClipboardText("before"));
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.opened());
    EXPECT_FALSE(setClipboardText("not copied"));  // held all along: given up, nothing changed
  }
  EXPECT_EQ(clipboardText(), "before");
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.opened());
    std::thread releaser([&holder] {
      Sleep(1);
      holder.releaseNow();
    });
    EXPECT_TRUE(setClipboardText("copied"));  // let go a moment later: the copy is made
    releaser.join();
  }
  EXPECT_EQ(clipboardText(), "copied");
}

TEST(WindowClassesTest, TheClassesLiveAsLongAsTheirOwner) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  {
    const WindowClasses classes(instance);
    ASSERT_TRUE(classes.registered());
    for (const wchar_t* name : {kWindowClass, kLabelClass, kGroupBoxClass, kPicBoxClass}) {
      EXPECT_TRUE(GetClassInfoExW(instance, name, &info));
    }
  }
  for (const wchar_t* name : {kWindowClass, kLabelClass, kGroupBoxClass, kPicBoxClass}) {
    EXPECT_FALSE(GetClassInfoExW(instance, name, &info));
  }
  // Registered again by the next owner.
  const WindowClasses again(instance);
  EXPECT_TRUE(again.registered());
}

}  // namespace
}  // namespace kelo::win32
