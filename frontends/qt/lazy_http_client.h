// The Linux program's HTTP client: the module that holds libcurl, loaded at the first request.
#pragma once

#include <memory>
#include <string_view>

#include "text/text.h"

namespace kelo::qt {

// Loads kelo-http.so from beside the program or from its installed place (the private library
// folder, found from the program's folder) at the first request, and again at the next one when that failed; keeps it
// and its client context until the end.
class LazyHttpClient {
 public:
  LazyHttpClient();
  ~LazyHttpClient();
  LazyHttpClient(const LazyHttpClient&) = delete;
  LazyHttpClient& operator=(const LazyHttpClient&) = delete;

  // One blocking GET as http::HttpClient::get does it; empty also when the module is missing.
  ByteBuffer get(std::string_view url);

 private:
  struct Module;
  std::unique_ptr<Module> module_;
};

}  // namespace kelo::qt
