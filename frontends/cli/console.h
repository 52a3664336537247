// The terminal as the program's run sees it: standard output and error as UTF-8, whether error
// is a terminal, and the addresses on standard input. One implementation per platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/cli/input_address.h"

namespace kelo::cli {

class Console {
 public:
  virtual ~Console() = default;
  virtual void writeOut(std::string_view utf8) = 0;
  // Hands what was written so far on to the reader (one address's output at a time). Nothing when
  // all of it got there; otherwise why standard output failed (a full disk, a reader that has
  // gone, a closed stream), and the same at every later call: nothing more is written.
  virtual std::optional<std::string> flushOut() = 0;
  virtual void writeErr(std::string_view utf8) = 0;
  virtual bool errIsTerminal() = 0;
  // The next line of standard input as an address; nothing at its end.
  virtual std::optional<InputAddress> readAddress() = 0;
};

}  // namespace kelo::cli
