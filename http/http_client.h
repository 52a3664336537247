// The HTTP client of the pick-code request: one blocking GET over HTTP/1.0 with the old browser
// agent and one Accept "*/*", always from the origin, the body whatever the status, within the
// request bounds; and one blocking POST of a JSON body for the download manager's RPC, within
// the same bounds. One interface, two implementations a front end picks at build time: WinINet on
// Windows (wininet_client.cpp), libcurl elsewhere (curl_client.cpp, with the transfer itself in a
// module loaded at the first request, curl_transfer.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "http/request_bounds.h"
#include "text/text.h"

namespace kelo::http {

// How a POST ended, so that a caller can tell the user what to mend: nothing listening, a peer
// that does not answer, or an answer it cannot use.
enum class PostOutcome {
  Answered,     // a whole reply: its status and body
  Unreachable,  // no connection: refused, or the host not found
  TimedOut,     // a bound ended it: the connection, the next bytes or the whole request
  TooLarge,     // the reply ran past the cap given
  Broken,       // the connection broke, or the reply was no HTTP
  Unsendable,   // the address cannot be sent as it is, or the client could not be opened
};

struct PostReply {
  PostOutcome outcome = PostOutcome::Unsendable;
  int status = 0;   // the HTTP status of an answered request
  ByteBuffer body;  // the body of an answered request, whatever its status
};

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

  // One blocking POST of `jsonBody` with "Content-Type: application/json" over HTTP/1.1, with the
  // same agent and bounds as a GET. A redirect is not followed: the body may carry a secret, which
  // goes to no address but the one given, so a redirect is answered with its own status. A reply
  // longer than `replyCap` bytes is TooLarge and its body is dropped.
  PostReply post(std::string_view url, std::string_view jsonBody, size_t replyCap);

  const RequestBounds& bounds() const { return bounds_; }

 private:
  struct Context;
  RequestBounds bounds_;
  std::unique_ptr<Context> context_;
};

}  // namespace kelo::http
