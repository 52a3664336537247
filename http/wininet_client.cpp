// The pick-code request over the system's HTTP layer (WinINet), within the request bounds.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/request_url.h"
#include "http/http_client.h"

namespace kelo::http {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct InternetHandleDeleter {
  void operator()(HINTERNET h) const noexcept { InternetCloseHandle(h); }
};
using UniqueInternet = std::unique_ptr<void, InternetHandleDeleter>;

// The end of the whole request; every wait below is cut to what is left of it.
class Deadline {
 public:
  explicit Deadline(milliseconds whole) : end_(Clock::now() + whole) {}
  milliseconds left() const {
    const auto left = std::chrono::duration_cast<milliseconds>(end_ - Clock::now());
    return std::max(left, milliseconds(0));
  }
  bool passed() const { return left() == milliseconds(0); }

 private:
  Clock::time_point end_;
};

// A wait for WinINet, cut to what is left of the request: never 0, which could read as no limit.
DWORD waitFor(milliseconds bound, const Deadline& deadline) {
  const milliseconds wait = std::min(bound, deadline.left());
  return static_cast<DWORD>(std::max<milliseconds::rep>(1, wait.count()));
}

// Sets the three waits on a session, connection or request handle. A layer that refuses an
// option keeps its own wait, and the deadline still ends the request between reads.
void setWaits(HINTERNET handle, const RequestBounds& bounds, const Deadline& deadline) {
  const std::array<std::pair<DWORD, milliseconds>, 3> waits{{
      {INTERNET_OPTION_CONNECT_TIMEOUT, bounds.connect},
      {INTERNET_OPTION_SEND_TIMEOUT, bounds.send},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, bounds.receive},
  }};
  for (const auto& [option, bound] : waits) {
    DWORD value = waitFor(bound, deadline);
    InternetSetOptionA(handle, option, &value, sizeof value);
  }
}

bool isRedirect(DWORD status) {
  return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT ||
         status == HTTP_STATUS_REDIRECT_METHOD || status == HTTP_STATUS_REDIRECT_KEEP_VERB ||
         status == 308;
}

DWORD statusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return 0;
  }
  return status;
}

// The Location header of a reply, or nothing when it has none.
std::optional<std::string> locationOf(HINTERNET request) {
  std::string location(256, '\0');
  DWORD size = static_cast<DWORD>(location.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    location.assign(size, '\0');  // size now counts the terminating 0 too
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
      return std::nullopt;
    }
  }
  location.resize(size);
  return location;
}

// Where a redirect leads: its Location read against the address that gave it, as the layer's
// own redirects resolve it.
std::optional<RequestTarget> redirectTarget(const RequestTarget& from,
                                            const std::string& location) {
  const std::string base = requestUrlText(from);
  std::string combined(base.size() + 3 * location.size() + 16, '\0');
  DWORD size = static_cast<DWORD>(combined.size());
  if (!InternetCombineUrlA(base.c_str(), location.c_str(), combined.data(), &size,
                           ICU_ENCODE_SPACES_ONLY)) {
    return std::nullopt;
  }
  combined.resize(size);
  return parseRequestUrl(combined);
}

// Reads the body to its end, to a broken transfer or to the deadline. Each step asks how many
// bytes are ready (waiting for them up to the receive wait) and reads exactly those, so that a
// read never waits for bytes that may not come, and bytes read before a reset are kept.
ByteBuffer readBody(HINTERNET request, const RequestBounds& bounds, const Deadline& deadline) {
  ByteBuffer body;
  std::array<char, 64 * 1024> chunk;
  while (!deadline.passed()) {
    DWORD wait = waitFor(bounds.receive, deadline);
    InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
    DWORD ready = 0;
    if (!InternetQueryDataAvailable(request, &ready, 0, 0)) break;
    if (ready == 0) break;  // the end of the body
    DWORD got = 0;
    const BOOL read = InternetReadFile(request, chunk.data(),
                                       std::min(ready, static_cast<DWORD>(chunk.size())), &got);
    if (!appendReplyChunk(body, std::string_view(chunk.data(), got))) break;
    if (!read || got == 0) break;
  }
  return body;
}

}  // namespace

struct HttpClient::Context {
  UniqueInternet session;
};

HttpClient::HttpClient(const RequestBounds& bounds)
    : bounds_(bounds), context_(std::make_unique<Context>()) {}
HttpClient::~HttpClient() = default;

ByteBuffer HttpClient::get(std::string_view url) {
  std::optional<RequestTarget> target = parseRequestUrl(url);
  if (!target) return {};
  const Deadline deadline(bounds_.whole);

  UniqueInternet& session = context_->session;
  if (!session) {
    session.reset(InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return {};
  }
  setWaits(session.get(), bounds_, deadline);

  // The layer's own redirects know no limit under Wine (a redirect to the same address is
  // followed for ever), so the client follows them itself, as the layer would: any status that
  // redirects and names a Location, read against the address that gave it.
  for (int redirects = 0;; ++redirects) {
    UniqueInternet connection(InternetConnectA(session.get(), target->host.c_str(), target->port,
                                               nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return {};
    setWaits(connection.get(), bounds_, deadline);

    const char* acceptTypes[] = {"*/*", nullptr};
    // RELOAD: fetched from the origin even when a cached copy exists; NO_CACHE_WRITE: not stored.
    // The target is handed over as its bytes, but under Wine the layer converts it through the
    // ANSI code page, GBK (936) there, and back: a character that takes 4 bytes in GB18030 goes
    // out as "??", and a backslash as "/". Nothing in WinINet sends those bytes as they are: the
    // wide call converts the same way (and sends no pick code at all for a surrogate pair),
    // INTERNET_OPTION_CODEPAGE_PATH is refused, InternetOpenUrlA converts as this call does, and
    // percent-escaping sends "%95" where the service expects the byte. Such pick codes are not
    // sent unchanged by the Windows program; every other byte is.
    UniqueInternet request(HttpOpenRequestA(
        connection.get(), "GET", target->pathAndQuery.c_str(), "HTTP/1.0", nullptr, acceptTypes,
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT, 0));
    if (!request) return {};
    setWaits(request.get(), bounds_, deadline);
    if (!HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0) || deadline.passed()) return {};

    if (isRedirect(statusOf(request.get()))) {
      if (std::optional<std::string> location = locationOf(request.get())) {
        if (redirects == bounds_.redirects) return {};
        target = redirectTarget(*target, *location);
        if (!target) return {};
        continue;
      }
    }
    return readBody(request.get(), bounds_, deadline);
  }
}

}  // namespace kelo::http
