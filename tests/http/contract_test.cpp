// The contract every HTTP client keeps, run against the platform's client (libcurl natively and
// under the sanitizers, WinINet as a Windows binary under Wine) with the stand-in service on the
// build's port: what a request sends, what a reply gives back whatever happens after its body
// begins, the bounds (at figures of seconds, and as shipped), the redirect cap and the reply cap,
// and that no thread of a request outlives its answer.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/build_config.h"
#include "http/http_client.h"
#include "http/request_url.h"

namespace kelo::testing {
extern const std::string_view kTypicalReply;  // tests/fixtures/reply_typical.json
}

namespace kelo::http {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kHost(config::kApiHost);
const std::string kTarget = "/?ct=upload_api&ac=get_pick_code_info&version=1160&pickcode=";
const std::string kService = "http://" + kHost;
constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

std::string urlFor(const std::string& code) { return kService + kTarget + code; }

// The service's good reply for a code: the typical fixture with the code in place of abc123.
std::string goodReply(const std::string& code) {
  std::string reply(testing::kTypicalReply);
  const std::string from = "abc123";
  for (size_t at = reply.find(from); at != std::string::npos; at = reply.find(from, at)) {
    reply.replace(at, from.size(), code);
    at += code.size();
  }
  return reply;
}

// What the stand-in sends of a reply it cuts short: the good reply up to the "},{" after the
// second address.
std::string keptOfCut(const std::string& code) {
  const std::string reply = goodReply(code);
  return reply.substr(0, reply.find("},{", reply.find("},{") + 3) + 3);
}

// The bounds the contract is checked at when it need not take minutes. The waits are far apart,
// so that a client that swaps them, or lets the receive wait run while it connects, ends a case
// outside the slack of its own bound.
constexpr RequestBounds kContractBounds{
    .connect = milliseconds(8'000),
    .send = milliseconds(8'000),
    .receive = milliseconds(2'000),
    .whole = milliseconds(11'000),
    .redirects = 5,
};
// What a loaded machine, the sanitizers or Wine may add to a bound; less than the gap between the
// receive and the connect wait, in both sets of bounds.
constexpr milliseconds kSlack(4'000);
// How early a bound may seem to end: the clocks of the test and the client are not one.
constexpr milliseconds kEarly(500);

// The directory where the stand-in records each request, named by the test runner.
std::filesystem::path recordDir() {
  const char* dir = std::getenv("KELO_QT_RECORD_DIR");
  if (!dir || !*dir) return {};
  std::string path(dir);
#ifdef _WIN32
  if (path.starts_with('/')) path = "Z:" + path;  // Wine's drive for the Linux root
#endif
  return path;
}

std::vector<std::string> recordedRequests() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(recordDir(), error)) {
    if (entry.path().extension() == ".req") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> requests;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    requests.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return requests;
}

void clearRecordedRequests() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(recordDir(), error)) {
    if (entry.path().extension() == ".req") std::filesystem::remove(entry.path(), error);
  }
}

std::vector<std::string> linesOf(const std::string& request) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = request.find("\r\n", start)) != std::string::npos; start = end + 2) {
    if (end == start) break;  // the blank line after the headers
    lines.push_back(request.substr(start, end - start));
  }
  return lines;
}

bool startsWithNoCase(const std::string& line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
  }
  return true;
}

// What every client sends for a code: the request line of HTTP/1.0, the Host, the old agent,
// one Accept of "*/*", nothing that names a referrer, a cookie or credentials.
void expectTheRequestFor(const std::string& request, const std::string& code) {
  const std::vector<std::string> lines = linesOf(request);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "GET " + kTarget + code + " HTTP/1.0");
  const std::vector<std::string> headers(lines.begin() + 1, lines.end());
  EXPECT_EQ(std::count(headers.begin(), headers.end(), "User-Agent: " + std::string(kAgent)), 1);
  EXPECT_EQ(std::count(headers.begin(), headers.end(), "Host: " + kHost), 1);
  std::vector<std::string> accepts;
  for (const std::string& header : headers) {
    if (startsWithNoCase(header, "accept:")) accepts.push_back(header);
    EXPECT_FALSE(startsWithNoCase(header, "referer:") || startsWithNoCase(header, "cookie:") ||
                 startsWithNoCase(header, "authorization:"))
        << header;
  }
  EXPECT_EQ(accepts, std::vector<std::string>{"Accept: */*"});
