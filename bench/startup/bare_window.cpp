// The yardsticks for the Linux program's start-up: a bare Qt window of MainWindow's size with the
// same Chinese caption, and nothing else; built a second time (KELO_CAPTION_INSIDE) with the
// caption also drawn inside the window, which makes Qt load its fonts before the window maps, as
// the program must to lay out its texts (on a display without a window manager nobody else draws
// the caption).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  const QString caption = QStringLiteral("Kelo网盘下载助手 1.0");
  window.setWindowTitle(caption);
  window.setFixedSize(537, 295);
#ifdef KELO_CAPTION_INSIDE
  QLabel label(caption, &window);
  label.setGeometry(8, 8, 300, 24);
#endif
  window.show();
  return QApplication::exec();
}
