// The control skin's colour schemes and drawing.
#include "frontends/win32/skin.h"

#include <algorithm>

#include "app/skin_scheme.h"
#include "app/skin_shapes.h"
#include "frontends/win32/dpi.h"
#include "frontends/win32/dpi_layout.h"
#include "frontends/win32/win_handles.h"

namespace kelo::win32::skin {
namespace {

// The scheme number in use, written only by setScheme, so it is 0 or a number that skinScheme
// accepted; isOn and currentScheme both read it on every draw.
int g_scheme = 0;  // 0: off. The skin is one setting for the whole user-interface thread.

COLORREF toColorref(Rgb c) { return RGB(c.red, c.green, c.blue); }

RECT toRect(PixelRect r) { return {r.left, r.top, r.right, r.bottom}; }
PixelRect toPixelRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// System colours are read from the system at each draw, so they follow a change of the user's
// colours; only SystemColour::None uses the stored RGB value.
COLORREF colourOf(FillColour colour) {
  switch (colour.system) {
    case SystemColour::None: return toColorref(colour.rgb);
    case SystemColour::ButtonFace: return GetSysColor(COLOR_BTNFACE);
    case SystemColour::DisabledText: return GetSysColor(COLOR_GRAYTEXT);
    case SystemColour::Light: return GetSysColor(COLOR_3DHILIGHT);
    case SystemColour::Midlight: return GetSysColor(COLOR_3DLIGHT);
    case SystemColour::Dark: return GetSysColor(COLOR_3DSHADOW);
    case SystemColour::Shadow: return GetSysColor(COLOR_3DDKSHADOW);
  }
  // Reached only for a value outside the enumeration, which then falls back to the stored RGB
  // value.
  return toColorref(colour.rgb);
}

// ExtTextOutW with ETO_OPAQUE and no characters paints the rectangle in the DC's background
// colour, so no brush is created or deleted; the DC keeps that background colour afterwards.
void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void fill(HDC dc, const Fill& f) { fillSolid(dc, toRect(f.rect), colourOf(f.colour)); }

void fillAll(HDC dc, const Fills& fills) {
  for (const Fill& f : fills) fill(dc, f);
}

DesignScale scaleAt(UINT dpi) { return {&atDpi, dpi}; }

const SkinScheme* currentScheme() { return skinScheme(g_scheme); }

// The font stays selected only for this scope, because SelectInDc puts the old one back; a null
// font means DEFAULT_GUI_FONT.
void drawCaption(HDC dc, RECT r, std::wstring_view caption, HFONT font, COLORREF colour,
                 bool disabled) {
  SelectInDc selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : colour);
  // The caption may wrap: measure it first, then centre the block vertically.
  RECT measure = r;
  // DT_NOPREFIX draws an ampersand as itself instead of as a mnemonic underline.
  const UINT flags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  // DT_CALCRECT draws nothing and only returns the wrapped height, working on a copy so that r
  // keeps its size for the real draw.
  int height = DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &measure,
                         flags | DT_CALCRECT);
  // For example, a 40-pixel-tall rectangle and 16 pixels of text move the top down by 12; text
  // taller than the rectangle is never moved above its top.
  r.top += std::max(0L, static_cast<LONG>((r.bottom - r.top - height) / 2));
  DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &r, flags);
}

}  // namespace

// An unknown number turns the skin off rather than keeping the old scheme, so g_scheme never holds
// a number that skinScheme rejects.
void setScheme(int scheme) { g_scheme = skinScheme(scheme) ? scheme : 0; }

bool isOn() { return g_scheme != 0; }

void drawButton(const DRAWITEMSTRUCT& item, std::wstring_view caption, HFONT font, bool hot,
                UINT dpi) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;

  const ButtonLook look{.pressed = pressed, .hot = hot, .disabled = disabled};
  // When the skin is on, the scheme's fills paint the whole panel; when it is off, the system
  // draws its classic push-button frame.
  if (isOn()) {
    fillAll(dc, buttonPanelFills(toPixelRect(r), look, currentScheme()));
  } else {
    UINT state = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
  }

  // The insets are design pixels; the frame lines stay one pixel thin, as the system's do.
  drawCaption(dc, toRect(buttonCaptionRect(toPixelRect(r), look, scaleAt(dpi))), caption, font,
              GetSysColor(COLOR_BTNTEXT), disabled);

  // ODS_NOFOCUSRECT is set while keyboard cues are hidden, so the dotted rectangle appears only
  // when the focus indicator should show.
  if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
    const RECT focus = toRect(buttonFocusRect(toPixelRect(r), scaleAt(dpi)));
    DrawFocusRect(dc, &focus);
  }
}

void drawGroupBox(HDC dc, const RECT& bounds, std::wstring_view caption, HFONT font,
                  Rgb captionColour, UINT dpi) {
  SelectInDc selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  // The caption font is selected before measuring, so the line height and width passed to
  // groupBoxShape match the text that is drawn.
  GetTextMetricsW(dc, &tm);
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &extent);

  const GroupBoxShape shape =
      groupBoxShape(toPixelRect(bounds), tm.tmHeight, extent.cx, !caption.empty(), scaleAt(dpi),
                    currentScheme());
  if (isOn()) {
    fillAll(dc, shape.frameFills);
  } else {
    RECT frame = toRect(shape.frame);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  }

  if (shape.hasCaption) {
    // The gap is filled after the frame, so it covers the frame line where the caption sits.
    fill(dc, shape.captionGap);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, toColorref(captionColour));
    RECT text = toRect(shape.captionText);
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void drawEditFrame(HWND edit, UINT dpi) {
  // Off, the system's sunken edge stays; above 96 DPI the frame is wider than that edge and the
  // rest of it is filled with the box's white.
  RECT r{};
  GetWindowRect(edit, &r);
  // GetWindowDC coordinates start at the window's own top-left corner, so the screen rectangle is
  // moved to the origin.
  OffsetRect(&r, -r.left, -r.top);
  const Fills fills = editFrameFills(toPixelRect(r), editFrameAt(dpi), atDpi(1, dpi), currentScheme(),
                                     /*systemEdge=*/true);
  // When there is nothing to paint, no window DC is taken.
  if (fills.empty()) return;
  WindowDc wdc(edit);
  if (!wdc.dc()) return;
  fillAll(wdc.dc(), fills);
}

}  // namespace kelo::win32::skin