#ifndef _WIN32
  // libcurl sends exactly these bytes; WinINet under Wine adds headers of its own.
  EXPECT_EQ(request, "GET " + kTarget + code + " HTTP/1.0\r\nHost: " + kHost +
                         "\r\nUser-Agent: " + kAgent + "\r\nAccept: */*\r\n\r\n");
#endif
}

struct Timed {
  ByteBuffer body;
  milliseconds took;
};

Timed timedGet(HttpClient& client, const std::string& url) {
  const Clock::time_point start = Clock::now();
  ByteBuffer body = client.get(url);
  return {std::move(body), std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

#ifdef _WIN32
// WinINet under Wine keeps no connect wait: a connection never accepted goes on as long as the
// system retries it (over two minutes), and only the whole request's bound, with the grace the
// client gives a blocked call, ends it.
constexpr bool kConnectWaitKept = false;
#else
constexpr bool kConnectWaitKept = true;
#endif
// What the client gives a blocked call past the whole request's bound before it answers empty.
constexpr milliseconds kDeadlineGrace(2'000);

// How many threads the process has now.
size_t threadsOfThisProcess() {
#ifdef _WIN32
  const std::unique_ptr<void, decltype(&CloseHandle)> snapshot(
      CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0), &CloseHandle);
  if (snapshot.get() == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  size_t count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
#else
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
#endif
}

// A loopback port whose listener takes no more connections: the test runner fills its backlog,
// so a connection to it is never answered and only the connect wait ends it. Empty where the
// case cannot be run.
std::string fullBacklogAddress() {
  const char* port = std::getenv("KELO_FULL_BACKLOG_PORT");
  return port ? "http://127.0.0.1:" + std::string(port) + kTarget + "abc123" : std::string();
}

class HttpClientContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(recordDir().empty()) << "run by the test runner, with the stand-in";
    clearRecordedRequests();
  }
  HttpClient client_{kContractBounds};
};

TEST_F(HttpClientContract, SendsOneGetWithTheAgentAndOneAcceptAndReturnsTheBody) {
  EXPECT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));
  const std::vector<std::string> sent = recordedRequests();
  ASSERT_EQ(sent.size(), 1u);
  expectTheRequestFor(sent[0], "abc123");
  // A second request goes to the service again: no cache answers it.
  EXPECT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));
  EXPECT_EQ(recordedRequests().size(), 2u);
}

TEST_F(HttpClientContract, LeavesNoThreadOfItsOwnOnceARequestHasAnswered) {
  // A thread still on its way out when the program exits made that exit hang or crash now and
  // then under Wine.
  ASSERT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));  // what the system starts once
  const size_t before = threadsOfThisProcess();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));
    EXPECT_EQ(threadsOfThisProcess(), before) << "after request " << i;
  }
}

TEST_F(HttpClientContract, ReturnsTheBodyWhateverHappensAfterItBegins) {
  // An error status: its body all the same.
  EXPECT_EQ(client_.get(urlFor("status-500")), goodReply("status-500"));
  // A body cut short: the bytes that came, up to the "},{" after the second address.
  const std::string cut = client_.get(urlFor("cut"));
  const std::string whole = goodReply("cut");
  EXPECT_TRUE(!cut.empty() && cut.size() < whole.size());
  EXPECT_EQ(whole.substr(0, cut.size()), cut);
  EXPECT_TRUE(cut.ends_with("},{"));
  EXPECT_EQ(cut, keptOfCut("cut"));
  // The same bytes when the connection is then reset.
  EXPECT_EQ(client_.get(urlFor("reset")), keptOfCut("reset"));
  // Without a length the body ends with the connection; a 0 byte is kept with what follows.
  EXPECT_EQ(client_.get(urlFor("no-length")), goodReply("no-length"));
  EXPECT_EQ(client_.get(urlFor("nul-tail")),
            goodReply("nul-tail") + std::string(1, '\0') + "{\"state\":false}");
  // Nothing at all, or an empty body: the empty buffer.
  EXPECT_EQ(client_.get(urlFor("no-reply")), ByteBuffer());
  EXPECT_EQ(client_.get(urlFor("empty")), ByteBuffer());
}

