// The tables of characters kelo-cli never writes as they are.
#include "frontends/cli/unsafe_characters.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kelo::cli {
namespace {

// Every range of general category Cf in Unicode 15.1, in order.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kFormatRanges{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

}  // namespace

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool isFormatCharacter(char32_t cp) {
  const auto after = std::upper_bound(
      kFormatRanges.begin(), kFormatRanges.end(), cp,
      [](char32_t value, const std::pair<char32_t, char32_t>& range) { return value < range.first; });
  return after != kFormatRanges.begin() && cp <= std::prev(after)->second;
}

bool isLineSeparator(char32_t cp) { return cp == 0x2028 || cp == 0x2029; }

}  // namespace kelo::cli
