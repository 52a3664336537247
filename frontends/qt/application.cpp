// The Linux program's one-time setup and its fatal error box.
#include "frontends/qt/application.h"

#include <QApplication>
#include <QMessageBox>

#include <string>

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

namespace {

// The text as it stands, as QStringLiteral's are: nothing is allocated for it.
QString unowned(const char16_t* text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                              static_cast<qsizetype>(std::char_traits<char16_t>::length(text)));
}

}  // namespace

void showErrorBox(QWidget* owner, ErrorMessage message) {
  QMessageBox::critical(owner, unowned(errorCaption()), unowned(errorText(message)));
}

}  // namespace kelo::qt
