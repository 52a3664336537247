// The skin's rectangles, painted into a grid of letters: which pixel gets which colour, last
// fill winning, as both front ends fill them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/skin_shapes.h"

namespace kelo {
namespace {

const SkinScheme& blue() { return *skinScheme(1); }

// F button face, D disabled text, L light, M midlight, K dark, S shadow; of the blue scheme's
// own colours: f frame, b button border, h hot border, w white, g any other (a gradient line);
// . nothing filled.
char letterOf(FillColour colour) {
  switch (colour.system) {
    case SystemColour::ButtonFace: return 'F';
    case SystemColour::DisabledText: return 'D';
    case SystemColour::Light: return 'L';
    case SystemColour::Midlight: return 'M';
    case SystemColour::Dark: return 'K';
    case SystemColour::Shadow: return 'S';
    case SystemColour::None: break;
  }
  if (colour.rgb == blue().frame) return 'f';
  if (colour.rgb == blue().buttonBorder) return 'b';
  if (colour.rgb == blue().hotBorder) return 'h';
  if (colour.rgb == Rgb{255, 255, 255}) return 'w';
  return 'g';
}

std::vector<std::string> paint(const Fills& fills, int width, int height) {
  std::vector<std::string> grid(height, std::string(width, '.'));
  for (const Fill& fill : fills) {
    for (int y = fill.rect.top; y < fill.rect.bottom; ++y) {
      for (int x = fill.rect.left; x < fill.rect.right; ++x) {
        if (x >= 0 && y >= 0 && x < width && y < height) grid[y][x] = letterOf(fill.colour);
      }
    }
  }
  return grid;
}

using Grid = std::vector<std::string>;

// As the Windows program scales: to the nearest pixel, halves away from zero.
int scaled(int designPixels, unsigned dpi) {
  return (designPixels * static_cast<int>(dpi) + 48) / 96;
}

TEST(SkinShapes, ButtonPanels) {
  const PixelRect bounds{0, 0, 6, 5};
  // Rounded: the corners keep the face.
  EXPECT_EQ(paint(buttonPanelFills(bounds, {.hot = true}, &blue()), 6, 5),
            (Grid{"FbbbbF", "bhhhhb", "bhgghb", "bhhhhb", "FbbbbF"}));
  // Pressed or disabled: no hot ring; disabled: the border in the disabled colour. (The blue
  // gradient starts white.)
  EXPECT_EQ(paint(buttonPanelFills(bounds, {.pressed = true, .hot = true}, &blue()), 6, 5),
            (Grid{"FbbbbF", "bggggb", "bggggb", "bggggb", "FbbbbF"}));
  EXPECT_EQ(paint(buttonPanelFills(bounds, {.hot = true, .disabled = true}, &blue()), 6, 5),
            (Grid{"FDDDDF", "DwwwwD", "DggggD", "DggggD", "FDDDDF"}));
  // Without a scheme: raised, and sunken while pressed.
  EXPECT_EQ(paint(buttonPanelFills(bounds, {}, nullptr), 6, 5),
            (Grid{"LLLLLS", "LMMMKS", "LMFFKS", "LKKKKS", "SSSSSS"}));
  EXPECT_EQ(paint(buttonPanelFills(bounds, {.pressed = true}, nullptr), 6, 5),
            (Grid{"SSSSSS", "SKKKKS", "SKFFKS", "SKKKKS", "SSSSSS"}));
}

TEST(SkinShapes, TheGradientRunsFromTheTopColourToTheBottomOneLineByLine) {
  const SkinScheme& s = blue();
  const Fills fills = buttonPanelFills({10, 20, 90, 50}, {}, &s);
  // The face, then one line per pixel of the inside, then the border's four sides.
  ASSERT_EQ(fills.size(), 1u + 28u + 4u);
  EXPECT_EQ(fills[1].rect, (PixelRect{11, 21, 89, 22}));
  EXPECT_EQ(fills[1].colour.rgb, s.buttonTop);
  EXPECT_EQ(fills[28].rect, (PixelRect{11, 48, 89, 49}));
  EXPECT_EQ(fills[28].colour.rgb, s.buttonBottom);
  const Fills pressed = buttonPanelFills({10, 20, 90, 50}, {.pressed = true}, &s);
  EXPECT_EQ(pressed[1].colour.rgb, s.pressedTop);
  EXPECT_EQ(pressed[28].colour.rgb, s.pressedBottom);
}

TEST(SkinShapes, ButtonCaptionAndFocusInsetsAreDesignPixels) {
  const PixelRect bounds{100, 50, 180, 80};
  EXPECT_EQ(buttonCaptionRect(bounds, {}, {}), (PixelRect{103, 52, 177, 78}));
  EXPECT_EQ(buttonCaptionRect(bounds, {.pressed = true}, {}), (PixelRect{104, 53, 178, 79}));
  EXPECT_EQ(buttonFocusRect(bounds, {}), (PixelRect{103, 53, 177, 77}));
  const DesignScale at144{&scaled, 144};  // 3, 2 and 1 become 5, 3 and 2
  EXPECT_EQ(buttonCaptionRect(bounds, {.pressed = true}, at144), (PixelRect{107, 55, 177, 79}));
  EXPECT_EQ(buttonFocusRect(bounds, at144), (PixelRect{105, 55, 175, 75}));
}

TEST(SkinShapes, GroupBoxFrameThroughTheCaptionLineAndTheCaptionsPlace) {
  const PixelRect bounds{16, 8, 516, 64};
  GroupBoxShape shape = groupBoxShape(bounds, 13, 80, true, {}, &blue());
  EXPECT_EQ(shape.frame, (PixelRect{16, 14, 516, 64}));
  EXPECT_EQ(shape.frameFills.size(), 4u);
  EXPECT_EQ(shape.captionGap.rect, (PixelRect{23, 8, 107, 21}));
  EXPECT_EQ(shape.captionGap.colour.system, SystemColour::ButtonFace);
  EXPECT_EQ(shape.captionText, (PixelRect{25, 8, 508, 21}));

  shape = groupBoxShape(bounds, 20, 120, true, {&scaled, 144}, &blue());
  EXPECT_EQ(shape.frame.top, 18);
  EXPECT_EQ(shape.captionGap.rect, (PixelRect{27, 8, 30 + 120 + 3, 28}));  // 7, 9, 2 at 144
  EXPECT_EQ(shape.captionText, (PixelRect{30, 8, 504, 28}));             // 8 at 144: 12

  shape = groupBoxShape(bounds, 13, 0, false, {}, nullptr);
  EXPECT_FALSE(shape.hasCaption);
  EXPECT_TRUE(shape.frameFills.empty());  // the platform's etched edge
  EXPECT_EQ(paint(etchedFrameFills({0, 0, 6, 5}), 6, 5),
            (Grid{"KKKKK.", "KLLLLL", "KL..KL", "KLKKKL", ".LLLLL"}));
}

TEST(SkinShapes, EditFrames) {
  // With the scheme: its rings, then white to the thickness.
  EXPECT_EQ(paint(editFrameFills({0, 0, 8, 7}, 3, 2, &blue(), true), 8, 7),
            (Grid{"ffffffff", "ffffffff", "ffwwwwff", "ffw..wff", "ffwwwwff", "ffffffff",
                  "ffffffff"}));
  EXPECT_EQ(paint(editFrameFills({0, 0, 6, 5}, 2, 1, &blue(), false), 6, 5),
            (Grid{"ffffff", "fwwwwf", "fw..wf", "fwwwwf", "ffffff"}));
  // Without: a sunken edge drawn here, or left to the platform with only the white beyond it.
  EXPECT_EQ(paint(editFrameFills({0, 0, 6, 5}, 2, 1, nullptr, false), 6, 5),
            (Grid{"KKKKKL", "KSSSML", "KS..ML", "KMMMML", "LLLLLL"}));
  EXPECT_TRUE(editFrameFills({0, 0, 6, 5}, 2, 1, nullptr, true).empty());
  EXPECT_EQ(paint(editFrameFills({0, 0, 8, 7}, 3, 2, nullptr, true), 8, 7),
            (Grid{"........", "........", "..wwww..", "..w..w..", "..wwww..", "........",
                  "........"}));
}

}  // namespace
}  // namespace kelo
