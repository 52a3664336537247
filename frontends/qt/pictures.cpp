// The banner and the icon from their resources. Decoding them here rather than through Qt's image
// readers keeps Qt from looking for, and loading, its image-format plugins before the first
// window is shown.
#include "frontends/qt/pictures.h"

#include <QByteArray>
#include <QFile>
#include <QPixmap>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/gif_image.h"
#include "image/ico_image.h"

namespace kelo::qt {
namespace {

QByteArray resourceBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
  return std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<size_t>(bytes.size()));
}

// Blue, green, red, alpha bytes are one 0xAARRGGBB word on a little-endian machine, which is
// Format_ARGB32 there; building the pixel words keeps it right on any byte order.
QImage imageOf(int width, int height, const std::vector<std::uint8_t>& bgra) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* src = bgra.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, src += 4) line[x] = qRgba(src[2], src[1], src[0], src[3]);
  }
  return image;
}

QImage decodeBanner() {
  const QByteArray bytes = resourceBytes(QStringLiteral(":/kelo/banner.gif"));
  const std::optional<GifImage> gif = decodeGifFirstFrame(asBytes(bytes), false);
  if (!gif || gif->width <= 0 || gif->height <= 0) return {};
  return imageOf(gif->width, gif->height, gif->bgra);
}

}  // namespace

const QImage& bannerImage() {
  static const QImage image = decodeBanner();
  return image;
}

QIcon programIcon() {
  QIcon icon;
  const QByteArray bytes = resourceBytes(QStringLiteral(":/kelo/kelo.ico"));
  for (const IcoPicture& picture : decodeIcoPictures(asBytes(bytes))) {
    icon.addPixmap(QPixmap::fromImage(imageOf(picture.width, picture.height, picture.bgra)));
  }
  return icon;
}

}  // namespace kelo::qt
