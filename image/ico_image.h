// Decodes the pictures of a Windows icon file into 32-bit BGRA pixels, safely on any input: the
// Linux program shows the Windows program's icon without an image plugin of the toolkit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelo {

struct IcoPicture {
  int width = 0;   // 1 to 256
  int height = 0;
  // width * height * 4 bytes, blue, green, red, alpha; rows top-down, no padding.
  std::vector<std::uint8_t> bgra;
};

// The file's 32-bit uncompressed pictures, in the file's order. A picture whose alpha bytes are
// all 0 (written before icons carried alpha) takes its transparency from its mask instead.
// Entries stored otherwise (PNG, fewer bits a pixel, compressed) are left out, as is an entry
// whose header disagrees with its directory entry or whose bytes lie past the end of the file;
// input that is no icon file gives no picture.
std::vector<IcoPicture> decodeIcoPictures(std::span<const std::uint8_t> file);

}  // namespace kelo
