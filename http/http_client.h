// The HTTP client of the pick-code request: one blocking GET over HTTP/1.0 with the old browser
// agent and one Accept "*/*", always from the origin, the body whatever the status, within the
// request bounds. One interface, two implementations a front end picks at build time: WinINet on
// Windows (wininet_client.cpp), libcurl elsewhere (curl_client.cpp, with the transfer itself in a
// module loaded at the first request, curl_transfer.cpp).
#pragma once

#include <memory>
#include <string_view>

#include "app/request_bounds.h"
#include "text/text.h"

namespace kelo::http {

// The client context (the WinINet session; the libcurl module and libcurl's global state): opened
// at the first request, again at the next one when that failed, and closed with the client at the
// end of the program.
class HttpClient {
 public:
  // Tests give shorter bounds; the programs keep the shipped ones.
  explicit HttpClient(const RequestBounds& bounds = kShippedRequestBounds);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // One blocking GET: the body whatever the status, the bytes received so far when the
  // transfer breaks or a bound ends it, empty on any failure before the body (a bound passed
  // before the body included, and one redirect more than the bounds allow) or for an address
  // that cannot be sent as it is.
  ByteBuffer get(std::string_view url);

 private:
  struct Context;
  RequestBounds bounds_;
  std::unique_ptr<Context> context_;
};

}  // namespace kelo::http
