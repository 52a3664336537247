// The control skin's drawing: the rectangles of app/skin_shapes.h filled, not pens, so that every
// pixel lands where the Windows program puts it.
#include "frontends/qt/skin.h"

#include <QPainter>

#include "app/skin_scheme.h"
#include "app/skin_shapes.h"

namespace kelo::qt::skin {
namespace {

// The scheme number for the whole user-interface thread, where 0 means the skin is off. setScheme
// stores only numbers that skinScheme accepts, and 0 for anything else.
int g_scheme = 0;  // 0: off

QColor toQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }

// A PixelRect's right and bottom edges lie just past the rectangle, so width is right minus left:
// {10, 20, 30, 25} becomes QRect(10, 20, 20, 5).
QRect toQRect(PixelRect r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// This uses left() + width() rather than QRect::right(), which is one pixel less, so converting
// there and back gives the same rectangle.
PixelRect toPixelRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// System colours are read from the palette the caller passes, so they follow the widget's Qt
// palette; only SystemColour::None uses the fill's own RGB.
QColor colourOf(FillColour colour, const QPalette& palette) {
  switch (colour.system) {
    case SystemColour::None: return toQColor(colour.rgb);
    case SystemColour::ButtonFace: return palette.color(QPalette::Button);
    case SystemColour::DisabledText: return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case SystemColour::Light: return palette.color(QPalette::Light);
    case SystemColour::Midlight: return palette.color(QPalette::Midlight);
    case SystemColour::Dark: return palette.color(QPalette::Dark);
    case SystemColour::Shadow: return palette.color(QPalette::Shadow);
  }
  // This is reached only for a value outside the listed cases, and it falls back to the fill's
  // RGB.
  return toQColor(colour.rgb);
}

// Each shape is a filled rectangle, never a pen stroke, so every pixel lands exactly where the
// shape code puts it.
void fill(QPainter& p, const Fill& f, const QPalette& palette) {
  p.fillRect(toQRect(f.rect), colourOf(f.colour, palette));
}

// Fills are painted in order, so a later rectangle covers an earlier one where they overlap.
void fillAll(QPainter& p, const Fills& fills, const QPalette& palette) {
  for (const Fill& f : fills) fill(p, f, palette);
}

const SkinScheme* currentScheme() { return skinScheme(g_scheme); }

}  // namespace

// An unknown number such as 7 turns the skin off rather than keeping the previous scheme.
void setScheme(int scheme) { g_scheme = skinScheme(scheme) ? scheme : 0; }

int scheme() { return g_scheme; }

bool isOn() { return g_scheme != 0; }

void drawButtonPanel(QPainter& p, const QRect& r, const QPalette& palette, ButtonLook look) {
  fillAll(p, buttonPanelFills(toPixelRect(r), look, currentScheme()), palette);
}

void drawButtonCaption(QPainter& p, const QRect& bounds, const QString& caption,
                       const QPalette& palette, ButtonLook look) {
  // The shared shape code derives the caption's rectangle from the bounds and the look, including
  // the shift when the button is pressed.
  const QRect text = toQRect(buttonCaptionRect(toPixelRect(bounds), look, DesignScale{}));
  // A disabled button takes its caption colour from the palette's Disabled group; any other button
  // uses the Active group.
  p.setPen(palette.color(look.disabled ? QPalette::Disabled : QPalette::Active,
                         QPalette::ButtonText));
  p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

void drawFocusRect(QPainter& p, const QRect& bounds) {
  // Every other pixel, as the system's focus rectangle.
  const QRect r = toQRect(buttonFocusRect(toPixelRect(bounds), DesignScale{}));
  // The rectangle is always black, whatever the palette.
  const QColor colour = Qt::black;
  // QRect's right() and bottom() are inclusive, so the loop uses <=; stepping by 2 from left 3 to
  // right 8 fills x = 3, 5, 7.
  for (int x = r.left(); x <= r.right(); x += 2) {
    p.fillRect(QRect(x, r.top(), 1, 1), colour);
    p.fillRect(QRect(x, r.bottom(), 1, 1), colour);
  }
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    p.fillRect(QRect(r.left(), y, 1, 1), colour);
    p.fillRect(QRect(r.right(), y, 1, 1), colour);
  }
}

void drawGroupBox(QPainter& p, const QRect& bounds, const QString& caption, const QFont& font,
                  const QColor& captionColour, const QPalette& palette) {
  const QColor face = palette.color(QPalette::Button);
  // The whole box is filled with the button face first, so its inside and the area behind the
  // caption show that colour.
  p.fillRect(bounds, face);
  p.setFont(font);
  const QFontMetrics metrics(font);
  // The font's line height lets groupBoxShape run the frame through the middle of the caption's
  // line.
  const int lineHeight = metrics.height();

  const GroupBoxShape shape =
      groupBoxShape(toPixelRect(bounds), lineHeight, metrics.horizontalAdvance(caption),
                    !caption.isEmpty(), DesignScale{}, currentScheme());
  // With the skin on, the scheme's frame fills are drawn; with it off, an etched frame is built
  // from the shape's frame rectangle.
  fillAll(p, isOn() ? shape.frameFills : etchedFrameFills(shape.frame), palette);

  if (shape.hasCaption) {
    // The gap is painted after the frame, so it covers the frame line where the caption text will
    // sit.
    fill(p, shape.captionGap, palette);
    p.setPen(captionColour);
    p.drawText(toQRect(shape.captionText), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               caption);
  }
}

void drawEditFrame(QPainter& p, const QRect& r, const QPalette& palette) {
  // This uses the same current scheme as the buttons and group boxes, so edit frames change
  // together with them.
  fillAll(p, editFrameFills(toPixelRect(r), kEditFrameWidth, 1, currentScheme(), false), palette);
}

}  // namespace kelo::qt::skin
