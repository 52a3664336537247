// From what 编辑框6 shows (a name in its escaped JSON form) to a name a download manager may save
// a file under.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace kelo::cli {

// Undoes the writer's escapes (\" \\ \/ \b \f \n \r \t \uXXXX) in the box's text. The bytes of a
// double-byte character are copied as they are, as the writer copied them, so a 0x5C in second
// place is no escape. An escape the writer never makes is kept as it stands.
Text decodeShownName(std::string_view shown);

// The decoded name as UTF-8, safe as the name of a file in a download folder on Linux and on
// Windows: path separators, characters Windows refuses in names (< > : " | ? *), format
// characters (bidirectional controls and other invisible ones) and line separators become '_',
// control characters are dropped, spaces at either end and dots at the end are trimmed, a
// Windows device name (CON, NUL.txt, com1, ...) gets a leading '_', and a name over 255 bytes is
// cut on a character boundary, keeping its extension. Nothing when no name is left or only "."
// or "..".
std::optional<std::string> safeFileName(std::string_view decodedName);

}  // namespace kelo::cli
