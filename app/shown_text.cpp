#include "app/shown_text.h"

#include <algorithm>

#include "encoding/gb18030.h"

namespace kelo {
namespace {

// A character takes at most four bytes, so this many leading bytes hold at least
// kMostShownUnits + 1 whole characters, and with them at least kMostShownUnits + 1 units: the
// character a cut through the bytes may spoil lies past the units shown.
constexpr std::size_t kBytesEnough = 4 * (kMostShownUnits + 2);

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Every unit a box may show, and at least one more when there are more.
std::u16string leadingUnits(std::string_view text) {
  return utf16FromGb18030(text.substr(0, kBytesEnough));
}

}  // namespace

std::u16string shownUtf16(std::string_view text) {
  std::u16string units = leadingUnits(text);
  if (units.size() > kMostShownUnits) {
    std::size_t keep = kMostShownUnits;
    if (isHighSurrogate(units[keep - 1])) --keep;
    units.resize(keep);
  }
  return units;
}

bool isShownCut(std::string_view text) {
  // Fewer bytes than units cannot be: a text this short always fits.
  if (text.size() <= kMostShownUnits) return false;
  return leadingUnits(text).size() > kMostShownUnits;
}

std::optional<Text> copyPastTheCut(std::string_view whole, std::size_t first, std::size_t last,
                                   std::size_t shownUnits) {
  if (first >= last || last != shownUnits || !isShownCut(whole)) return std::nullopt;
  if (first == 0) return Text(whole);
  // The shown units are the first units of the whole text's, so the selection's start counts
  // into both alike.
  const std::u16string units = utf16FromGb18030(whole);
  return gb18030FromUtf16(std::u16string_view(units).substr(std::min(first, units.size())));
}

}  // namespace kelo
