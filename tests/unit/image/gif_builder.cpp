// Assembles small GIF files for the decoder tests, with a straightforward LZW encoder.
#include "unit/image/gif_builder.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace kelo::testing {
namespace {

// Packs codes least significant bit first, as GIF streams store them. `bits_` holds `count_` bits
// that are not yet written. With width 3, put(4) then put(1) leaves bits 12 and count 6, and
// nothing is written yet. A following put(5) makes bits 332 and count 9, writes the byte 76, and
// keeps bits 1 and count 1. `count_` is below 8 before each put and widths go up to 12, so the
// 32-bit accumulator never holds more than 19 bits.
class BitWriter {
 public:
  void put(int code, int width) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // Writes the last partial byte with its unused high bits zero, then moves the buffer out, so the
  // writer should not be used again.
  Bytes finish() {
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    return std::move(out_);
  }

 private:
  Bytes out_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

// Little-endian, as GIF stores its 16-bit fields; only the low 16 bits of `value` are kept.
void putU16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The packed-field bits describing a colour table of `n` entries (flag and size field).
std::uint8_t tableBits(std::size_t n) {
  // An empty table clears the flag. Otherwise field f stands for 2 << f entries, so 4 entries give
  // field 1 and the byte 0x81, and 256 entries give 0x87.
  if (n == 0) return 0;
  for (int field = 0; field < 8; ++field) {
    if (std::size_t{2} << field == n) return static_cast<std::uint8_t>(0x80 | field);
  }
  throw std::invalid_argument("colour table size must be a power of two from 2 to 256");
}

// Three bytes per entry in r, g, b order, with no padding to the size written in the packed field.
void putTable(Bytes& out, const std::vector<Rgb>& table) {
  for (const Rgb& c : table) out.insert(out.end(), {c.r, c.g, c.b});
}

}  // namespace

// `table` maps a (prefix code, next index) pair to the code of that longer string. With
// minCodeSize 2, clear is 4, end is 5, the first free code is 6 and codes start 3 bits wide.
Bytes lzwEncode(std::span<const std::uint8_t> indices, int minCodeSize, bool clearWhenFull) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  int width = minCodeSize + 1;
  int next = end + 1;
  std::map<std::pair<int, int>, int> table;
  BitWriter out;
  out.put(clear, width);
  int prefix = -1;
  for (std::uint8_t index : indices) {
    // The first index only starts the current string.
    if (prefix < 0) {
      prefix = index;
      continue;
    }
    // While the string plus this index is already known, keep extending it rather than emitting.
    auto found = table.find({prefix, index});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    // Emits the longest known string, then records it plus `index` as a new code, up to the 12-bit
    // limit of 4096 codes.
    out.put(prefix, width);
    if (next < 4096) {
      table[{prefix, index}] = next++;
      // Width grows once the code just assigned equals 2^width. At width 3, assigning code 8 moves
      // to width 4.
      if (next - 1 == (1 << width) && width < 12) ++width;
    } else if (clearWhenFull) {
      out.put(clear, width);
      table.clear();
      next = end + 1;
      width = minCodeSize + 1;
    }
    prefix = index;
  }
  // Flushes the pending string. Empty input yields only a clear code and an end code.
  if (prefix >= 0) out.put(prefix, width);
  out.put(end, width);
  return out.finish();
}

// Adds no clear or end code; the caller lists every code itself.
Bytes packCodes(std::initializer_list<int> codes, int width) {
  BitWriter out;
  for (int code : codes) out.put(code, width);
  return out.finish();
}

