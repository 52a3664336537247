// The seam of the command-line program: control texts kept in memory, the platform's HTTP client,
// and nothing for the clipboard, the shell, the skin or a second window, which a console lacks.
#pragma once

#include <map>
#include <string_view>

#include "app/seam.h"
#include "http/http_client.h"

namespace kelo::cli {

class ConsoleSeam final : public Seam {
 public:
  explicit ConsoleSeam(http::HttpClient& http) : http_(http) {}

  // Starts a fresh run: every control empty and never written, then the address in 编辑框1.
  void startRun(std::string_view address);
  // Whether the run wrote the control (a box it never wrote still shows the empty text).
  bool wasWritten(ControlId id) const { return texts_.count(id) != 0; }

  Text controlText(ControlId id) override;
  void setControlText(ControlId id, std::string_view text) override;
  ByteBuffer httpReadFile(std::string_view url) override { return http_.get(url); }
  bool setClipboardText(std::string_view) override { return false; }
  void shellOpen(std::string_view) override {}
  void setSkinScheme(int) override {}
  bool showModal(WindowId) override { return true; }
  void showError(ErrorMessage) override {}

 private:
  http::HttpClient& http_;
  std::map<ControlId, Text> texts_;
  Text address_;
};

}  // namespace kelo::cli
