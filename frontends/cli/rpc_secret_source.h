// Where the RPC secret may be read on this system: the environment and a file. One
// implementation per platform (rpc_secret_source_posix.cpp, rpc_secret_source_windows.cpp).
#pragma once

#include <optional>
#include <string>

namespace kelo::cli {

// The value of the environment variable `name` as UTF-8; nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

struct FileLine {
  std::optional<std::string> line;  // the first line, without its line break or a byte-order mark
  std::string error;                // why there is none
};

// The first line of the file at `utf8Path`; a file is read only up to its first 64 KiB.
FileLine readFirstLine(const std::string& utf8Path);

// The first line of bytes read from the start of a file (shared by both implementations).
std::string firstLineOf(std::string bytes);

inline constexpr size_t kMaxSecretFileBytes = 64 * 1024;

}  // namespace kelo::cli
