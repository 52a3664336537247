// The icon decoder: 32-bit pictures turned top-down with their channels kept, the mask taken when
// a picture has no alpha, every other kind of entry left out, and no read past the input's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/ico_image.h"
#include "unit/image/resource_fixtures.h"

namespace kelo {
namespace {

using Bytes = std::vector<std::uint8_t>;

void putU16(Bytes& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(Bytes& out, std::size_t at, std::uint32_t value) {
  putU16(out, at, value & 0xFFFF);
  putU16(out, at + 2, value >> 16);
}

// A bitmap as an icon stores it: the 40-byte header (height doubled for the mask), the colour
// rows bottom-up, then the mask rows as given.
Bytes bitmapOf(int width, int height, const Bytes& bgraTopDown, const Bytes& mask = {}) {
  Bytes out(40 + bgraTopDown.size() + mask.size());
  putU32(out, 0, 40);
  putU32(out, 4, static_cast<std::uint32_t>(width));
  putU32(out, 8, static_cast<std::uint32_t>(2 * height));
  putU16(out, 12, 1);
  putU16(out, 14, 32);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row; ++i) out[40 + row * (height - 1 - y) + i] = bgraTopDown[row * y + i];
  }
  for (std::size_t i = 0; i < mask.size(); ++i) out[40 + bgraTopDown.size() + i] = mask[i];
  return out;
}

struct Entry {
  int width;  // as the directory gives it: 256 is written 0
  int height;
  Bytes image;
};

Bytes icoOf(const std::vector<Entry>& entries) {
  Bytes out(6 + 16 * entries.size());
  putU16(out, 2, 1);
  putU16(out, 4, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    out[at] = static_cast<std::uint8_t>(entries[i].width);
    out[at + 1] = static_cast<std::uint8_t>(entries[i].height);
    putU16(out, at + 4, 1);
    putU16(out, at + 6, 32);
    putU32(out, at + 8, static_cast<std::uint32_t>(entries[i].image.size()));
    putU32(out, at + 12, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), entries[i].image.begin(), entries[i].image.end());
  }
  return out;
}

// Two rows of two pixels, each byte different, alpha included.
const Bytes kTwoByTwo{1, 2, 3, 255, 5, 6, 7, 128, 9, 10, 11, 0, 13, 14, 15, 64};

TEST(IcoDecode, PicturesComeTopDownInTheirOwnBytesAndOrder) {
  const Bytes twoByOne{20, 30, 40, 255, 50, 60, 70, 1};
  const std::vector<IcoPicture> pictures =
      decodeIcoPictures(icoOf({{2, 2, bitmapOf(2, 2, kTwoByTwo)}, {2, 1, bitmapOf(2, 1, twoByOne)}}));
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].width, 2);
  EXPECT_EQ(pictures[0].height, 2);
  EXPECT_EQ(pictures[0].bgra, kTwoByTwo);
  EXPECT_EQ(pictures[1].height, 1);
  EXPECT_EQ(pictures[1].bgra, twoByOne);
}

TEST(IcoDecode, APictureWithoutAlphaTakesItsMask) {
  // Three pixels a row: each mask row is one byte padded to four. Set bits are transparent.
  Bytes colours(3 * 2 * 4, 90);
  for (std::size_t i = 3; i < colours.size(); i += 4) colours[i] = 0;
  const Bytes mask{0b0100'0000, 0, 0, 0,    // bottom row: the middle pixel
                   0b1010'0000, 0, 0, 0};   // top row: the outer two
  std::vector<IcoPicture> pictures = decodeIcoPictures(icoOf({{3, 2, bitmapOf(3, 2, colours, mask)}}));
  ASSERT_EQ(pictures.size(), 1u);
  std::vector<int> alpha;
  for (std::size_t i = 3; i < pictures[0].bgra.size(); i += 4) alpha.push_back(pictures[0].bgra[i]);
  EXPECT_EQ(alpha, (std::vector<int>{0, 255, 0, 255, 0, 255}));
  EXPECT_EQ(pictures[0].bgra[0], 90);

  // Without mask rows the picture is opaque.
  pictures = decodeIcoPictures(icoOf({{3, 2, bitmapOf(3, 2, colours)}}));
  ASSERT_EQ(pictures.size(), 1u);
  for (std::size_t i = 3; i < pictures[0].bgra.size(); i += 4) EXPECT_EQ(pictures[0].bgra[i], 255);
}

TEST(IcoDecode, ASideOfZeroIs256Pixels) {
  const Bytes row(256 * 4, 7);
  const std::vector<IcoPicture> pictures = decodeIcoPictures(icoOf({{0, 1, bitmapOf(256, 1, row)}}));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 256);
  EXPECT_EQ(pictures[0].bgra, row);
}

