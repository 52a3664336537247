// The entry points of the HTTP client module (kelo-http.so), which the program loads at its
// first request: libcurl and the libraries it pulls in are then not loaded at start-up.
#pragma once

#include <cstddef>

#include "text/text.h"

#define KELO_HTTP_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace kelo::qt::http_module {

// A new client context (http::HttpClient), or nullptr when there is no memory for it.
using NewClient = void* (*)();
inline constexpr char kNewClient[] = "kelo_http_client_new";
// Closes a context made by NewClient.
using DeleteClient = void (*)(void* client);
inline constexpr char kDeleteClient[] = "kelo_http_client_delete";
// One blocking GET of the url's bytes: the reply body goes into `body`, empty on any failure.
using Get = void (*)(void* client, const char* url, std::size_t urlSize, ByteBuffer* body);
inline constexpr char kGet[] = "kelo_http_client_get";

inline constexpr char kFileName[] = "kelo-http.so";

}  // namespace kelo::qt::http_module
