// The seam of the Linux program.
#include "frontends/qt/seam.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QUrl>

#include "frontends/qt/application.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/skin.h"
#include "frontends/qt/text.h"
#include "frontends/qt/window.h"

namespace kelo::qt {

DesignWindow* liveWindow(WindowId id) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<DesignWindow*>(widget);
    if (window && !window->isClosed() && window->design().id == id) return window;
  }
  return nullptr;
}

QWidget* liveControl(ControlId id) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<DesignWindow*>(widget);
    if (!window || window->isClosed()) continue;
    if (QWidget* control = window->control(id)) return control;
  }
  return nullptr;
}

namespace {

// The controls of the open windows, their texts through the project's codec.
struct QtControls {
  QWidget* find(ControlId id) const { return liveControl(id); }
  QString shown(QWidget* control) const { return shownText(control); }
  QString toShown(std::string_view bytes) const { return toShownQString(bytes); }
  Text toText(const QString& shown) const { return qt::toText(shown); }
  void show(QWidget* control, const QString& text) const { showText(control, text); }
};

// The window a modal window or an error box is shown over.
QWidget* ownerWindow() {
  QWidget* owner = QApplication::activeWindow();
  return owner ? owner : liveWindow(WindowId::Main);
}

}  // namespace

Text QtSeam::controlText(ControlId id) { return written_.read(QtControls{}, id); }

void QtSeam::setControlText(ControlId id, std::string_view text) {
  written_.write(QtControls{}, id, text);
}

ByteBuffer QtSeam::httpReadFile(std::string_view url) { return http_.get(url); }

bool QtSeam::setClipboardText(std::string_view text) {
  // The Linux clipboard holds Unicode: the box's bytes go on it converted, and a program that
  // pastes gets them in its own encoding. Setting it replaces everything it held.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(toQString(text), QClipboard::Clipboard);
  return true;
}

void QtSeam::shellOpen(std::string_view address) {
  // The desktop's opener hands a web address to the default browser; a failure is silent.
  (void)QDesktopServices::openUrl(QUrl(toQString(address), QUrl::TolerantMode));
}

void QtSeam::setSkinScheme(int scheme) {
  skin::setScheme(scheme);
  for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

bool QtSeam::showModal(WindowId id) {
  QWidget* owner = ownerWindow();
  DesignWindow window(designOf_(id), *this, owner);
  if (!window.isComplete()) return false;
  // Every other window of the program takes no input until this one is closed.
  window.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&window, &DesignWindow::closed, &loop, &QEventLoop::quit);
  window.show();
  loop.exec();
  window.hide();
  if (owner) owner->activateWindow();
  return true;
}

void QtSeam::showError(ErrorMessage message) { showErrorBox(ownerWindow(), message); }

}  // namespace kelo::qt
