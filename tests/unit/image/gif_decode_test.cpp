// Decoding sound GIF pictures: the committed banner, interlacing, colour tables, placement, LZW.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "image/gif_image.h"
#include "unit/image/gif_builder.h"
#include "unit/image/resource_fixtures.h"

namespace kelo {
namespace {

using testing::Bgra;
using testing::buildGif;
using testing::FrameSpec;
using testing::frameOf;
using testing::GifSpec;
using testing::kBannerGif;
using testing::opaque;
using testing::pictureOf;
using testing::pixelAt;
using testing::Rgb;

// Colours far apart from each other, so a swapped or wrong table entry shows up as a mismatch.
const Rgb kRed{200, 0, 0};
const Rgb kGreen{0, 180, 0};
const Rgb kBlue{0, 0, 220};
const Rgb kWhite{255, 255, 255};

// A palette whose entry i is easy to tell apart from every other.
std::vector<Rgb> distinctPalette(std::size_t n) {
  // Entry i is (i, 255 - i, i * 7 mod 256), so entry 3 is (3, 252, 21). The red channel alone
  // tells entries apart for up to 256 entries.
  std::vector<Rgb> palette;
  for (std::size_t i = 0; i < n; ++i) {
    palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 7)});
  }
  return palette;
}

// Loose thresholds, so shaded or antialiased blues and greens in the banner still count.
bool isBlue(Bgra p) { return p.b > 120 && p.b > p.r + 80 && p.b > p.g + 60; }
bool isGreen(Bgra p) { return p.g > p.r + 60 && p.g > p.b + 60; }

// Decoded without honouring transparency, so every pixel must be opaque.
TEST(GifBanner, DecodesWholeAndOpaqueWithTheCardTheTextAndTheEye) {
  auto banner = decodeGifFirstFrame(kBannerGif);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->width, 290);
  EXPECT_EQ(banner->height, 90);
  EXPECT_TRUE(banner->complete);
  ASSERT_EQ(banner->bgra.size(), 290u * 90u * 4u);
  // Starts at 3 and steps by 4 to visit the alpha byte of each BGRA pixel.
  for (std::size_t at = 3; at < banner->bgra.size(); at += 4) ASSERT_EQ(banner->bgra[at], 255);

  // The corners outside the rounded card are the transparent entry, shown in its own colour.
  EXPECT_EQ(pixelAt(*banner, 0, 0), (Bgra{240, 240, 240, 255}));
  EXPECT_EQ(pixelAt(*banner, 289, 89), (Bgra{240, 240, 240, 255}));
  // These coordinates are fixed points in the committed banner; they must be picked again if that
  // picture changes.
  Bgra top = pixelAt(*banner, 145, 2);
  EXPECT_GE(std::min({top.r, top.g, top.b}), 240) << "white at the top of the card";
  Bgra bottom = pixelAt(*banner, 145, 86);
  EXPECT_GT(bottom.b, bottom.r + 30) << "light blue at the bottom of the card";
  EXPECT_TRUE(isBlue(pixelAt(*banner, 93, 35))) << "the K of the title";
  EXPECT_TRUE(isBlue(pixelAt(*banner, 97, 65))) << "the 1 of the version";
  EXPECT_TRUE(isGreen(pixelAt(*banner, 54, 44))) << "the iris";
  Bgra pupil = pixelAt(*banner, 46, 44);
  EXPECT_LT(std::max({pupil.r, pupil.g, pupil.b}), 60) << "the pupil";
  EXPECT_TRUE(isBlue(pixelAt(*banner, 45, 70))) << "the ring below the eyeball";
}

