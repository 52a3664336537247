// The About window's banner: the GIF resource, decoded once, drawn opaque at its natural size
// scaled to the screen's DPI.
#include "frontends/win32/pictures.h"

#include <optional>
#include <span>

#include "frontends/win32/dpi.h"
#include "image/gif_image.h"
#include "image/image_scale.h"

namespace kelo::win32 {
namespace {

std::span<const std::uint8_t> bannerResource() {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, L"BANNER_GIF", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return {};
  HGLOBAL loaded = LoadResource(module, info);  // resources live as long as the module
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, info)};
}

const std::optional<GifImage>& banner() {
  // A one-frame picture is shown opaque: its transparent entry keeps its own colour.
  static const std::optional<GifImage> image = decodeGifFirstFrame(bannerResource(), false);
  return image;
}

// The banner at a DPI, scaled once for the last DPI asked for (a window is at one DPI at a time).
const GifImage* bannerAt(UINT dpi) {
  const std::optional<GifImage>& image = banner();
  if (!image || image->width <= 0 || image->height <= 0) return nullptr;
  if (dpi == kDesignDpi) return &*image;
  static UINT scaledDpi = 0;
  static GifImage scaled;
  if (scaledDpi != dpi) {
    scaled = scaledImage(*image, atDpi(image->width, dpi), atDpi(image->height, dpi));
    scaledDpi = dpi;
  }
  return scaled.width > 0 ? &scaled : nullptr;
}

}  // namespace

void drawBanner(HDC dc, int x, int y, UINT dpi) {
  const GifImage* image = bannerAt(dpi);
  if (!image) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image->width;
  info.bmiHeader.biHeight = -image->height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(image->width), static_cast<DWORD>(image->height),
                    0, 0, 0, static_cast<UINT>(image->height), image->bgra.data(), &info,
                    DIB_RGB_COLORS);
}

}  // namespace kelo::win32
