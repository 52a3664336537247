// The RPC secret's sources on POSIX systems: the environment's bytes and a file named by its
// UTF-8 path.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frontends/cli/rpc_secret_source.h"

namespace kelo::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

FileLine readFirstLine(const std::string& utf8Path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(utf8Path.c_str(), "rb"));
  if (!file) return {std::nullopt, std::strerror(errno)};
  std::string bytes(kMaxSecretFileBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  if (std::ferror(file.get())) return {std::nullopt, std::strerror(errno)};
  return {firstLineOf(std::move(bytes)), {}};
}

}  // namespace kelo::cli
