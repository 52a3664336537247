// The entry of the command-line program on Linux and other POSIX systems: arguments, standard
// input and output are UTF-8 bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/cli/cli_run.h"
#include "frontends/cli/console.h"
#include "frontends/cli/line_reader.h"
#include "frontends/cli/program_bounds.h"

namespace kelo::cli {
namespace {

// What standard input has now, without waiting for a whole buffer, so that an address typed or
// piped line by line is answered at once.
size_t readSome(char* buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
}

// Puts /dev/null on each of the three standard descriptors that is closed, so that no socket of
// a request takes its number and receives what was meant for the terminal. True when standard
// output was one of them.
bool occupyClosedStandardDescriptors() {
  bool outputClosed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) outputClosed = true;
    // open() takes the lowest free number, which is this one.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
  return outputClosed;
}

class PosixConsole final : public Console {
 public:
  explicit PosixConsole(bool outputClosed) : lines_(readSome) {
    if (outputClosed) failure_ = std::strerror(EBADF);
  }

  void writeOut(std::string_view utf8) override {
    if (failure_.empty() && std::fwrite(utf8.data(), 1, utf8.size(), stdout) != utf8.size()) {
      failure_ = std::strerror(errno);
    }
  }
  std::optional<std::string> flushOut() override {
    if (failure_.empty() && std::fflush(stdout) != 0) failure_ = std::strerror(errno);
    if (failure_.empty()) return std::nullopt;
    return failure_;
  }
  void writeErr(std::string_view utf8) override {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
  }
  bool errIsTerminal() override { return isatty(STDERR_FILENO) == 1; }
  std::optional<InputAddress> readAddress() override { return addressFromLine(lines_.next()); }

 private:
  LineReader lines_;
  std::string failure_;  // why standard output failed first; empty while it works
};

}  // namespace
}  // namespace kelo::cli

int main(int argc, char** argv) {
  using namespace kelo::cli;
  const bool outputClosed = occupyClosedStandardDescriptors();
  std::vector<InputAddress> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(addressFromUtf8(argv[i]));
  PosixConsole console(outputClosed);
  kelo::http::HttpClient http(programRequestBounds());
  return runCli(parseOptions(std::move(arguments)), console, http);
}
