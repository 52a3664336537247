// The three ways the program writes a result: the labelled boxes, one JSON object a line, and
// an input file for aria2. Every function gives UTF-8 text ending in a line break, or nothing.
#pragma once

#include <string>
#include <string_view>

#include "frontends/cli/address_result.h"
#include "frontends/cli/input_address.h"

namespace kelo::cli {

enum class OutputFormat { Plain, Json, Aria2 };

// The result lines' boxes and the file-name box under their window labels; with `withAddress`
// the address first, under its own label, for runs of several addresses or of standard input.
// Control characters show as U+FFFD, so that nothing a reply holds can move the cursor or break
// a line of the listing.
std::string plainResult(const InputAddress& address, const AddressResult& result, bool withAddress);

// {"address":…, then each result line's key and box ("unicom":…,"telecom":…,"backup":…),
// "file_name":…} and "message" when the boxes show one of the two messages.
std::string jsonResult(const InputAddress& address, const AddressResult& result);
// {"address":…,"error":…} for an address that was not analysed.
std::string jsonProblem(const InputAddress& address);

// The non-empty address boxes on one line separated by TABs, then "  out=NAME" when the file-name
// box holds a usable name; nothing when no address is left. An address holding a space, a control
// character, a line separator or a format character is left out: aria2 would read a leading
// blank as an option line and a line break as the start of another entry, and the others hide
// what the address is.
std::string aria2Result(const AddressResult& result);

// A JSON string literal for valid UTF-8 text. Controls (C1 too), line separators and format
// characters go as \uXXXX escapes, so that a terminal shows them inert.
std::string jsonString(std::string_view utf8);
// A Text as UTF-8 for the terminal, control characters shown as U+FFFD.
std::string consoleText(std::string_view text);
// The same for text that is UTF-8 already; ill-formed sequences show as U+FFFD too.
std::string printableUtf8(std::string_view utf8Text);

}  // namespace kelo::cli
