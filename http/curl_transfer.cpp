// The module that holds libcurl: the pick-code request and the RPC's POST over libcurl's easy
// interface, one connection per request, within the request bounds.
#include "http/curl_transfer.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

#include "http/request_url.h"

namespace kelo::http {
namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using UniqueEasy = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using UniqueSlist = std::unique_ptr<curl_slist, SlistDeleter>;

using Clock = std::chrono::steady_clock;

// One transfer: where the body goes, and when the last bytes of any kind (headers or body)
// arrived.
struct Transfer {
  CURL* easy = nullptr;
  std::chrono::milliseconds receiveWait{};
  Clock::time_point lastBytes = Clock::now();
  CurlBodySink sink = nullptr;
  void* user = nullptr;
};

size_t passBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.lastBytes = Clock::now();
  const size_t bytes = size * count;
  // Returning less than was given stops the transfer: the body keeps what it has.
  return transfer.sink(transfer.user, data, bytes) ? bytes : 0;
}

size_t noteHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastBytes = Clock::now();
  return size * count;
}

// libcurl's own stall rule (less than so many bytes a second, averaged over seconds) lets a burst
// of bytes hide a stall after it, so the receive wait is kept here, as the Windows layer keeps
// it: no bytes for that long once the connection stands ends the transfer. libcurl calls this
// at least once a second; a result other than 0 ends the transfer.
int checkPace(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  curl_off_t connected = 0;
  if (curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connected) != CURLE_OK ||
      connected == 0) {
    transfer.lastBytes = now;  // still connecting: the connect wait governs
    return 0;
  }
  return now - transfer.lastBytes > transfer.receiveWait ? 1 : 0;
}

int openGlobal() { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? 1 : 0; }

void closeGlobal() { curl_global_cleanup(); }

// What a GET and a POST set alike: the address as given, the agent, the headers, plain http only,
// the bounds and where the reply goes.
bool setShared(CURL* h, const char* address, const CurlBounds* bounds, curl_slist* headers,
               Transfer& transfer) {
  bool ready = curl_easy_setopt(h, CURLOPT_URL, address) == CURLE_OK;
  // The target goes out as it was given: no dot segments removed, nothing percent-encoded.
  ready = ready && curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK;
  // The send wait has no option of its own here: a request of a few hundred bytes leaves in one
  // write, and a peer that takes none of it sends nothing back, which the receive wait ends.
  ready = ready && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, bounds->connectMs) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, bounds->wholeMs) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, checkPace) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, noteHeader) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
  // The user-interface thread waits for the reply: no signals, so that a timer of libcurl's
  // resolver cannot interrupt the program.
  ready = ready && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, passBody) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  return ready;
}

Transfer transferFor(CURL* h, const CurlBounds* bounds, CurlBodySink sink, void* user) {
  Transfer transfer;
  transfer.easy = h;
  transfer.receiveWait = std::chrono::milliseconds(bounds->receiveMs);
  transfer.sink = sink;
  transfer.user = user;
  return transfer;
}

CurlOutcome get(const char* address, const CurlBounds* bounds, CurlBodySink sink, void* user) {
  UniqueEasy easy(curl_easy_init());
  if (!easy) return kCurlReplied;
  // curl's own Accept would be the same; naming it makes it the only one whatever curl does.
  UniqueSlist headers(curl_slist_append(nullptr, "Accept: */*"));
  if (!headers) return kCurlReplied;

  CURL* h = easy.get();
  Transfer transfer = transferFor(h, bounds, sink, user);
  bool ready = setShared(h, address, bounds, headers.get(), transfer);
  ready = ready && curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_0}) == CURLE_OK;
  // Redirects are followed as the Windows HTTP layer does by default: to plain http only (it
  // refuses a switch to https unless told otherwise), with no Referer of our own.
  ready = ready && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_MAXREDIRS, bounds->redirects) == CURLE_OK;
  if (!ready) return kCurlReplied;

  // Whatever the outcome, the sink has what arrived: all of it, or the bytes before the
  // transfer broke or a bound ended it, or nothing when it failed before the body. A redirect
  // loop is such a failure, whatever the last redirect carried.
  return curl_easy_perform(h) == CURLE_TOO_MANY_REDIRECTS ? kCurlTooManyRedirects : kCurlReplied;
}

CurlOutcome outcomeOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return kCurlReplied;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
      return kCurlUnreachable;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:  // the receive wait of checkPace
      return kCurlTimedOut;
    case CURLE_WRITE_ERROR:
      return kCurlSinkStopped;
    default:
      return kCurlBroken;
  }
}

CurlOutcome post(const char* address, const char* body, size_t size, const CurlBounds* bounds,
                 CurlBodySink sink, void* user, long* status) {
  UniqueEasy easy(curl_easy_init());
  if (!easy) return kCurlBroken;
  // "Expect:" keeps libcurl from asking for a go-ahead before a larger body and waiting a second
  // for a peer that does not know the question.
  UniqueSlist headers;
  for (const char* header :
       {"Content-Type: application/json", "Accept: application/json", "Expect:"}) {
    curl_slist* longer = curl_slist_append(headers.get(), header);
    if (!longer) return kCurlBroken;
    (void)headers.release();
    headers.reset(longer);
  }

  CURL* h = easy.get();
  Transfer transfer = transferFor(h, bounds, sink, user);
  bool ready = setShared(h, address, bounds, headers.get(), transfer);
  ready = ready && curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(size)) == CURLE_OK;
  ready = ready && curl_easy_setopt(h, CURLOPT_POSTFIELDS, body) == CURLE_OK;
  if (!ready) return kCurlBroken;

  const CurlOutcome outcome = outcomeOf(curl_easy_perform(h));
  long code = 0;
  if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) code = 0;
  *status = code;
  return outcome;
}

constexpr CurlTransfer kTransfer{kCurlTransferVersion, openGlobal, closeGlobal, get, post};

}  // namespace
}  // namespace kelo::http

// The module's one exported symbol; everything else in it is hidden.
extern "C" __attribute__((visibility("default"))) const kelo::http::CurlTransfer*
kelo_curl_transfer() {
  return &kelo::http::kTransfer;
}