TEST(IcoDecode, EntriesItCannotShowAreLeftOutAndTheRestKept) {
  const Bytes good = bitmapOf(2, 2, kTwoByTwo);
  auto changed = [&](std::size_t at, std::uint32_t value, bool wide) {
    Bytes image = good;
    wide ? putU32(image, at, value) : putU16(image, at, value);
    return image;
  };
  Bytes png = good;
  png[0] = 0x89;
  png[1] = 'P';
  png[2] = 'N';
  png[3] = 'G';
  const struct {
    std::string name;
    Entry entry;
  } cases[] = {
      {"8 bits a pixel", {2, 2, changed(14, 8, false)}},
      {"bit fields", {2, 2, changed(16, 3, true)}},
      {"a PNG", {2, 2, png}},
      {"header wider than the entry", {2, 2, changed(4, 3, true)}},
      {"header height not doubled", {2, 2, changed(8, 2, true)}},
      {"header longer than the entry", {2, 2, changed(0, 4096, true)}},
      {"header shorter than a bitmap's", {2, 2, changed(0, 12, true)}},
      {"colour rows cut short", {2, 2, Bytes(good.begin(), good.end() - 1)}},
      {"no bitmap header", {2, 2, Bytes(good.begin(), good.begin() + 39)}},
  };
  for (const auto& c : cases) {
    const std::vector<IcoPicture> pictures =
        decodeIcoPictures(icoOf({c.entry, {2, 2, good}}));
    ASSERT_EQ(pictures.size(), 1u) << c.name;
    EXPECT_EQ(pictures[0].bgra, kTwoByTwo) << c.name;
  }
}

TEST(IcoDecode, InputThatIsNoIconOrLiesAboutItsSizeGivesNoPicture) {
  const Bytes good = icoOf({{2, 2, bitmapOf(2, 2, kTwoByTwo)}});
  auto with = [&](std::size_t at, std::uint32_t value, bool wide) {
    Bytes file = good;
    wide ? putU32(file, at, value) : putU16(file, at, value);
    return file;
  };
  const struct {
    std::string name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"a cursor file", with(2, 2, false)},
      {"reserved word set", with(0, 1, false)},
      {"a directory longer than the file", with(4, 100, false)},
      {"offset past the end", with(6 + 12, static_cast<std::uint32_t>(good.size() + 1), true)},
      {"size past the end", with(6 + 8, static_cast<std::uint32_t>(good.size()), true)},
      {"offset and size wrapping around", with(6 + 8, 0xFFFFFFFF, true)},
  };
  for (const auto& c : cases) EXPECT_TRUE(decodeIcoPictures(c.file).empty()) << c.name;
  // Every cut of a real file decodes what lies whole before the cut, and reads nothing after it.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_TRUE(decodeIcoPictures(std::span(good).first(size)).empty()) << size;
  }
}

TEST(IcoDecode, TheProgramIconHasItsFourPictures) {
  const std::vector<IcoPicture> pictures = decodeIcoPictures(testing::kProgramIco);
  std::vector<int> sides;
  for (const IcoPicture& p : pictures) {
    EXPECT_EQ(p.width, p.height);
    EXPECT_EQ(p.bgra.size(), static_cast<std::size_t>(p.width) * p.height * 4);
    sides.push_back(p.width);
    // Transparent at the corner, opaque in the middle: alpha is the file's own.
    EXPECT_EQ(p.bgra[3], 0) << p.width;
    EXPECT_EQ(p.bgra[(static_cast<std::size_t>(p.width) * (p.height / 2) + p.width / 2) * 4 + 3], 255)
        << p.width;
  }
  EXPECT_EQ(sides, (std::vector<int>{48, 32, 24, 16}));
  for (std::size_t size = 0; size < testing::kProgramIco.size(); size += 7) {
    EXPECT_LE(decodeIcoPictures(testing::kProgramIco.first(size)).size(), 4u);
  }
}

}  // namespace
}  // namespace kelo
