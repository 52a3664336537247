// What a box shows of a text written into it. A box holds the first 32,767 UTF-16 units of a
// text and no more: laying out one line of tens of millions of characters holds the window for
// seconds and takes gigabytes, for a text no real reply comes near (a download address or a file
// name is a few hundred characters). The front ends keep the whole text beside the box, so that
// reading the box, the copy buttons and copying a selection that runs to the box's end give
// all of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace kelo {

constexpr std::size_t kMostShownUnits = 32767;

// The UTF-16 a box shows for `text` (GBK/GB18030 bytes): all of it, or its first
// kMostShownUnits units, one fewer where the last would be half of a surrogate pair. Only the
// bytes needed are converted.
std::u16string shownUtf16(std::string_view text);

// True when a box given `text` shows less than all of it.
bool isShownCut(std::string_view text);

// A copy from a box that was given `whole` and shows `shownUnits` UTF-16 units of it, with the
// units [first, last) selected: when the selection is not empty and runs to the end of a text the
// box shows cut, the text to copy is the selection and the rest of the whole text (the exact
// bytes of `whole` when the selection starts at 0). Nothing for any other copy, which is the
// box's own.
std::optional<Text> copyPastTheCut(std::string_view whole, std::size_t first, std::size_t last,
                                   std::size_t shownUnits);

}  // namespace kelo
