// Standard input split into lines: LF ends a line, a CR before it is dropped, a UTF-8 byte-order
// mark at the very start is skipped, and a last line without LF still counts.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kelo::cli {

// A line holds at most this many bytes; the rest of a longer one is read and thrown away, so
// that a stream without line breaks cannot take all memory.
inline constexpr size_t kMaxLineBytes = size_t{1} << 20;

struct InputLine {
  std::string bytes;     // without the line break; the first kMaxLineBytes when cut
  bool tooLong = false;  // the line went on past kMaxLineBytes
};

class LineReader {
 public:
  // Fills the buffer with up to `size` bytes; 0 at the end of input or on an error.
  using ReadChunk = std::function<size_t(char* buffer, size_t size)>;

  explicit LineReader(ReadChunk read) : read_(std::move(read)) {}

  // The next line, or nothing once the input has ended.
  std::optional<InputLine> next();

 private:
  bool fill();

  ReadChunk read_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool started_ = false;
};

}  // namespace kelo::cli
