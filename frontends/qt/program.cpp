// The Linux program's run: start Qt, load MainWindow, run the event loop; and the fatal
// out-of-memory box.
#include "frontends/qt/program.h"

#include <QApplication>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "app/design.h"
#include "frontends/qt/application.h"
#include "frontends/qt/seam.h"
#include "frontends/qt/window.h"

namespace kelo::qt {
namespace {

// Address space set aside at start-up and given back before the box is shown, so that the box
// has room to be built when memory has run out.
std::unique_ptr<char[]> g_reserve;
constexpr std::size_t kReserveBytes = std::size_t{8} << 20;

[[noreturn]] void outOfMemory() {
  static std::atomic_flag once = ATOMIC_FLAG_INIT;
  if (once.test_and_set()) std::_Exit(-1);  // the box itself ran out
  std::set_new_handler(nullptr);
  g_reserve.reset();
  showErrorBox(nullptr, ErrorMessage::OutOfMemory);
  std::_Exit(-1);
}

// Qt reports an allocation that failed inside it by throwing std::bad_alloc, which no caller
// catches on its way out of the event loop.
[[noreturn]] void uncaughtException() {
  if (std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (const std::bad_alloc&) {
      outOfMemory();
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace

int runProgram(int argc, char* argv[], const RequestBounds& bounds, WindowDesignOf designOf) {
  // The program reads no arguments: Qt is given the program's name alone.
  int qtArgc = argc > 0 ? 1 : 0;
  char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  QApplication app(qtArgc, qtArgv);
  setUpApplication(app);
  g_reserve = std::make_unique_for_overwrite<char[]>(kReserveBytes);
  std::set_new_handler(outOfMemory);
  std::set_terminate(uncaughtException);

  QtSeam seam(bounds, designOf);  // outlives every window; closes the HTTP client context at the end
  DesignWindow mainWindow(mainWindowDesign(), seam);
  if (!mainWindow.isComplete()) {
    showErrorBox(nullptr, ErrorMessage::CannotCreateMainWindow);
    return -1;
  }
  mainWindow.show();
  try {
    return QApplication::exec();
  } catch (const std::bad_alloc&) {
    outOfMemory();
  }
}

}  // namespace kelo::qt
