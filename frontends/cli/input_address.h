// Addresses as the user gives them (UTF-8 bytes, or UTF-16 from the Windows console and command
// line) turned into the Text that goes into 编辑框1, or a reason why they are not analysed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/cli/line_reader.h"
#include "text/text.h"

namespace kelo::cli {

struct InputAddress {
  Text text;          // GBK/GB18030 bytes for 编辑框1
  std::string shown;  // valid UTF-8 for messages and output; U+FFFD where the input was broken
  // Set when the address is not analysed at all: its bytes cannot be told as a Text faithfully.
  std::optional<std::string> problem;
};

// Input that is not valid UTF-8 or UTF-16 is not analysed: guessing at its characters would
// send the service a pick code the user never wrote. A 0 byte cannot stand in a Text either.
InputAddress addressFromUtf8(std::string_view bytes);
InputAddress addressFromUtf16(std::u16string_view text);
// A line cut at the reader's limit: `start` is what was kept of it.
InputAddress addressTooLong(std::string_view start);

// The address a line of standard input gives; nothing once the input has ended.
std::optional<InputAddress> addressFromLine(const std::optional<InputLine>& line);

// UTF-8 with each ill-formed sequence replaced by U+FFFD.
std::string lossyUtf8(std::string_view bytes);
// UTF-8 of UTF-16 text, each unpaired surrogate replaced by U+FFFD.
std::string lossyUtf8(std::u16string_view text);

}  // namespace kelo::cli
