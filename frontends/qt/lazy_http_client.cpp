// Loading the HTTP client module on demand, and requests through it.
#include "frontends/qt/lazy_http_client.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "frontends/qt/http_module.h"

namespace kelo::qt {
namespace {

struct CloseLibrary {
  void operator()(void* library) const { dlclose(library); }
};
using UniqueLibrary = std::unique_ptr<void, CloseLibrary>;

// Where the module may lie: beside the program (the build tree), then where the install puts
// it relative to the program's folder.
QStringList moduleCandidates() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  return {programDir.filePath(QLatin1String(http_module::kFileName)),
          programDir.filePath(QStringLiteral(KELO_HTTP_MODULE_FROM_BINDIR "/") +
                              QLatin1String(http_module::kFileName))};
}

}  // namespace

struct LazyHttpClient::Module {
  UniqueLibrary library;
  http_module::Get get = nullptr;
  // Declared after the library, so that it is closed before the library is unloaded.
  std::unique_ptr<void, http_module::DeleteClient> client{nullptr, nullptr};

  static std::unique_ptr<Module> load() {
    for (const QString& path : moduleCandidates()) {
      UniqueLibrary library(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL));
      if (!library) continue;
      auto create = reinterpret_cast<http_module::NewClient>(dlsym(library.get(), http_module::kNewClient));
      auto destroy =
          reinterpret_cast<http_module::DeleteClient>(dlsym(library.get(), http_module::kDeleteClient));
      auto get = reinterpret_cast<http_module::Get>(dlsym(library.get(), http_module::kGet));
      if (!create || !destroy || !get) continue;
      auto module = std::make_unique<Module>();
      module->library = std::move(library);
      module->get = get;
      module->client = std::unique_ptr<void, http_module::DeleteClient>(create(), destroy);
      if (!module->client) return nullptr;
      return module;
    }
    return nullptr;
  }
};

LazyHttpClient::LazyHttpClient() = default;
LazyHttpClient::~LazyHttpClient() = default;

ByteBuffer LazyHttpClient::get(std::string_view url) {
  if (!module_) module_ = Module::load();
  if (!module_) return {};
  ByteBuffer body;
  module_->get(module_->client.get(), url.data(), url.size(), &body);
  return body;
}

}  // namespace kelo::qt
