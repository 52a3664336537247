// The Linux program's one-time setup and its fatal error box.
#include "frontends/qt/application.h"

#include <QApplication>
#include <QMessageBox>

#include "frontends/qt/accessibility.h"
#include "frontends/qt/fonts.h"
#include "frontends/qt/pictures.h"
#include "frontends/qt/skin_style.h"

namespace kelo::qt {

void setUpApplication(QApplication& app) {
  installDesignFonts(app);
  installAccessibility();
  QApplication::setStyle(new SkinStyle);  // the application owns its style
  // Every window without an icon of its own shows the program's: the Windows icon's pictures.
  app.setWindowIcon(programIcon());
  // Desktop shells match the window to the installed desktop entry, named by the program's id.
  QApplication::setDesktopFileName(QStringLiteral(KELO_APP_ID));
}

void showFatalError(const QString& message) {
  QMessageBox::critical(nullptr, QStringLiteral("错误"), message);
}

}  // namespace kelo::qt