// Each block is a length byte followed by that many bytes, so `blockSize` is taken to be from 1 to
// 255. 300 bytes at 255 give blocks of 255 and 45, then the 0 terminator.
Bytes subBlocks(std::span<const std::uint8_t> data, std::size_t blockSize) {
  Bytes out;
  for (std::size_t at = 0; at < data.size(); at += blockSize) {
    std::size_t n = std::min(blockSize, data.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
  return out;
}

FrameSpec frameOf(int width, int height, std::uint8_t minCodeSize,
                  std::vector<std::uint8_t> indices) {
  FrameSpec frame;
  frame.width = width;
  frame.height = height;
  frame.minCodeSize = minCodeSize;
  frame.indices = std::move(indices);
  return frame;
}

GifSpec pictureOf(int width, int height, std::vector<Rgb> globalColours, FrameSpec frame) {
  GifSpec picture;
  picture.width = width;
  picture.height = height;
  picture.globalColours = std::move(globalColours);
  picture.frames.push_back(std::move(frame));
  return picture;
}

// Writes the signature, the screen descriptor and the global table, then for each frame an
// optional Graphic Control Extension, an image descriptor, an optional local table, the code size
// and the LZW sub-blocks, and finally the trailer byte 0x3B.
Bytes buildGif(const GifSpec& picture) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  putU16(out, picture.width);
  putU16(out, picture.height);
  std::uint8_t table = tableBits(picture.globalColours.size());
  out.push_back(static_cast<std::uint8_t>(table | 0x70));  // 8 bits of colour resolution
  out.push_back(picture.background);
  // Pixel aspect ratio byte, left at 0.
  out.push_back(0);
  putTable(out, picture.globalColours);
  for (const FrameSpec& frame : picture.frames) {
    // Extension block size 4, with flag 0x01 marking the transparent index, zero delay, the index,
    // then the block terminator.
    if (frame.transparent) {
      out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, *frame.transparent, 0});
    }
    out.push_back(0x2C);
    putU16(out, frame.left);
    putU16(out, frame.top);
    putU16(out, frame.width);
    putU16(out, frame.height);
    // 0x40 is the interlace flag of the image descriptor's packed byte.
    out.push_back(static_cast<std::uint8_t>(tableBits(frame.localColours.size()) |
                                            (frame.interlaced ? 0x40 : 0)));
    putTable(out, frame.localColours);
    out.push_back(frame.minCodeSize);
    // Raw `lzwData` is written as given, while `minCodeSize` is still taken from the spec, so the
    // two can be made to disagree on purpose.
    Bytes lzw = frame.lzwData ? *frame.lzwData : lzwEncode(frame.indices, frame.minCodeSize);
    Bytes blocks = subBlocks(lzw, frame.blockSize);
    out.insert(out.end(), blocks.begin(), blocks.end());
  }
  out.push_back(0x3B);
  return out;
}

// Row-major, 4 bytes per pixel in b, g, r, a order; `at` throws for a position outside the buffer.
Bgra pixelAt(const GifImage& image, int x, int y) {
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                    static_cast<std::size_t>(x)) * 4;
  return {image.bgra.at(at), image.bgra.at(at + 1), image.bgra.at(at + 2), image.bgra.at(at + 3)};
}

// Reorders RGB into the decoder's BGRA layout with full alpha.
Bgra opaque(const Rgb& c) { return {c.b, c.g, c.r, 255}; }

// Lets GoogleTest failure messages print a pixel; channels are shown in rgba order though stored
// as bgra.
void PrintTo(const Bgra& p, std::ostream* os) {
  *os << "rgba(" << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ", " << int{p.a} << ")";
}

// Walks a well-formed file with no bounds checks. 13 is the 6-byte signature plus the 7-byte
// screen descriptor. A set table flag with size field s means 3 << (s + 1) bytes, so s = 1 gives
// 12 bytes. Each extension skips its 0x21 introducer and label, then sub-blocks up to the 0
// terminator. The 10-byte image descriptor has its packed byte last. For 4 global colours and no
// extension, the result is 13 + 12 + 10 = 35.
std::size_t firstFrameDataOffset(std::span<const std::uint8_t> gif) {
  auto tableSize = [](std::uint8_t packed) -> std::size_t {
    return (packed & 0x80) ? std::size_t{3} << ((packed & 7) + 1) : 0;
  };
  std::size_t at = 13 + tableSize(gif[10]);
  while (gif[at] == 0x21) {
    at += 2;
    while (gif[at] != 0) at += std::size_t{gif[at]} + 1;
    ++at;
  }
  return at + 10 + tableSize(gif[at + 9]);
}

}  // namespace kelo::testing
