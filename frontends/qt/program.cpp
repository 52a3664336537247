// The Linux program's run: start Qt, load MainWindow, run the event loop; and the fatal
// out-of-memory box.
#include "frontends/qt/program.h"

#include <QApplication>

#include <cstdlib>
#include <new>

#include "app/design.h"
#include "frontends/qt/application.h"
#include "frontends/qt/design_window.h"
#include "frontends/qt/qt_seam.h"

namespace kelo::qt {
namespace {

[[noreturn]] void outOfMemory() {
  std::set_new_handler(nullptr);  // the box below must not come back here
  showFatalError(QStringLiteral("内存不足。"));
  std::_Exit(-1);
}

}  // namespace

int runProgram(int argc, char* argv[], const RequestBounds& bounds) {
  // The program reads no arguments: Qt is given the program's name alone.
  int qtArgc = argc > 0 ? 1 : 0;
  char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  QApplication app(qtArgc, qtArgv);
  setUpApplication(app);
  std::set_new_handler(outOfMemory);

  QtSeam seam(bounds);  // outlives every window; closes the HTTP client context at the end
  DesignWindow mainWindow(mainWindowDesign(), seam);
  if (!mainWindow.isComplete()) {
    showFatalError(QStringLiteral("无法创建主窗口。"));
    return -1;
  }
  mainWindow.show();
  return QApplication::exec();
}

}  // namespace kelo::qt
