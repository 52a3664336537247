// What the reader needs while it reads and drops afterwards, kept from one read to the next.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "json/repeated_keys.h"
#include "json/value.h"

namespace kelo::json_detail {

// A code point's GB18030 bytes, cached in front of the codec.
struct CachedCode {
  char32_t codePoint;  // 0: empty (codes below 0x80 never reach the codec)
  std::uint8_t size;
  char bytes[4];
};

struct ReaderScratch {
  // Elements and members of the arrays and objects still open, innermost last.
  std::vector<Value> values;
  std::vector<Member> members;
  RepeatedKeys repeatedKeys;
  std::string codecOutput;
  static constexpr unsigned kCachedCodeBits = 8;
  static constexpr std::size_t kCachedCodes = std::size_t{1} << kCachedCodeBits;
  std::unique_ptr<CachedCode[]> codes;  // made at the first \u escape
};

// Scratch left by an earlier read (emptied, its capacity kept), or a new one. A large object's
// member list and key table are then not mapped and faulted in afresh for every document.
std::unique_ptr<ReaderScratch> takeReaderScratch();

// Keeps one scratch for the next read, unless it has grown beyond a few megabytes.
void keepReaderScratch(std::unique_ptr<ReaderScratch> scratch) noexcept;

}  // namespace kelo::json_detail
