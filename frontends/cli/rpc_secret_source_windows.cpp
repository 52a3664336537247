// The RPC secret's sources on Windows: the environment and a file's name read as wide text, so
// that a secret or a path in any language arrives whole whatever the ANSI code page.
#include <windows.h>

#include <memory>
#include <vector>

#include "frontends/cli/rpc_secret_source.h"

namespace kelo::cli {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

std::wstring wideFromUtf8(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  }
  return wide;
}

std::string utf8FromWide(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  }
  return text;
}

std::string errorText(DWORD error) {
  std::vector<wchar_t> buffer(512);
  const DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr);
  std::wstring text(buffer.data(), size);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) {
    text.pop_back();
  }
  return text.empty() ? "error " + std::to_string(error) : utf8FromWide(text);
}

}  // namespace

std::optional<std::string> environmentValue(const char* name) {
  const std::wstring wideName = wideFromUtf8(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (got == 0 || got >= size) return std::string();
  value.resize(got);
  return utf8FromWide(value);
}

FileLine readFirstLine(const std::string& utf8Path) {
  const HANDLE opened = CreateFileW(wideFromUtf8(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {std::nullopt, errorText(GetLastError())};
  const std::unique_ptr<void, HandleCloser> file(opened);
  std::string bytes(kMaxSecretFileBytes, '\0');
  DWORD got = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
    return {std::nullopt, errorText(GetLastError())};
  }
  bytes.resize(got);
  return {firstLineOf(std::move(bytes)), {}};
}

}  // namespace kelo::cli
