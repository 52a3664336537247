#include "app/shown_text.h"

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

}  // namespace kelo
