// The entry of the command-line program on Linux and other POSIX systems: arguments, standard
// input and output are UTF-8 bytes.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "frontends/cli/cli_run.h"
#include "frontends/cli/console.h"
#include "frontends/cli/line_reader.h"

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

class PosixConsole final : public Console {
 public:
  PosixConsole() : lines_(readSome) {}

  void writeOut(std::string_view utf8) override {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
  void flushOut() override { std::fflush(stdout); }
  void writeErr(std::string_view utf8) override {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
  }
  bool errIsTerminal() override { return isatty(STDERR_FILENO) == 1; }
  std::optional<InputAddress> readAddress() override {
    std::optional<InputLine> line = lines_.next();
    if (!line) return std::nullopt;
    if (line->tooLong) return addressTooLong(line->bytes);
    return addressFromUtf8(line->bytes);
  }

 private:
  LineReader lines_;
};

}  // namespace
}  // namespace kelo::cli

int main(int argc, char** argv) {
  using namespace kelo::cli;
  std::vector<InputAddress> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(addressFromUtf8(argv[i]));
  PosixConsole console;
  kelo::http::HttpClient http;
  return runCli(parseOptions(std::move(arguments)), console, http);
}
