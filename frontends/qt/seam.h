// The seam of the Linux program: control texts through the project's codec, libcurl, the
// clipboard, the desktop's URL opener, the skin and the modal loop.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/design.h"
#include "app/seam.h"
#include "app/written_texts.h"
#include "http/http_client.h"
#include "http/request_bounds.h"

namespace kelo::qt {

class DesignWindow;

class QtSeam final : public Seam {
 public:
  // The bounds of every request the program sends; tests give shorter ones.
  // The windows it opens are built from `designOf`'s designs.
  explicit QtSeam(const RequestBounds& bounds = kShippedRequestBounds,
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
  WrittenTexts<QPointer<QWidget>, QString> written_;
  http::HttpClient http_;
};

// The open window of the program with that design, or nullptr.
DesignWindow* liveWindow(WindowId id);
// The control of that id in any open window of the program, or nullptr.
QWidget* liveControl(ControlId id);

}  // namespace kelo::qt
