// The HTTP client module: the libcurl client behind plain C entry points, loaded with dlopen.
#include "frontends/qt/http_module.h"

#include <memory>
#include <new>
#include <string_view>

#include "http/http_client.h"

// Ownership crosses the C boundary as a bare pointer: the loader wraps it at once in a handle
// that calls kelo_http_client_delete.
KELO_HTTP_MODULE_EXPORT void* kelo_http_client_new() {
  return std::unique_ptr<kelo::http::HttpClient>(new (std::nothrow) kelo::http::HttpClient).release();
}

KELO_HTTP_MODULE_EXPORT void kelo_http_client_delete(void* client) {
  std::unique_ptr<kelo::http::HttpClient>(static_cast<kelo::http::HttpClient*>(client)).reset();
}

KELO_HTTP_MODULE_EXPORT void kelo_http_client_get(void* client, const char* url, std::size_t urlSize,
                                                  kelo::ByteBuffer* body) {
  if (!client || !body) return;
  *body = static_cast<kelo::http::HttpClient*>(client)->get(std::string_view(url, urlSize));
}
