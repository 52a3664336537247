// The entry of the command-line program on Windows: wide arguments; on a console the wide console
// API both ways, so Chinese reads right whatever the console's code page; redirected streams are
// UTF-8 bytes with LF line ends.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"
#include "frontends/cli/cli_run.h"
#include "frontends/cli/console.h"
#include "frontends/cli/line_reader.h"
#include "frontends/cli/program_bounds.h"

namespace kelo::cli {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

std::wstring wideFromUtf8(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const utf8::Decoded decoded = utf8::next(text, pos);
    char32_t cp = decoded.codePoint == utf8::kInvalid ? 0xFFFD : decoded.codePoint;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(cp));
    }
    pos += decoded.length;
  }
  return wide;
}

// UTF-16 from the console to UTF-8 for the line reader; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide) {
  return lossyUtf8(std::u16string(wide.begin(), wide.end()));
}

// Why a write failed, in the words the POSIX program uses for the same failures.
std::string writeFailure(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return "Broken pipe";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_INVALID_HANDLE:
      return "Bad file descriptor";
    default:
      return "Windows error " + std::to_string(error);
  }
}

// A stream that is a console gets wide text; anything else the UTF-8 bytes. Both are written at
// once, unbuffered, so that a write that fails is known at the address that made it.
class OutputStream {
 public:
  explicit OutputStream(DWORD which) : handle_(GetStdHandle(which)), console_(isConsole(handle_)) {
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
      failure_ = ERROR_INVALID_HANDLE;
    } else if (GetFileType(handle_) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
      failure_ = GetLastError();  // a handle that no longer stands for anything
    }
  }
  bool console() const { return console_; }
  void write(std::string_view utf8Text) {
    if (failure_ != ERROR_SUCCESS) return;
    if (!console_) {
      writeAll(utf8Text.data(), utf8Text.size(), 1, [this](const void* data, DWORD count,
                                                           DWORD* written) {
        return WriteFile(handle_, data, count, written, nullptr);
      });
      return;
    }
    const std::wstring wide = wideFromUtf8(utf8Text);
    writeAll(wide.data(), wide.size(), sizeof(wchar_t),
             [this](const void* data, DWORD count, DWORD* written) {
               return WriteConsoleW(handle_, data, count, written, nullptr);
             });
  }
  // Why the first write failed; nothing while every write worked.
  std::optional<std::string> failure() const {
    if (failure_ == ERROR_SUCCESS) return std::nullopt;
    return writeFailure(failure_);
  }

 private:
  // Hands `count` units over in pieces; the console takes a limited amount per call on old
  // systems.
  template <typename WriteCall>
  void writeAll(const void* data, size_t count, size_t unit, WriteCall call) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(count - done, 8192));
      DWORD written = 0;
      if (!call(bytes + done * unit, piece, &written)) {
        failure_ = GetLastError();
        if (failure_ == ERROR_SUCCESS) failure_ = ERROR_WRITE_FAULT;
        return;
      }
      if (written == 0) {
        failure_ = ERROR_WRITE_FAULT;
        return;
      }
      done += written;
    }
  }

  HANDLE handle_;
  bool console_;
  DWORD failure_ = ERROR_SUCCESS;
};

// Standard input as UTF-8 bytes: read wide from a console (Ctrl+Z ends it), as bytes otherwise.
class InputStream {
 public:
  InputStream() : handle_(GetStdHandle(STD_INPUT_HANDLE)), console_(isConsole(handle_)) {}
  size_t read(char* buffer, size_t size) {
    if (!console_) {
      // ReadFile gives what a pipe has now instead of waiting for a whole buffer.
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
      if (!ReadFile(handle_, buffer, want, &got, nullptr)) return 0;
      return got;
    }
    while (pending_.empty() && !ended_) {
      wchar_t wide[4096];
      DWORD got = 0;
      if (!ReadConsoleW(handle_, wide, 4096, &got, nullptr) || got == 0) {
        ended_ = true;
        break;
      }
      std::wstring_view chunk(wide, got);
      const size_t stop = chunk.find(L'\x1A');
      if (stop != std::wstring_view::npos) {
        chunk = chunk.substr(0, stop);
        ended_ = true;
      }
      pending_ = utf8FromWide(chunk);
    }
    const size_t count = std::min(size, pending_.size());
    pending_.copy(buffer, count);
    pending_.erase(0, count);
    return count;
  }

 private:
  HANDLE handle_;
  bool console_;
  bool ended_ = false;
  std::string pending_;
};

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : out_(STD_OUTPUT_HANDLE),
        err_(STD_ERROR_HANDLE),
        lines_([this](char* buffer, size_t size) { return in_.read(buffer, size); }) {}

  void writeOut(std::string_view utf8Text) override { out_.write(utf8Text); }
  std::optional<std::string> flushOut() override { return out_.failure(); }
  void writeErr(std::string_view utf8Text) override { err_.write(utf8Text); }
  bool errIsTerminal() override { return err_.console(); }
  std::optional<InputAddress> readAddress() override { return addressFromLine(lines_.next()); }

 private:
  OutputStream out_;
  OutputStream err_;
  InputStream in_;
  LineReader lines_;
};

}  // namespace
}  // namespace kelo::cli

int wmain(int argc, wchar_t** argv) {
  using namespace kelo::cli;
  std::vector<InputAddress> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(addressFromUtf16(reinterpret_cast<const char16_t*>(argv[i])));
  }
  WindowsConsole console;
  kelo::http::HttpClient http(programRequestBounds());
  return runCli(parseOptions(std::move(arguments)), console, http);
}