// The second argument `true` honours the transparent entry, turning such pixels fully clear.
TEST(GifBanner, HonouringTransparencyClearsOnlyTheCornersOutsideTheCard) {
  auto shown = decodeGifFirstFrame(kBannerGif);
  auto played = decodeGifFirstFrame(kBannerGif, true);
  ASSERT_TRUE(shown && played);
  int clear = 0;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 290; ++x) {
      Bgra p = pixelAt(*played, x, y);
      if (p.a == 0) {
        ++clear;
        // Clear pixels may only lie in the 12 x 12 squares at the four corners.
        bool inCorner = (x < 12 || x >= 278) && (y < 12 || y >= 78);
        EXPECT_TRUE(inCorner) << x << "," << y;
      } else {
        // Honouring transparency must leave every non-clear pixel exactly as the plain decode
        // shows it.
        ASSERT_EQ(p, pixelAt(*shown, x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_EQ(pixelAt(*played, 0, 0).a, 0);
}

// Interlaced frames store rows pass by pass: every 8th from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1.
struct InterlaceCase {
  // For each screen row y, which stored row lands there. For height 5 the stored order is 0, 4, 2,
  // 1, 3, so screen row 1 takes stored row 3 and screen row 3 takes stored row 4.
  int height;
  std::vector<int> storedRowOfScreenRow;
};

class GifInterlace : public ::testing::TestWithParam<InterlaceCase> {};

TEST_P(GifInterlace, RowsLandWherePassOrderPutsThem) {
  const InterlaceCase& c = GetParam();
  auto palette = distinctPalette(16);
  // Code size 4 covers the 16 palette entries; all heights used stay below 16.
  FrameSpec frame = frameOf(3, c.height, 4, {});
  frame.interlaced = true;
  for (int stored = 0; stored < c.height; ++stored) {
    // Each stored row is filled with its own number as the index, so the colour found on screen
    // tells which stored row landed there.
    for (int x = 0; x < 3; ++x) frame.indices.push_back(static_cast<std::uint8_t>(stored));
  }
  auto image = decodeGifFirstFrame(buildGif(pictureOf(3, c.height, palette, frame)));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->complete);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(pixelAt(*image, x, y), opaque(palette[c.storedRowOfScreenRow[y]])) << "row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, GifInterlace,
    ::testing::Values(InterlaceCase{1, {0}}, InterlaceCase{2, {0, 1}}, InterlaceCase{3, {0, 2, 1}},
                      InterlaceCase{5, {0, 3, 2, 4, 1}},
                      // stored order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9
                      InterlaceCase{10, {0, 5, 3, 6, 2, 7, 4, 8, 1, 9}}),
    [](const ::testing::TestParamInfo<InterlaceCase>& info) {
      // Names each instance after its height, for example Height10.
      return "Height" + std::to_string(info.param.height);
    });

TEST(GifDecode, LocalColourTableReplacesTheGlobalOneForItsFrame) {
  // Index 1 is blue and index 0 is green in the local table. The red and white global entries must
  // not appear.
  FrameSpec frame = frameOf(2, 1, 2, {1, 0});
  frame.localColours = {kGreen, kBlue};
  auto image = decodeGifFirstFrame(buildGif(pictureOf(2, 1, {kRed, kWhite}, frame)));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 0, 0), opaque(kBlue));
  EXPECT_EQ(pixelAt(*image, 1, 0), opaque(kGreen));
}

TEST(GifDecode, FrameSmallerThanTheScreenSitsOnTheBackground) {
  // 6 x 4 screen, background entry 2; a 2 x 2 frame at (3, 1).
  GifSpec picture = pictureOf(6, 4, {kRed, kGreen, kBlue, kWhite}, frameOf(2, 2, 2, {0, 1, 1, 0}));
  // Background entry 2 is blue. A plain decode fills the uncovered screen with it, while the
  // honouring decode leaves it clear as (0, 0, 0, 0).
  picture.background = 2;
  picture.frames[0].left = 3;
  picture.frames[0].top = 1;
  auto shown = decodeGifFirstFrame(buildGif(picture));
  auto played = decodeGifFirstFrame(buildGif(picture), true);
  ASSERT_TRUE(shown && played);
  EXPECT_TRUE(shown->complete);
  EXPECT_EQ(pixelAt(*shown, 3, 1), opaque(kRed));
  EXPECT_EQ(pixelAt(*shown, 4, 1), opaque(kGreen));
  EXPECT_EQ(pixelAt(*shown, 3, 2), opaque(kGreen));
  EXPECT_EQ(pixelAt(*shown, 4, 2), opaque(kRed));
  // Points just left of, right of, above and below the frame, plus two far corners.
  for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {2, 1}, {5, 1}, {3, 0}, {3, 3}}) {
    EXPECT_EQ(pixelAt(*shown, x, y), opaque(kBlue)) << x << "," << y;
    EXPECT_EQ(pixelAt(*played, x, y), (Bgra{0, 0, 0, 0})) << x << "," << y;
  }
  EXPECT_EQ(pixelAt(*played, 4, 1), opaque(kGreen));
}