TEST_F(HttpClientContract, FollowsRedirectsWithTheSameRequestUpToItsCap) {
  EXPECT_EQ(client_.get(urlFor("redirect-to-abc123")), goodReply("abc123"));
  std::vector<std::string> sent = recordedRequests();
  ASSERT_EQ(sent.size(), 2u);
  expectTheRequestFor(sent[0], "redirect-to-abc123");
  expectTheRequestFor(sent[1], "abc123");
  std::vector<std::string> first = linesOf(sent[0]), second = linesOf(sent[1]);
  first.erase(first.begin());
  second.erase(second.begin());
  EXPECT_EQ(first, second);

  // The cap: as many redirects as the bounds allow are followed, one more gives the empty reply.
  const int cap = kContractBounds.redirects;
  clearRecordedRequests();
  EXPECT_EQ(client_.get(urlFor("redirects-" + std::to_string(cap))), goodReply("redirects-0"));
  EXPECT_EQ(recordedRequests().size(), static_cast<size_t>(cap + 1));
  clearRecordedRequests();
  EXPECT_EQ(client_.get(urlFor("redirects-" + std::to_string(cap + 1))), ByteBuffer());
  EXPECT_EQ(recordedRequests().size(), static_cast<size_t>(cap + 1));
  // A loop ends at the same cap, whatever its last redirect carried.
  clearRecordedRequests();
  EXPECT_EQ(client_.get(urlFor("redirect-loop")), ByteBuffer());
  sent = recordedRequests();
  EXPECT_EQ(sent.size(), static_cast<size_t>(cap + 1));
  for (const std::string& request : sent) expectTheRequestFor(request, "redirect-loop");
}

TEST_F(HttpClientContract, AddressesThatCannotBeSentGiveTheEmptyReplyAndSendNothing) {
  const std::string longCode(2048 - kTarget.size(), 'a');
  const std::string refused[] = {
      "", "https://" + kHost + "/", urlFor("a b"), "http://user@" + kHost + "/",
      urlFor(longCode),
      "http://127.0.0.1:1" + kTarget + "abc",  // nothing listens there
  };
  for (const std::string& url : refused) EXPECT_EQ(client_.get(url), ByteBuffer()) << url;
  EXPECT_TRUE(recordedRequests().empty());
  // One byte shorter, the same long target goes out.
  const std::string fits = longCode.substr(1);
  EXPECT_EQ(client_.get(urlFor(fits)), goodReply(fits));
}

// A case of the bounds: the address, the body it gives, and the bound that ends it (none: it
// ends by itself, well inside the receive wait).
struct BoundCase {
  std::string url;
  ByteBuffer body;
  std::optional<milliseconds> endsAt;
};

void expectEndsAsBounded(const BoundCase& c, const Timed& got) {
  EXPECT_EQ(got.body.size(), c.body.size()) << c.url;
  EXPECT_TRUE(got.body == c.body) << c.url;
  const milliseconds bound = c.endsAt.value_or(milliseconds(0));
  EXPECT_GE(got.took, bound - kEarly) << c.url << " ended early";
  EXPECT_LT(got.took, bound + kSlack) << c.url << " ended late";
}

TEST_F(HttpClientContract, EachWaitEndsTheRequestItBoundsAndNoOther) {
  const BoundCase cases[] = {
      // Nothing after the request, after the headers, after part of the body: the receive wait.
      {urlFor("silent"), {}, kContractBounds.receive},
      {urlFor("stall-head"), {}, kContractBounds.receive},
      {urlFor("stall-body"), keptOfCut("stall-body"), kContractBounds.receive},
      // A reply that comes inside the receive wait, and one that comes after it: the connect
      // wait is longer, and must not be the one that ends it.
      {urlFor("delay-500"), goodReply("delay-500"), std::nullopt},
      {urlFor("delay-4000"), {}, kContractBounds.receive},
  };
  for (const BoundCase& c : cases) expectEndsAsBounded(c, timedGet(client_, c.url));

  // A byte every half second, each inside the receive wait: the whole request's bound ends it,
  // with the bytes that came before it, a start of the reply and never the whole of it.
  const Timed drip = timedGet(client_, urlFor("drip-500"));
  const std::string whole = goodReply("drip-500");
  EXPECT_LT(drip.body.size(), whole.size());
  EXPECT_EQ(whole.substr(0, drip.body.size()), drip.body);
  EXPECT_GE(drip.took, kContractBounds.whole - kEarly);
  EXPECT_LT(drip.took, kContractBounds.whole + kSlack);

  // The client takes the next request as if nothing had happened.
  EXPECT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));
}

