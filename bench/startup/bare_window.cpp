// The yardsticks for the Linux program's start-up: a bare Qt window of MainWindow's size with the
// same Chinese caption, and nothing else. Built three times more: with the caption also drawn
// inside (KELO_CAPTION_INSIDE); dressed much as the program is before its window maps
// (KELO_DRESSED: the program's icon, read through Qt's image plugins, and the three faces it lays
// its texts out in resolved); and with one empty edit box created before the window is shown
// (KELO_EDIT_BOX), as the program creates its controls: Qt lays out an edit box's text as it is
// created, so this one pays before its window is mapped for the font database and the
// accessibility bridge, which the others pay after.
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <utility>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
#ifdef KELO_DRESSED
  QIcon icon;
  icon.addFile(QStringLiteral(KELO_SOURCE_DIR "/resources/kelo.ico"));
  icon.addFile(QStringLiteral(KELO_SOURCE_DIR "/resources/kelo.png"));
  app.setWindowIcon(icon);
#endif
  QWidget window;
  const QString caption = QStringLiteral("Kelo网盘下载助手 1.0");
  window.setWindowTitle(caption);
  window.setFixedSize(537, 295);
#ifdef KELO_CAPTION_INSIDE
  QLabel label(caption, &window);
  label.setGeometry(8, 8, 300, 24);
#endif
#ifdef KELO_EDIT_BOX
  QLineEdit edit(&window);
  edit.setGeometry(8, 8, 300, 21);
#endif
#ifdef KELO_DRESSED
  for (const auto& [face, pixels] : {std::pair{"Noto Sans CJK SC", 12}, std::pair{"Noto Serif CJK SC", 14},
                                     std::pair{"DejaVu Sans", 13}}) {
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixels);
    (void)QFontMetrics(font).horizontalAdvance(caption);
  }
#endif
  window.show();
  return QApplication::exec();
}
