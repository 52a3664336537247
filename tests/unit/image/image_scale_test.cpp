// Scaling decoded pictures: sizes, smooth blending, edges, averages, and requests refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "image/gif_image.h"
#include "image/image_scale.h"
#include "unit/image/gif_builder.h"
#include "unit/image/resource_fixtures.h"

namespace kelo {
namespace {

using testing::kBannerGif;
using testing::pixelAt;

// A grey picture, one row, its pixels the given levels (alpha opaque).
GifImage greyRow(const std::vector<std::uint8_t>& levels) {
  GifImage image;
  image.width = static_cast<int>(levels.size());
  image.height = 1;
  image.complete = true;
  for (std::uint8_t v : levels) image.bgra.insert(image.bgra.end(), {v, v, v, 255});
  return image;
}

std::vector<int> greyLevels(const GifImage& image) {
  std::vector<int> out;
  for (int x = 0; x < image.width; ++x) out.push_back(pixelAt(image, x, 0).b);
  return out;
}

TEST(ImageScale, EnlargingBlendsNeighboursAndKeepsTheEdgePixels) {
  // Two pixels to four: each target pixel mixes the two source pixels by its distance.
  EXPECT_EQ(greyLevels(scaledImage(greyRow({0, 255}), 4, 1)), (std::vector<int>{0, 64, 191, 255}));
  // One and a half times: the corners stay what they were.
  EXPECT_EQ(greyLevels(scaledImage(greyRow({10, 200}), 3, 1)), (std::vector<int>{10, 105, 200}));
}

TEST(ImageScale, ShrinkingAveragesWhatEachPixelCovers) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> levels;
    int width;
    int mean;  // of the pixels each target pixel covers
  };
  const Case cases[] = {
      // Fine stripes shrunk to half their count blend to grey instead of keeping every other one.
      {"by two", {0, 255, 0, 255, 0, 255, 0, 255}, 4, 128},
      // The two pixels nearest the centre are dark, four of the six bright.
      {"by six", {255, 255, 0, 0, 255, 255}, 1, 170},
  };
  for (const Case& c : cases) {
    for (int level : greyLevels(scaledImage(greyRow(c.levels), c.width, 1))) {
      EXPECT_NEAR(level, c.mean, 40) << c.what;
    }
  }
}

TEST(ImageScale, AUniformPictureStaysUniformAtAnySize) {
  GifImage flat;
  flat.width = 5;
  flat.height = 3;
  for (int i = 0; i < 15; ++i) flat.bgra.insert(flat.bgra.end(), {12, 34, 56, 255});
  for (auto [w, h] : {std::pair{7, 4}, {2, 1}, {15, 9}, {1, 1}, {5, 30}, {kMaxScaledSide, 1},
                      {1, kMaxScaledSide}}) {
    GifImage scaled = scaledImage(flat, w, h);
    ASSERT_EQ(scaled.width, w);
    ASSERT_EQ(scaled.height, h);
    ASSERT_EQ(scaled.bgra.size(), static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < scaled.bgra.size(); i += 4) {
      EXPECT_EQ((std::vector<int>{scaled.bgra[i], scaled.bgra[i + 1], scaled.bgra[i + 2], scaled.bgra[i + 3]}),
                (std::vector<int>{12, 34, 56, 255}));
    }
  }
}

TEST(ImageScale, TheBannerAt144DpiIsSmoothAndKeepsItsCorners) {
  std::optional<GifImage> banner = decodeGifFirstFrame(kBannerGif);
  ASSERT_TRUE(banner);
  EXPECT_EQ(scaledImage(*banner, banner->width, banner->height).bgra, banner->bgra);

  GifImage scaled = scaledImage(*banner, 435, 135);
  ASSERT_EQ(scaled.width, 435);
  ASSERT_EQ(scaled.height, 135);
  EXPECT_TRUE(scaled.complete);
  EXPECT_EQ(pixelAt(scaled, 0, 0), pixelAt(*banner, 0, 0));
  EXPECT_EQ(pixelAt(scaled, 434, 134), pixelAt(*banner, 289, 89));
  // Blending makes colours the 256-entry table does not have; doubling pixels would not.
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < scaled.bgra.size(); i += 4) {
    colours.insert(scaled.bgra[i] | scaled.bgra[i + 1] << 8 | scaled.bgra[i + 2] << 16);
  }
  EXPECT_GT(colours.size(), 256u);
}

TEST(ImageScale, RequestsThatCannotBeMetGiveAnEmptyPicture) {
  const GifImage row = greyRow({1, 2, 3});
  GifImage torn = row;
  torn.bgra.pop_back();  // fewer bytes than its size says
  struct Case {
    const GifImage& source;
    int width, height;
  };
  const GifImage empty;
  for (const Case& c : {Case{row, 0, 1}, Case{row, 3, 0}, Case{row, -3, 1}, Case{row, 1, -1},
                        Case{row, kMaxScaledSide + 1, 1}, Case{row, 1, kMaxScaledSide + 1},
                        Case{empty, 4, 4}, Case{torn, 6, 2}}) {
    GifImage scaled = scaledImage(c.source, c.width, c.height);
    EXPECT_EQ(scaled.width, 0) << c.width << " x " << c.height;
    EXPECT_EQ(scaled.height, 0);
    EXPECT_TRUE(scaled.bgra.empty());
  }
}

}  // namespace
}  // namespace kelo