TEST_F(HttpClientContract, AConnectionNeverAcceptedEndsAtTheConnectWaitNotTheReceiveWait) {
  const std::string address = fullBacklogAddress();
  if (address.empty()) GTEST_SKIP() << "no full-backlog port from the test runner";
  const milliseconds bound =
      kConnectWaitKept ? kContractBounds.connect : kContractBounds.whole + kDeadlineGrace;
  expectEndsAsBounded({address, {}, bound}, timedGet(client_, address));
  EXPECT_EQ(client_.get(urlFor("abc123")), goodReply("abc123"));
}

// The bounds the programs ship with, each at its edge. The cases wait up to a minute each, so
// they run side by side, each with a client of its own: the test takes as long as its longest.
TEST(HttpClientShippedBounds, EachBoundAtItsEdge) {
  ASSERT_FALSE(recordDir().empty()) << "run by the test runner, with the stand-in";
  // The shipped figures written out: cases taken from kShippedRequestBounds would follow any
  // change of them and never notice it.
  constexpr int kRedirects = 30;
  constexpr milliseconds receive(30'000);
  constexpr milliseconds connect(60'000);
  constexpr milliseconds whole(120'000);
  const std::string padded = goodReply("endless");
  // The endless reply as far as its padding: the addresses, then "Padding":"xxx...
  const std::string endlessHead =
      padded.substr(0, padded.size() - 2) + ",\"Padding\":\"";

  std::vector<BoundCase> cases = {
      // As many redirects as shipped are followed, one more is refused.
      {urlFor("redirects-" + std::to_string(kRedirects)), goodReply("redirects-0"), std::nullopt},
      {urlFor("redirects-" + std::to_string(kRedirects + 1)), {}, std::nullopt},
      // A reply that comes a second inside the receive wait, and one a second after it.
      {urlFor("delay-" + std::to_string((receive - milliseconds(1'000)).count())),
       goodReply("delay-" + std::to_string((receive - milliseconds(1'000)).count())),
       receive - milliseconds(1'000)},
      {urlFor("delay-" + std::to_string((receive + milliseconds(1'000)).count())), {}, receive},
  };
  // Where the client keeps its connect wait: a connection never accepted, ended by it.
  const std::string backlog = fullBacklogAddress();
  if (kConnectWaitKept && !backlog.empty()) cases.push_back({backlog, {}, connect});

  // Each client is opened here, one after the other, before the cases run side by side.
  std::vector<std::unique_ptr<HttpClient>> clients;
  for (size_t i = 0; i <= cases.size(); ++i) {
    clients.push_back(std::make_unique<HttpClient>());
    ASSERT_EQ(clients.back()->get(urlFor("abc123")), goodReply("abc123"));
  }
  std::vector<std::future<Timed>> running;
  for (size_t i = 0; i < cases.size(); ++i) {
    running.push_back(std::async(std::launch::async, timedGet, std::ref(*clients[i]),
                                 cases[i].url));
  }
  // A body that never ends comes back at the reply cap, long before the whole request's bound.
  const Timed endless = timedGet(*clients.back(), urlFor("endless"));
  EXPECT_EQ(endless.body.size(), kMaxReplyBytes);
  EXPECT_EQ(endless.body.substr(0, endlessHead.size()), endlessHead);
  EXPECT_LT(endless.took, whole / 2) << "the transfer went on past the cap";

  for (size_t i = 0; i < cases.size(); ++i) expectEndsAsBounded(cases[i], running[i].get());
}

}  // namespace
}  // namespace kelo::http
