// The control skin's rectangles and colours.
#include "app/skin_shapes.h"

namespace kelo {
namespace {

// Fills the rings of an edit frame that lie inside its coloured or sunken ones.
constexpr Rgb kWhite{255, 255, 255};

// `own` marks a fill with its own RGB, while `system` leaves the RGB zeroed for the front end to
// ignore.
FillColour own(Rgb rgb) { return {SystemColour::None, rgb}; }
FillColour system(SystemColour colour) { return {colour, {}}; }

// Shrinks every side by `by`; for example, {0,0,10,10} by 1 gives {1,1,9,9}.
PixelRect inset(PixelRect r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Four one-pixel strips, with top and bottom spanning the full width and the sides the full
// height, so each corner pixel is filled twice in the same colour.
void frame(Fills& fills, PixelRect r, FillColour colour) {
  fills.push_back({{r.left, r.top, r.right, r.top + 1}, colour});
  fills.push_back({{r.left, r.bottom - 1, r.right, r.bottom}, colour});
  fills.push_back({{r.left, r.top, r.left + 1, r.bottom}, colour});
  fills.push_back({{r.right - 1, r.top, r.right, r.bottom}, colour});
}

// A frame with its four corner pixels left out, which reads as rounded at this size.
void roundedFrame(Fills& fills, PixelRect r, FillColour colour) {
  fills.push_back({{r.left + 1, r.top, r.right - 1, r.top + 1}, colour});
  fills.push_back({{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, colour});
  fills.push_back({{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour});
  fills.push_back({{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour});
}

// Top and left in one colour, bottom and right in another: one ring of a 3-D edge.
void edgeRing(Fills& fills, PixelRect r, FillColour topLeft, FillColour bottomRight) {
  // The top and left strips stop one pixel short of the right and bottom, and the later
  // bottom-right strips cover the full length, so the top-right and bottom-left corner pixels take
  // `bottomRight`.
  fills.push_back({{r.left, r.top, r.right - 1, r.top + 1}, topLeft});
  fills.push_back({{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft});
  fills.push_back({{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight});
  fills.push_back({{r.right - 1, r.top, r.right, r.bottom}, bottomRight});
}

// One fill per row, with row y mixed at step y of height-1; for example, height 20 gives rows 0 to
// 19 over 19 steps, and a height of zero or less pushes nothing.
void verticalGradient(Fills& fills, PixelRect r, Rgb top, Rgb bottom) {
  const int height = r.bottom - r.top;
  for (int y = 0; y < height; ++y) {
    fills.push_back({{r.left, r.top + y, r.right, r.top + y + 1},
                     own(mixColours(top, bottom, y, height - 1))});
  }
}

}  // namespace

Fills buttonPanelFills(PixelRect bounds, ButtonLook look, const SkinScheme* scheme) {
  // The face fills all of `bounds` first, and every later fill is drawn over it in order, so the
  // corners that `roundedFrame` leaves out show the face.
  Fills fills{{bounds, system(SystemColour::ButtonFace)}};
  if (scheme) {
    verticalGradient(fills, inset(bounds, 1), look.pressed ? scheme->pressedTop : scheme->buttonTop,
                     look.pressed ? scheme->pressedBottom : scheme->buttonBottom);
    roundedFrame(fills, bounds,
                 look.disabled ? system(SystemColour::DisabledText) : own(scheme->buttonBorder));
    // The hot ring sits just inside the border, and only on a button that is neither pressed nor
    // disabled.
    if (look.hot && !look.pressed && !look.disabled) {
      frame(fills, inset(bounds, 1), own(scheme->hotBorder));
    }
  } else if (look.pressed) {
    frame(fills, bounds, system(SystemColour::Shadow));
    frame(fills, inset(bounds, 1), system(SystemColour::Dark));
  } else {
    edgeRing(fills, bounds, system(SystemColour::Light), system(SystemColour::Shadow));
    edgeRing(fills, inset(bounds, 1), system(SystemColour::Midlight), system(SystemColour::Dark));
  }
  return fills;
}

PixelRect buttonCaptionRect(PixelRect bounds, ButtonLook look, DesignScale scale) {
  // Unscaled, bounds {0,0,75,23} when pressed give {4,3,73,22}, the whole rectangle moving one
  // step right and down.
  const int side = scale(3), edge = scale(2), shift = look.pressed ? scale(1) : 0;
  return {bounds.left + side + shift, bounds.top + edge + shift, bounds.right - side + shift,
          bounds.bottom - edge + shift};
}

PixelRect buttonFocusRect(PixelRect bounds, DesignScale scale) { return inset(bounds, scale(3)); }

GroupBoxShape groupBoxShape(PixelRect bounds, int lineHeight, int captionWidth, bool hasCaption,
                            DesignScale scale, const SkinScheme* scheme) {
  GroupBoxShape shape;
  shape.frame = bounds;
  // The frame line runs through the caption's middle; for example, a lineHeight of 16 puts it 8
  // pixels below `bounds.top`.
  shape.frame.top += lineHeight / 2;
  // Without a scheme, `frameFills` stays empty.
  if (scheme) roundedFrame(shape.frameFills, shape.frame, own(scheme->frame));
  shape.hasCaption = hasCaption;
  if (hasCaption) {
    const int indent = scale(9);
    // The gap starts two design pixels before the text, which begins at scale(9), and ends two
    // after it; for example, unscaled with captionWidth 40 it covers 7 to 51, around text at 9 to
    // 49.
    shape.captionGap = {{bounds.left + scale(7), bounds.top,
                         bounds.left + indent + captionWidth + scale(2), bounds.top + lineHeight},
                        system(SystemColour::ButtonFace)};
    shape.captionText = {bounds.left + indent, bounds.top, bounds.right - scale(8),
                         bounds.top + lineHeight};
  }
  return shape;
}

Fills etchedFrameFills(PixelRect r) {
  Fills fills;
  // A dark frame one pixel short at the right and bottom, then a light ring one pixel down and
  // right; `edgeRing` with one colour on both sides draws a full frame.
  frame(fills, {r.left, r.top, r.right - 1, r.bottom - 1}, system(SystemColour::Dark));
  edgeRing(fills, {r.left + 1, r.top + 1, r.right, r.bottom}, system(SystemColour::Light),
           system(SystemColour::Light));
  return fills;
}

Fills editFrameFills(PixelRect bounds, int thickness, int schemeRings, const SkinScheme* scheme,
                     bool systemEdge) {
  constexpr int kSunkenRings = 2;
  // Without a scheme, the two outer rings are the sunken edge's.
  const int coloured = scheme ? schemeRings : kSunkenRings;
  Fills fills;
  PixelRect ring = bounds;
  for (int i = 0; i < thickness; ++i, ring = inset(ring, 1)) {
    if (i >= coloured) {
      frame(fills, ring, own(kWhite));
    } else if (scheme) {
      frame(fills, ring, own(scheme->frame));
    } else if (!systemEdge) {
      edgeRing(fills, ring, system(i == 0 ? SystemColour::Dark : SystemColour::Shadow),
               system(i == 0 ? SystemColour::Light : SystemColour::Midlight));
    }
  }
  return fills;
}

}  // namespace kelo