TEST(GifDecode, FrameReachingPastTheScreenIsClipped) {
  // A 4 x 3 frame at (4, 2) on a 6 x 4 screen: only its top-left 2 x 2 is visible.
  std::vector<std::uint8_t> indices{0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1};
  // Only columns 4 and 5 of rows 2 and 3 are on screen. The row-major indices put 0 (red) and 1
  // (green) on frame row 0, and 1 (green) and 2 (blue) on frame row 1.
  GifSpec picture = pictureOf(6, 4, {kRed, kGreen, kBlue, kWhite}, frameOf(4, 3, 2, indices));
  picture.background = 3;
  picture.frames[0].left = 4;
  picture.frames[0].top = 2;
  auto image = decodeGifFirstFrame(buildGif(picture));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->complete);
  EXPECT_EQ(pixelAt(*image, 4, 2), opaque(kRed));
  EXPECT_EQ(pixelAt(*image, 5, 2), opaque(kGreen));
  EXPECT_EQ(pixelAt(*image, 4, 3), opaque(kGreen));
  EXPECT_EQ(pixelAt(*image, 5, 3), opaque(kBlue));
  // Left of the frame, so it shows background entry 3, white. The clipped frame still counts as
  // complete.
  EXPECT_EQ(pixelAt(*image, 3, 3), opaque(kWhite));
}

TEST(GifDecode, TransparentEntryIsOpaqueInItsOwnColourUnlessHonoured) {
  GifSpec picture = pictureOf(3, 1, {kRed, kGreen, kBlue, kWhite}, frameOf(3, 1, 2, {0, 1, 2}));
  // Index 1 (green) is the transparent entry.
  picture.frames[0].transparent = 1;
  auto shown = decodeGifFirstFrame(buildGif(picture));
  auto played = decodeGifFirstFrame(buildGif(picture), true);
  ASSERT_TRUE(shown && played);
  EXPECT_EQ(pixelAt(*shown, 1, 0), opaque(kGreen));
  EXPECT_EQ(pixelAt(*played, 1, 0).a, 0);
  EXPECT_EQ(pixelAt(*played, 0, 0), opaque(kRed));
  EXPECT_EQ(pixelAt(*played, 2, 0), opaque(kBlue));
}

TEST(GifDecode, IndicesWithoutAColourAreOpaqueBlack) {
  // Two colours but codes of 2 bits, so index 3 names no entry; no table at all, likewise.
  auto twoColours =
      decodeGifFirstFrame(buildGif(pictureOf(2, 1, {kRed, kGreen}, frameOf(2, 1, 2, {3, 1}))));
  ASSERT_TRUE(twoColours);
  EXPECT_EQ(pixelAt(*twoColours, 0, 0), (Bgra{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*twoColours, 1, 0), opaque(kGreen));

  // Neither a global nor a local table: every index lacks a colour.
  auto noTable = decodeGifFirstFrame(buildGif(pictureOf(1, 1, {}, frameOf(1, 1, 2, {1}))));
  ASSERT_TRUE(noTable);
  EXPECT_EQ(pixelAt(*noTable, 0, 0), (Bgra{0, 0, 0, 255}));
}

TEST(GifDecode, StreamWithoutALeadingClearCodeStillDecodes) {
  // 3-bit codes: literal 1, literal 2, end (5).
  FrameSpec frame = frameOf(2, 1, 2, {});
  // Code size 2 makes codes 3 bits wide, with clear 4 and end 5. No clear code comes first.
  frame.lzwData = testing::packCodes({1, 2, 5}, 3);
  auto image = decodeGifFirstFrame(buildGif(pictureOf(2, 1, {kRed, kGreen, kBlue, kWhite}, frame)));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->complete);
  EXPECT_EQ(pixelAt(*image, 0, 0), opaque(kGreen));
  EXPECT_EQ(pixelAt(*image, 1, 0), opaque(kBlue));
}

// Long streams reach every code width up to 12 bits, strings that repeat their own code
// (long runs of one colour), a full table, and codes split across sub-blocks.
struct StreamCase {
  std::string name;
  int width;
  int height;
  int colours;        // power of two
  double runChance;   // chance that a pixel repeats the one before it
  bool clearWhenFull;
  std::size_t blockSize;
};

class GifLongStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(GifLongStream, DecodesEveryPixel) {
  const StreamCase& c = GetParam();
  // A fixed seed, so each run encodes and checks the same pixels.
  std::mt19937 random(12345);
  std::vector<std::uint8_t> indices;
  std::uniform_int_distribution<int> colour(0, c.colours - 1);
  std::bernoulli_distribution repeat(c.runChance);
  for (int i = 0; i < c.width * c.height; ++i) {
    // With probability `runChance` repeats the previous index, building the long runs that make
    // LZW reuse its newest code.
    indices.push_back(i > 0 && repeat(random) ? indices.back()
                                              : static_cast<std::uint8_t>(colour(random)));
  }
  // Starts at 2 and grows until 2^size covers the palette: 2 colours stay at 2, 16 give 4 and 256
  // give 8.
  int minCodeSize = 2;
  while ((1 << minCodeSize) < c.colours) ++minCodeSize;
  auto palette = distinctPalette(static_cast<std::size_t>(c.colours));
  FrameSpec frame = frameOf(c.width, c.height, static_cast<std::uint8_t>(minCodeSize), {});
  // Encoded here rather than by buildGif, so that `clearWhenFull` reaches the encoder.
  frame.lzwData = testing::lzwEncode(indices, minCodeSize, c.clearWhenFull);
  // Sub-blocks of 1 or 7 bytes split codes across block boundaries.
  frame.blockSize = c.blockSize;
  auto image = decodeGifFirstFrame(buildGif(pictureOf(c.width, c.height, palette, frame)));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->complete);
  for (int i = 0; i < c.width * c.height; ++i) {
    // Pixel i sits at column i % width and row i / width.
    ASSERT_EQ(pixelAt(*image, i % c.width, i / c.width), opaque(palette[indices[i]]))
        << "pixel " << i;
  }
}

// OneColour makes the longest runs; the noise cases fill the table fastest; the FullWithoutClear
// cases keep decoding at 12 bits with a full table.
INSTANTIATE_TEST_SUITE_P(
    Streams, GifLongStream,
    ::testing::Values(StreamCase{"OneColour", 300, 200, 2, 1.0, true, 255},
                      StreamCase{"TwoColoursNoise", 300, 200, 2, 0.0, true, 255},
                      StreamCase{"FullPaletteNoise", 200, 200, 256, 0.0, true, 255},
                      StreamCase{"TableKeptFullWithoutClear", 200, 200, 256, 0.0, false, 255},
                      StreamCase{"RunsKeptFullWithoutClear", 400, 300, 16, 0.9, false, 255},
                      StreamCase{"OneByteSubBlocks", 120, 50, 16, 0.5, true, 1},
                      StreamCase{"SevenByteSubBlocks", 120, 50, 64, 0.3, true, 7}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// The largest side allowed for the screen and for a frame, each tried on its own with the other
// side 1.
TEST(GifDecode, ScreenAndFrameOfTheLargestAllowedSideDecode) {
  struct Case {
    const char* what;
    int width, height;            // the screen's
    int frameWidth, frameHeight;  // at the corner, every pixel green; the screen red around it
  };
  const Case cases[] = {
      {"screen width", kMaxGifSide, 1, 1, 1},
      {"screen and frame height", 1, kMaxGifSide, 1, kMaxGifSide},
      {"frame width", kMaxGifSide, 1, kMaxGifSide, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Index 1 is green everywhere in the frame; background entry 0 is red.
    const std::vector<std::uint8_t> green(
        static_cast<std::size_t>(c.frameWidth) * static_cast<std::size_t>(c.frameHeight), 1);
    auto image = decodeGifFirstFrame(buildGif(pictureOf(
        c.width, c.height, {kRed, kGreen}, frameOf(c.frameWidth, c.frameHeight, 2, green))));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(pixelAt(*image, 0, 0), opaque(kGreen));
    // The far corner is green only when the frame covers the whole screen, and otherwise shows the
    // red background.
    const bool lastInFrame = c.frameWidth == c.width && c.frameHeight == c.height;
    EXPECT_EQ(pixelAt(*image, c.width - 1, c.height - 1), opaque(lastInFrame ? kGreen : kRed));
  }
}

}  // namespace
}  // namespace kelo
