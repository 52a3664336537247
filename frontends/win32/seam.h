// The seam of the Windows program: control texts through the wide API, the HTTP client, the clipboard,
// ShellExecuteA, the skin and the modal loop.
#pragma once

#include <windows.h>

#include <string>

#include "app/design.h"
#include "app/seam.h"
#include "app/written_texts.h"
#include "http/http_client.h"
#include "http/request_bounds.h"

namespace kelo::win32 {

class Win32Seam final : public Seam {
 public:
  // The bounds of every request the program sends; tests give shorter ones.
  // The windows it opens are built from `designOf`'s designs.
  explicit Win32Seam(const RequestBounds& bounds = kShippedRequestBounds,
                     WindowDesignOf designOf = &windowDesign)
      : designOf_(designOf), http_(bounds) {}

  Text controlText(ControlId id) override;
  void setControlText(ControlId id, std::string_view text) override;
  ByteBuffer httpReadFile(std::string_view url) override;
  bool setClipboardText(std::string_view text) override;
  void shellOpen(std::string_view address) override;
  void setSkinScheme(int scheme) override;
  bool showModal(WindowId window) override;
  void showError(ErrorMessage message) override;

 private:
  WindowDesignOf designOf_;
  WrittenTexts<HWND, std::wstring> written_;
  http::HttpClient http_;
};

}  // namespace kelo::win32
