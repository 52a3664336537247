// The pick-code request on Linux: the address checked and written here, the transfer done by
// libcurl in the module loaded at the first request.
#include <dlfcn.h>
#include <errno.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/curl_transfer.h"
#include "http/http_client.h"
#include "http/request_url.h"

namespace kelo::http {
namespace {

struct ModuleCloser {
  void operator()(void* module) const { dlclose(module); }
};
using UniqueModule = std::unique_ptr<void, ModuleCloser>;

// A program without its module cannot send a request; it says why on standard error, each
// time, since a request is a user's click, and the request fails as one that found no server.
void reportUnusableModule(const std::string& why) {
  std::fprintf(stderr, "%s: no HTTP client: %s\n", program_invocation_short_name, why.c_str());
}

// The module as dlopen finds it by name: through the library path of the program that calls it.
// A sanitizer's dlopen wrapper makes its own library the caller, whose path lacks ours; so, when
// the name alone fails, each directory the program's own libraries are searched in is tried.
UniqueModule openModule(std::string& error) {
  constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
  if (void* module = dlopen(kCurlModuleFile, kMode)) return UniqueModule(module);
  error = dlerror();
  const UniqueModule program(dlopen(nullptr, RTLD_NOW));
  Dl_serinfo size{};
  if (!program || dlinfo(program.get(), RTLD_DI_SERINFOSIZE, &size) != 0) return nullptr;
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* directories = reinterpret_cast<Dl_serinfo*>(storage.data());
  *directories = size;
  if (dlinfo(program.get(), RTLD_DI_SERINFO, directories) != 0) return nullptr;
  for (unsigned i = 0; i < directories->dls_cnt; ++i) {
    const std::string path =
        std::string(directories->dls_serpath[i].dls_name) + "/" + kCurlModuleFile;
    if (void* module = dlopen(path.c_str(), kMode)) return UniqueModule(module);
  }
  return nullptr;
}

int appendToBody(void* user, const char* data, size_t size) {
  return appendReplyChunk(*static_cast<ByteBuffer*>(user), std::string_view(data, size)) ? 1 : 0;
}

// A POST's reply body, refused whole once it would run past its cap.
struct CappedBody {
  ByteBuffer bytes;
  size_t cap = 0;
};

int appendToCappedBody(void* user, const char* data, size_t size) {
  auto& body = *static_cast<CappedBody*>(user);
  if (size > body.cap - body.bytes.size()) return 0;
  body.bytes.append(data, size);
  return 1;
}

PostOutcome postOutcomeOf(CurlOutcome outcome) {
  switch (outcome) {
    case kCurlReplied: return PostOutcome::Answered;
    case kCurlUnreachable: return PostOutcome::Unreachable;
    case kCurlTimedOut: return PostOutcome::TimedOut;
    case kCurlSinkStopped: return PostOutcome::TooLarge;
    case kCurlTooManyRedirects:
    case kCurlBroken: break;
  }
  return PostOutcome::Broken;
}

CurlBounds curlBounds(const RequestBounds& bounds) {
  return {static_cast<long>(bounds.connect.count()), static_cast<long>(bounds.receive.count()),
          static_cast<long>(bounds.whole.count()), long{bounds.redirects}};
}

}  // namespace

// The module and libcurl's global state: both taken at the first request, both given back
// with the client, the global state first.
struct HttpClient::Context {
  UniqueModule module;
  const CurlTransfer* transfer = nullptr;
  bool open = false;

  ~Context() {
    if (open) transfer->closeGlobal();
  }

  bool load() {
    if (transfer) return true;
    std::string error;
    UniqueModule loaded = openModule(error);
    if (!loaded) {
      reportUnusableModule(error);
      return false;
    }
    auto entry = reinterpret_cast<CurlModuleEntry>(dlsym(loaded.get(), kCurlModuleEntry));
    const CurlTransfer* table = entry ? entry() : nullptr;
    if (!table || table->version != kCurlTransferVersion) {
      reportUnusableModule(std::string(kCurlModuleFile) + " is of another build");
      return false;
    }
    module = std::move(loaded);
    transfer = table;
    return true;
  }

  bool ensureOpen() {
    if (!open && load()) open = transfer->openGlobal() == 1;
    return open;
  }
};

HttpClient::HttpClient(const RequestBounds& bounds)
    : bounds_(bounds), context_(std::make_unique<Context>()) {}
HttpClient::~HttpClient() = default;

ByteBuffer HttpClient::get(std::string_view url) {
  const std::optional<RequestTarget> target = parseRequestUrl(url);
  if (!target) return {};
  // A context that cannot be opened fails this request; the next one tries again.
  if (!context_->ensureOpen()) return {};

  const std::string address = requestUrlText(*target);
  const CurlBounds bounds = curlBounds(bounds_);
  ByteBuffer body;
  if (context_->transfer->get(address.c_str(), &bounds, appendToBody, &body) != kCurlReplied) {
    return {};
  }
  return body;
}

PostReply HttpClient::post(std::string_view url, std::string_view jsonBody, size_t replyCap) {
  const std::optional<RequestTarget> target = parseRequestUrl(url);
  if (!target || !context_->ensureOpen()) return {};

  const std::string address = requestUrlText(*target);
  const CurlBounds bounds = curlBounds(bounds_);
  CappedBody body;
  body.cap = replyCap;
  long status = 0;
  PostReply reply;
  reply.outcome = postOutcomeOf(context_->transfer->post(address.c_str(), jsonBody.data(),
                                                         jsonBody.size(), &bounds,
                                                         appendToCappedBody, &body, &status));
  if (reply.outcome != PostOutcome::Answered) return reply;
  reply.status = static_cast<int>(status);
  reply.body = std::move(body.bytes);
  return reply;
}

}  // namespace kelo::http
