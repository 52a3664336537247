// Controls' places and fonts at a DPI.
#include "frontends/win32/dpi_layout.h"

#include <map>

#include "frontends/win32/dpi.h"
#include "frontends/win32/text.h"

namespace kelo::win32 {

RECT controlRectAt(const ControlDesign& c, UINT dpi) {
  // Each number of the design scaled on its own, as the window's outer size is.
  const int x = atDpi(c.x, dpi), y = atDpi(c.y, dpi);
  return {x, y, x + atDpi(c.width, dpi), y + atDpi(c.height, dpi)};
}

SIZE windowSizeAt(const WindowDesign& window, UINT dpi) {
  return {atDpi(window.width, dpi), atDpi(window.height, dpi)};
}

UniqueFont designFontAt(const FontSpec& design, UINT dpi) {
  // A negative height asks for the character height, not the cell height.
  return UniqueFont(CreateFontW(-atDpi(design.height, dpi), 0, 0, 0, design.weight, design.italic,
                                design.underline, design.strikeOut, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, toWide(design.face).c_str()));
}

int editFrameAt(UINT dpi) { return atDpi(2, dpi); }

void layOutAtDpi(LiveWindow& window, UINT dpi) {
  // The edit boxes read the new DPI when their frames are measured again below.
  window.dpi = dpi;
  UniqueFont gui = guiFontAt(dpi);
  HFONT guiHandle = gui ? gui.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  std::map<ControlId, UniqueFont> fonts;
  for (const ControlDesign& c : window.design->controls) {
    auto it = window.controls.find(c.id);
    if (it == window.controls.end()) continue;
    HFONT font = guiHandle;
    if (c.font) {
      if (UniqueFont own = designFontAt(*c.font, dpi)) {
        font = own.get();
        fonts[c.id] = std::move(own);
      }
    }
    SendMessageW(it->second, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const RECT r = controlRectAt(c, dpi);
    SetWindowPos(it->second, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // The old fonts go only now that no control uses them any more.
  window.fonts.swap(fonts);
  window.guiFont = std::move(gui);
  RedrawWindow(window.hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace kelo::win32
