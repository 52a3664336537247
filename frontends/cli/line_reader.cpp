// Lines of standard input, read in chunks, each capped in size.
#include "frontends/cli/line_reader.h"

#include <string_view>

namespace kelo::cli {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool LineReader::fill() {
  if (ended_) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  const size_t had = buffer_.size();
  buffer_.resize(had + kChunkBytes);
  const size_t got = read_(buffer_.data() + had, kChunkBytes);
  buffer_.resize(had + got);
  if (got == 0) ended_ = true;
  return got != 0;
}

std::optional<InputLine> LineReader::next() {
  if (!started_) {
    started_ = true;
    while (buffer_.size() < kByteOrderMark.size() && fill()) {
    }
    if (std::string_view(buffer_).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      pos_ = kByteOrderMark.size();
    }
  }
  InputLine line;
  for (;;) {
    const size_t end = buffer_.find('\n', pos_);
    const size_t stop = end == std::string::npos ? buffer_.size() : end;
    const size_t room = kMaxLineBytes - line.bytes.size();
    if (stop - pos_ > room) line.tooLong = true;
    line.bytes.append(buffer_, pos_, std::min(stop - pos_, room));
    pos_ = stop;
    if (end != std::string::npos) {
      ++pos_;
      break;
    }
    if (!fill()) {
      // The end of input: a last line without a line break, or nothing left at all.
      if (line.bytes.empty() && !line.tooLong) return std::nullopt;
      break;
    }
  }
  if (!line.tooLong && !line.bytes.empty() && line.bytes.back() == '\r') line.bytes.pop_back();
  return line;
}

}  // namespace kelo::cli
