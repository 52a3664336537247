// The control skin's pixels: push buttons, group boxes and edit-box frames as the rectangles to
// fill and the colour of each, in the order to fill them, and where their captions go. Both front
// ends fill what these give, so that they draw the same pixels; a platform's own drawing (the
// system's 3-D edges, text, the focus rectangle) goes into the places given.
#pragma once

#include <vector>

#include "app/design.h"
#include "app/skin_scheme.h"

namespace kelo {

// Pixels from left and top, up to (not including) right and bottom.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A colour of the desktop's, which each front end looks up, or a colour of its own.
enum class SystemColour {
  None,          // the fill's own colour
  ButtonFace,
  DisabledText,  // a disabled button's caption
  Light,         // the four colours of a 3-D edge, lightest first
  Midlight,
  Dark,
  Shadow,
};

struct FillColour {
  SystemColour system = SystemColour::None;
  Rgb rgb{};  // when system is None
  friend bool operator==(const FillColour&, const FillColour&) = default;
};

struct Fill {
  PixelRect rect;
  FillColour colour;
  friend bool operator==(const Fill&, const Fill&) = default;
};
using Fills = std::vector<Fill>;

// Design pixels to a window's pixels: the front end's scaling at the window's DPI, or none.
struct DesignScale {
  int (*atDpi)(int designPixels, unsigned dpi) = nullptr;
  unsigned dpi = 96;
  int operator()(int designPixels) const { return atDpi ? atDpi(designPixels, dpi) : designPixels; }
};

struct ButtonLook {
  bool pressed = false;
  bool hot = false;  // the pointer is over it
  bool disabled = false;
};

// A push button's face and border: with a scheme, the button face, the scheme's gradient, a
// rounded border and, hot, the hot ring inside it; without one, the button face and a raised
// (or, pressed, sunken) 3-D edge.
Fills buttonPanelFills(PixelRect bounds, ButtonLook look, const SkinScheme* scheme);

// Where a push button's caption is centred (shifted while pressed) and where its focus rectangle
// goes.
PixelRect buttonCaptionRect(PixelRect bounds, ButtonLook look, DesignScale scale);
PixelRect buttonFocusRect(PixelRect bounds, DesignScale scale);

// A group box whose caption is `captionWidth` pixels wide in a font `lineHeight` pixels high.
struct GroupBoxShape {
  PixelRect frame;        // through the middle of the caption's line
  Fills frameFills;       // the frame with a scheme; without one the platform's etched edge
  bool hasCaption = false;
  Fill captionGap;        // the frame left out behind the caption, in the button face
  PixelRect captionText;  // left and top aligned, one line
};
GroupBoxShape groupBoxShape(PixelRect bounds, int lineHeight, int captionWidth, bool hasCaption,
                            DesignScale scale, const SkinScheme* scheme);

// An etched edge (a shadow ring with a light ring one pixel inside), for a platform that draws
// none of its own.
Fills etchedFrameFills(PixelRect frame);

// An edit box's frame, `thickness` rings from the outside in: with a scheme, its outer
// `schemeRings` in the scheme's frame colour; without one, the two rings of a sunken edge, or
// nothing there where `systemEdge` says the platform draws that edge itself; the rest white.
Fills editFrameFills(PixelRect bounds, int thickness, int schemeRings, const SkinScheme* scheme,
                     bool systemEdge);

}  // namespace kelo
