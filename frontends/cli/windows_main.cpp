// The entry of the command-line program on Windows: wide arguments; on a console the wide console
// API both ways, so Chinese reads right whatever the console's code page; redirected streams are
// UTF-8 bytes with LF line ends.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"
#include "frontends/cli/cli_run.h"
#include "frontends/cli/console.h"
#include "frontends/cli/line_reader.h"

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
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    utf8::append(out, cp);
  }
  return out;
}

// A stream that is a console gets wide text; anything else the UTF-8 bytes.
class OutputStream {
 public:
  OutputStream(DWORD which, FILE* file)
      : handle_(GetStdHandle(which)), file_(file), console_(isConsole(handle_)) {
    if (!console_) _setmode(_fileno(file_), _O_BINARY);
  }
  bool console() const { return console_; }
  void write(std::string_view utf8Text) {
    if (!console_) {
      std::fwrite(utf8Text.data(), 1, utf8Text.size(), file_);
      return;
    }
    const std::wstring wide = wideFromUtf8(utf8Text);
    size_t done = 0;
    while (done < wide.size()) {
      // The console takes a limited amount per call on old systems.
      const DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
      DWORD written = 0;
      if (!WriteConsoleW(handle_, wide.data() + done, count, &written, nullptr) || written == 0) {
        return;
      }
      done += written;
    }
  }
  void flush() {
    if (!console_) std::fflush(file_);
  }

 private:
  HANDLE handle_;
  FILE* file_;
  bool console_;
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
      : out_(STD_OUTPUT_HANDLE, stdout),
        err_(STD_ERROR_HANDLE, stderr),
        lines_([this](char* buffer, size_t size) { return in_.read(buffer, size); }) {}

  void writeOut(std::string_view utf8Text) override { out_.write(utf8Text); }
  void flushOut() override { out_.flush(); }
  void writeErr(std::string_view utf8Text) override {
    err_.write(utf8Text);
    err_.flush();
  }
  bool errIsTerminal() override { return err_.console(); }
  std::optional<InputAddress> readAddress() override {
    std::optional<InputLine> line = lines_.next();
    if (!line) return std::nullopt;
    if (line->tooLong) return addressTooLong(line->bytes);
    return addressFromUtf8(line->bytes);
  }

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
  kelo::http::HttpClient http;
  return runCli(parseOptions(std::move(arguments)), console, http);
}
