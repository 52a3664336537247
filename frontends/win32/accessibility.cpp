// The accessible objects of the program's windows and controls: each wraps the system's standard
// object for the window and says what the designs know beyond its text.
//
// Why an object of our own rather than caption labels of the STATIC class, from which the
// standard object of an edit box takes its name: that rule names only edit boxes, holds only
// while the label stays just before the box in z-order and keeps the STATIC class (which the
// skin would then have to draw over), and says nothing of the copy buttons, the link or the
// banner. One object answering WM_GETOBJECT covers them all, whatever the order of the windows.
#include "frontends/win32/accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

// Interface ids by __uuidof: the import library of oleacc.dll gives IID_IAccessible as the
// address of a jump stub, not of the id.

#include <new>

#include <string>
#include <utility>

#include "app/accessibility.h"
#include "app/commands.h"
#include "frontends/win32/live_window.h"
#include "frontends/win32/program.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x4b41;  // any number no other subclass of ours uses

// Asks a link to run its command: posted, so that the caller has its answer first.
const UINT kRunLinkCommand = RegisterWindowMessageW(L"KeloRunLinkCommand");

// One counted reference to a COM object.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  void** out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// What one window says about itself beyond the standard object.
struct Spoken {
  std::wstring name;           // empty: the standard object's
  LONG role = 0;               // 0: the standard object's
  std::wstring defaultAction;  // empty: the standard object's
  bool link = false;
  bool readOnly = false;
};

Spoken spokenFor(HWND hwnd) {
  Spoken spoken;
  LiveWindow* window = liveWindow(GetAncestor(hwnd, GA_ROOT));
  if (!window) return spoken;
  if (hwnd == window->hwnd) {
    if (isModalDialog(*window->design)) spoken.role = ROLE_SYSTEM_DIALOG;
    return spoken;
  }
  const ControlDesign* design = controlDesignOf(hwnd);
  if (!design) return spoken;
  spoken.name = toWide(accessibleName(*window->design, *design));
  switch (design->type) {
    case ControlType::EditBox:
      spoken.readOnly = design->readOnly;
      break;
    case ControlType::Label:
      spoken.link = isLink(*design);
      spoken.role = spoken.link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
      if (spoken.link) spoken.defaultAction = toWide(linkActionName());
      break;
    case ControlType::GroupBox:
      spoken.role = ROLE_SYSTEM_GROUPING;
      break;
    case ControlType::PicBox:
      spoken.role = ROLE_SYSTEM_GRAPHIC;
      break;
    case ControlType::Button:
      // The standard object of an owner-drawn button may not know it for a push button.
      spoken.role = ROLE_SYSTEM_PUSHBUTTON;
      break;
  }
  return spoken;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT giveText(const std::wstring& text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The standard object with our words over it. Lives as long as a client holds it; the window
// may be gone by then, and every call then gets the standard object's answer for a dead window.
class ControlAccessible final : public IAccessible, public IOleWindow {
 public:
  ControlAccessible(HWND hwnd, IAccessible* standard, Spoken spoken)
      : hwnd_(hwnd), standard_(standard), spoken_(std::move(spoken)) {
    standard_->AddRef();
  }
  ControlAccessible(const ControlAccessible&) = delete;
  ControlAccessible& operator=(const ControlAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow: the window the object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = hwnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: clients use the vtable; late binding would bypass what is said here.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: what the designs say, for the object itself; the rest as the standard says.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (isSelf(child) && !spoken_.name.empty()) return giveText(spoken_.name, name);
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (isSelf(child) && spoken_.role != 0) {
      if (!role) return E_INVALIDARG;
      role->vt = VT_I4;
      role->lVal = spoken_.role;
      return S_OK;
    }
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = standard_->get_accState(child, state);
    if (SUCCEEDED(result) && isSelf(child) && state && state->vt == VT_I4) {
      if (spoken_.link) state->lVal |= STATE_SYSTEM_LINKED;
      if (spoken_.readOnly) state->lVal |= STATE_SYSTEM_READONLY;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (isSelf(child) && !spoken_.defaultAction.empty()) {
      return giveText(spoken_.defaultAction, action);
    }
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (isSelf(child) && spoken_.link) {
      return PostMessageW(hwnd_, kRunLinkCommand, 0, 0) ? S_OK : E_FAIL;
    }
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    // A read-only box shows what the program found; nobody else writes it.
    if (isSelf(child) && spoken_.readOnly) return E_ACCESSDENIED;
    return standard_->put_accValue(child, value);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
    return standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~ControlAccessible() { standard_->Release(); }

  LONG references_ = 1;
  HWND hwnd_;
  IAccessible* standard_;  // one reference, ours
  Spoken spoken_;
};

LRESULT answerGetObject(HWND hwnd, WPARAM wParam) {
  ComRef<IAccessible> standard;
  if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), standard.out()))) {
    return 0;  // the system answers with its own
  }
  auto* object = new (std::nothrow) ControlAccessible(hwnd, standard.get(), spokenFor(hwnd));
  if (!object) return 0;
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  object->Release();  // the client holds its own reference now, or nobody does
  return SUCCEEDED(result) ? result : 0;
}

LRESULT CALLBACK accessibilityProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
  // The object id comes as a 32-bit value, sign-extended or not on a 64-bit system.
  if (msg == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
    if (LRESULT answer = answerGetObject(hwnd, wParam)) return answer;
  } else if (msg == kRunLinkCommand) {
    // The link's default action runs what a left-button press runs.
    if (const ControlDesign* design = controlDesignOf(hwnd); design && isLink(*design)) {
      runControlCommand(programSeam(), *design);
    }
    return 0;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, accessibilityProc, kSubclassId);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void describeControl(HWND control) {
  SetWindowSubclass(control, accessibilityProc, kSubclassId, 0);
}

void describeWindow(HWND window, const WindowDesign& design) {
  if (isModalDialog(design)) SetWindowSubclass(window, accessibilityProc, kSubclassId, 0);
}

}  // namespace kelo::win32
