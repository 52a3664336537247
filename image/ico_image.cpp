// Decodes the uncompressed 32-bit pictures of an icon file: the directory, each picture's bitmap
// header, its colour rows and its mask, all stored bottom-up.
#include "image/ico_image.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace kelo {
namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kBitmapHeaderBytes = 40;  // BITMAPINFOHEADER

std::uint32_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (std::uint32_t{bytes[at + 1]} << 8);
}

std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return readU16(bytes, at) | (readU16(bytes, at + 2) << 16);
}

// One picture from its bytes, or nothing when they are not a 32-bit bitmap of the entry's size.
std::optional<IcoPicture> decodePicture(std::span<const std::uint8_t> image, int width,
                                        int height) {
  if (image.size() < kBitmapHeaderBytes) return std::nullopt;
  const std::uint32_t headerBytes = readU32(image, 0);
  // The bitmap's height counts the colour rows and the mask rows together.
  const bool sameSize = readU32(image, 4) == static_cast<std::uint32_t>(width) &&
                        readU32(image, 8) == static_cast<std::uint32_t>(2 * height);
  const bool plainColour = readU16(image, 14) == 32 && readU32(image, 16) == 0;  // BI_RGB
  if (headerBytes < kBitmapHeaderBytes || headerBytes > image.size() || !sameSize || !plainColour) {
    return std::nullopt;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const std::size_t colourBytes = rowBytes * static_cast<std::size_t>(height);
  const std::span<const std::uint8_t> rows = image.subspan(headerBytes);
  if (rows.size() < colourBytes) return std::nullopt;

  IcoPicture picture{width, height, std::vector<std::uint8_t>(colourBytes)};
  for (int y = 0; y < height; ++y) {
    const auto from = rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height - 1 - y));
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
              picture.bgra.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
  }

  bool anyAlpha = false;
  for (std::size_t i = 3; i < colourBytes && !anyAlpha; i += 4) anyAlpha = picture.bgra[i] != 0;
  if (!anyAlpha) {
    // Mask rows: one bit a pixel, set where the picture is transparent, each row padded to
    // whole 32-bit words. A picture without them is opaque.
    const std::size_t maskRowBytes = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::span<const std::uint8_t> mask = rows.subspan(colourBytes);
    const bool hasMask = mask.size() >= maskRowBytes * static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t bit = maskRowBytes * static_cast<std::size_t>(height - 1 - y) * 8 +
                                static_cast<std::size_t>(x);
        const bool transparent = hasMask && (mask[bit / 8] & (0x80 >> (bit % 8))) != 0;
        picture.bgra[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = transparent ? 0 : 255;
      }
    }
  }
  return picture;
}

}  // namespace

std::vector<IcoPicture> decodeIcoPictures(std::span<const std::uint8_t> file) {
  std::vector<IcoPicture> pictures;
  if (file.size() < kDirectoryBytes || readU16(file, 0) != 0 || readU16(file, 2) != 1) {
    return pictures;
  }
  const std::size_t count = readU16(file, 4);
  if (file.size() < kDirectoryBytes + count * kEntryBytes) return pictures;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kDirectoryBytes + i * kEntryBytes;
    // A side of 0 is 256 pixels.
    const int width = file[entry] == 0 ? 256 : file[entry];
    const int height = file[entry + 1] == 0 ? 256 : file[entry + 1];
    const std::size_t size = readU32(file, entry + 8);
    const std::size_t offset = readU32(file, entry + 12);
    if (offset > file.size() || size > file.size() - offset) continue;
    if (std::optional<IcoPicture> picture = decodePicture(file.subspan(offset, size), width, height)) {
      pictures.push_back(std::move(*picture));
    }
  }
  return pictures;
}

}  // namespace kelo
