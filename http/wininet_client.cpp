// The pick-code request and the RPC's POST over the system's HTTP layer (WinINet), within the
// request bounds.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "http/http_client.h"
#include "http/request_url.h"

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
  Clock::time_point end() const { return end_; }

 private:
  Clock::time_point end_;
};

// The handles one request has open, shared by the thread that runs the request and the thread that
// waits for it, so that each is closed exactly once: by the request when it is done with it, or
// by the waiting thread at the deadline. Closing a handle is how WinINet cancels a call blocked
// on it (the documented way out of HttpSendRequest while headers trickle in, each byte inside
// the receive wait).
class OpenHandles {
 public:
  // Takes a new handle in; once the request has been given up, closes it at once instead.
  HINTERNET add(HINTERNET handle) {
    if (handle == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (givenUp_) {
      InternetCloseHandle(handle);
      return nullptr;
    }
    open_.push_back(handle);
    return handle;
  }
  // Closes the handle, unless the deadline has closed it already.
  void close(HINTERNET handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::find(open_.begin(), open_.end(), handle);
    if (found == open_.end()) return;
    open_.erase(found);
    InternetCloseHandle(handle);
  }
  // The deadline: every handle closed, the newest (the request) first.
  void giveUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    givenUp_ = true;
    for (auto handle = open_.rbegin(); handle != open_.rend(); ++handle) {
      InternetCloseHandle(*handle);
    }
    open_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<HINTERNET> open_;
  bool givenUp_ = false;
};

// One handle of a request, closed through its OpenHandles when it goes out of scope.
class RequestHandle {
 public:
  RequestHandle(OpenHandles& handles, HINTERNET handle)
      : handles_(handles), handle_(handles.add(handle)) {}
  ~RequestHandle() {
    if (handle_ != nullptr) handles_.close(handle_);
  }
  RequestHandle(const RequestHandle&) = delete;
  RequestHandle& operator=(const RequestHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  OpenHandles& handles_;
  HINTERNET handle_;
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

// The request itself, redirects followed, on the thread that runs it. Its handles live in
// `handles`, where the deadline can close them.
ByteBuffer runRequest(HINTERNET session, std::optional<RequestTarget> target,
                      const RequestBounds& bounds, const Deadline& deadline,
                      OpenHandles& handles) {
  // The layer's own redirects know no limit under Wine (a redirect to the same address is
  // followed for ever), so the client follows them itself, as the layer would: any status that
  // redirects and names a Location, read against the address that gave it.
  for (int redirects = 0;; ++redirects) {
    RequestHandle connection(handles,
                             InternetConnectA(session, target->host.c_str(), target->port, nullptr,
                                              nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return {};
    setWaits(connection.get(), bounds, deadline);

    const char* acceptTypes[] = {"*/*", nullptr};
    // RELOAD: fetched from the origin even when a cached copy exists; NO_CACHE_WRITE: not stored.
    // The target is handed over as its bytes, but under Wine the layer converts it through the
    // ANSI code page, GBK (936) there, and back: a character that takes 4 bytes in GB18030 goes
    // out as "??", and a backslash as "/". Nothing in WinINet sends those bytes as they are: the
    // wide call converts the same way (and sends no pick code at all for a surrogate pair),
    // INTERNET_OPTION_CODEPAGE_PATH is refused, InternetOpenUrlA converts as this call does, and
    // percent-escaping sends "%95" where the service expects the byte. Such pick codes are not
    // sent unchanged by the Windows program; every other byte is.
    RequestHandle request(handles, HttpOpenRequestA(
        connection.get(), "GET", target->pathAndQuery.c_str(), "HTTP/1.0", nullptr, acceptTypes,
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT, 0));
    if (!request) return {};
    setWaits(request.get(), bounds, deadline);
    if (!HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0) || deadline.passed()) return {};

    if (isRedirect(statusOf(request.get()))) {
      if (std::optional<std::string> location = locationOf(request.get())) {
        if (redirects == bounds.redirects) return {};
        target = redirectTarget(*target, *location);
        if (!target) return {};
        continue;
      }
    }
    return readBody(request.get(), bounds, deadline);
  }
}

// What a failed WinINet call means for a POST's caller.
PostOutcome postOutcomeOfError(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return PostOutcome::Unreachable;
    case ERROR_INTERNET_TIMEOUT:
      return PostOutcome::TimedOut;
    default:
      return PostOutcome::Broken;
  }
}

PostReply failedPost(DWORD error) { return {postOutcomeOfError(error), 0, {}}; }

// Reads a POST's reply body as readBody reads a GET's, but whole or not at all: a body that
// breaks off, outlasts a bound or runs past `cap` is no answer.
PostReply readPostBody(HINTERNET request, const RequestBounds& bounds, const Deadline& deadline,
                       size_t cap) {
  PostReply reply;
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    if (deadline.passed()) return {PostOutcome::TimedOut, 0, {}};
    DWORD wait = waitFor(bounds.receive, deadline);
    InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
    DWORD ready = 0;
    if (!InternetQueryDataAvailable(request, &ready, 0, 0)) return failedPost(GetLastError());
    if (ready == 0) break;  // the end of the body
    DWORD got = 0;
    if (!InternetReadFile(request, chunk.data(),
                          std::min(ready, static_cast<DWORD>(chunk.size())), &got)) {
      return failedPost(GetLastError());
    }
    if (got == 0) break;
    if (got > cap - reply.body.size()) return {PostOutcome::TooLarge, 0, {}};
    reply.body.append(chunk.data(), got);
  }
  // The layer ends a body cut short by the peer as if it were whole; its length says otherwise.
  DWORD length = 0;
  DWORD size = sizeof length;
  if (HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size,
                     nullptr) &&
      length != reply.body.size()) {
    return {PostOutcome::Broken, 0, {}};
  }
  reply.outcome = PostOutcome::Answered;
  reply.status = static_cast<int>(statusOf(request));
  return reply;
}

// One POST on the thread that runs it, no redirect followed. Its handles live in `handles`, where
// the deadline can close them.
PostReply runPost(HINTERNET session, const RequestTarget& target, const std::string& jsonBody,
                  const RequestBounds& bounds, const Deadline& deadline, size_t cap,
                  OpenHandles& handles) {
  RequestHandle connection(handles,
                           InternetConnectA(session, target.host.c_str(), target.port, nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return failedPost(GetLastError());
  setWaits(connection.get(), bounds, deadline);
  const char* acceptTypes[] = {"application/json", nullptr};
  RequestHandle request(handles, HttpOpenRequestA(
      connection.get(), "POST", target.pathAndQuery.c_str(), "HTTP/1.1", nullptr, acceptTypes,
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT |
          INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_UI,
      0));
  if (!request) return failedPost(GetLastError());
  setWaits(request.get(), bounds, deadline);
  constexpr char kHeaders[] = "Content-Type: application/json\r\n";
  const milliseconds receiveWait(waitFor(bounds.receive, deadline));
  const Clock::time_point sent = Clock::now();
  // The layer only reads the body it is handed.
  if (!HttpSendRequestA(request.get(), kHeaders, static_cast<DWORD>(sizeof kHeaders - 1),
                        const_cast<char*>(jsonBody.data()), static_cast<DWORD>(jsonBody.size()))) {
    const DWORD error = GetLastError();
    // Under Wine a receive wait that runs out ends the call as an aborted connection.
    if (Clock::now() - sent >= receiveWait) return {PostOutcome::TimedOut, 0, {}};
    return failedPost(error);
  }
  if (deadline.passed()) return {PostOutcome::TimedOut, 0, {}};
  return readPostBody(request.get(), bounds, deadline, cap);
}

// How long past the deadline the waiting thread still gives the request to end by itself: its
// own waits are cut to the deadline, so it only comes into play when WinINet keeps a call going
// past them (headers that trickle in for ever).
constexpr milliseconds kDeadlineGrace(2'000);

// A request and the thread that waits for it: the answer, or the end of waiting.
template <typename Result>
struct RequestJob {
  OpenHandles handles;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  Result result{};
  std::exception_ptr failure;  // out of memory, passed on to the caller
};

// Runs `work` (the request, given the handles to keep its own in) on a thread of its own and
// waits for it until the deadline (and its grace). Then its handles are closed, which ends a
// blocked call on Windows; should a call go on all the same (Wine's keep the connection while
// they run), the thread is left to end with it while the caller has `givenUp` in time. The
// thread shares the job and owns a copy of the work, so nothing it touches goes away under it.
// A thread that answered in time is joined: one still on its way out when the program exits
// made the exit under Wine hang or crash now and then.
template <typename Result, typename Work>
Result withinDeadline(const Deadline& deadline, const Work& work, Result givenUp) {
  auto job = std::make_shared<RequestJob<Result>>();
  std::thread worker;
  try {
    worker = std::thread([job, work]() mutable {
      Result result{};
      std::exception_ptr failure;
      try {
        result = work(job->handles);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(job->mutex);
      job->result = std::move(result);
      job->failure = failure;
      job->done = true;
      job->ended.notify_all();
    });
  } catch (const std::system_error&) {
    return work(job->handles);
  }
  std::unique_lock<std::mutex> lock(job->mutex);
  if (!job->ended.wait_until(lock, deadline.end() + kDeadlineGrace, [&job] { return job->done; })) {
    lock.unlock();
    job->handles.giveUp();
    worker.detach();
    return givenUp;
  }
  lock.unlock();
  worker.join();
  if (job->failure) std::rethrow_exception(job->failure);
  return std::move(job->result);
}

// One request in `session` within the whole-request bound: `work(session, bounds, deadline,
// handles)` on its thread, `failed` when there is no session, `givenUp` when the deadline ends it.
template <typename Result, typename Work>
Result requestInSession(HINTERNET session, const RequestBounds& bounds, const Work& work,
                        Result failed, Result givenUp) {
  if (!session) return failed;
  const Deadline deadline(bounds.whole);
  setWaits(session, bounds, deadline);
  return withinDeadline(
      deadline,
      [session, bounds, deadline, work](OpenHandles& handles) {
        return work(session, bounds, deadline, handles);
      },
      std::move(givenUp));
}

}  // namespace

struct HttpClient::Context {
  UniqueInternet session;

  // The session, opened at the first request and again after one that could not open it.
  HINTERNET open() {
    if (!session) {
      session.reset(InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    }
    return session.get();
  }
};

HttpClient::HttpClient(const RequestBounds& bounds)
    : bounds_(bounds), context_(std::make_unique<Context>()) {}
HttpClient::~HttpClient() = default;

ByteBuffer HttpClient::get(std::string_view url) {
  std::optional<RequestTarget> target = parseRequestUrl(url);
  if (!target) return {};
  return requestInSession(
      context_->open(), bounds_,
      [target = std::move(*target)](HINTERNET session, const RequestBounds& bounds,
                                    const Deadline& deadline, OpenHandles& handles) {
        return runRequest(session, target, bounds, deadline, handles);
      },
      ByteBuffer(), ByteBuffer());
}

PostReply HttpClient::post(std::string_view url, std::string_view jsonBody, size_t replyCap) {
  const std::optional<RequestTarget> target = parseRequestUrl(url);
  if (!target || jsonBody.size() > std::numeric_limits<DWORD>::max()) return {};
  return requestInSession(
      context_->open(), bounds_,
      [target = *target, body = std::string(jsonBody), replyCap](
          HINTERNET session, const RequestBounds& bounds, const Deadline& deadline,
          OpenHandles& handles) {
        return runPost(session, target, body, bounds, deadline, replyCap, handles);
      },
      PostReply(), PostReply{PostOutcome::TimedOut, 0, {}});
}

}  // namespace kelo::http
