// How long the pick-code request may wait and how often it may be redirected:
// one set of bounds that both HTTP clients apply, so that no reply can hold the
// window for ever.
#pragma once

#include <chrono>

namespace kelo {

struct RequestBounds {
  // Waits for one step of the transfer: the connection, handing the request to
  // the network, and the next bytes of the reply (its headers, then each piece
  // of its body).
  std::chrono::milliseconds connect;
  std::chrono::milliseconds send;
  std::chrono::milliseconds receive;
  // The whole request, redirects included, so that a reply trickling in a byte
  // at a time, each byte inside the receive wait, ends too.
  std::chrono::milliseconds whole;
  // Redirects followed in one request; one more ends the request with the empty
  // reply.
  int redirects;
};

// The bounds the programs ship with. The three waits are the documented
// defaults of the Windows HTTP layer's Internet settings (ConnectTimeOut 60,000
// ms; SendTimeOut 30,000 ms; ReceiveTimeOut 30,000 ms, "the number of
// milliseconds to wait for data to be received over the network"), so the
// request ends where it ends on Windows itself whatever the layer beneath. The
// whole request gets two minutes, the sum of those waits: a slow but honest
// service still answers well within it. Thirty redirects is what libcurl allows
// by default; no service redirects a tenth as often.
inline constexpr RequestBounds kShippedRequestBounds{
    .connect = std::chrono::milliseconds(60'000),
    .send = std::chrono::milliseconds(30'000),
    .receive = std::chrono::milliseconds(30'000),
    .whole = std::chrono::milliseconds(120'000),
    .redirects = 30,
};

} // namespace kelo
