// The run of --rpc: the check, the analyses, one batch of calls, then the results in order.
#include "frontends/cli/rpc_run.h"

#include <string>
#include <vector>

#include "frontends/cli/address_result.h"
#include "frontends/cli/aria2_entry.h"
#include "frontends/cli/aria2_rpc.h"
#include "frontends/cli/cli_run.h"
#include "frontends/cli/console_seam.h"
#include "frontends/cli/rpc_address.h"
#include "frontends/cli/rpc_secret.h"

namespace kelo::cli {
namespace {

// One share on its way: its download for aria2, or why it has none.
struct Share {
  InputAddress address;
  std::optional<Aria2Entry> entry;
  std::string error;
};

Share analysed(ConsoleSeam& seam, InputAddress address) {
  Share share{std::move(address), std::nullopt, {}};
  if (share.address.problem) {
    share.error = *share.address.problem + ", not analysed";
    return share;
  }
  const AddressResult result = analyzeAddress(seam, share.address.text);
  share.entry = aria2Entry(result);
  if (!share.entry) {
    share.error = result.message ? consoleText(*result.message) : "no download address";
  }
  return share;
}

// What one share writes: a line on standard output, or for plain output a note on standard
// error when it was not added.
void writeShare(Console& console, OutputFormat format, const Share& share,
                const Aria2Added& added) {
  const std::string name = share.entry && share.entry->out ? *share.entry->out : std::string();
  if (format == OutputFormat::Json) {
    std::string line = "{\"address\":" + jsonString(share.address.shown);
    if (added.gid) {
      line += ",\"gid\":" + jsonString(*added.gid) + ",\"file_name\":" + jsonString(name);
    } else {
      line += ",\"error\":" + jsonString(added.error);
    }
    console.writeOut(line + "}\n");
  } else if (added.gid) {
    console.writeOut(printableUtf8(share.address.shown) + "\t" + *added.gid + "\t" +
                     printableUtf8(name) + "\n");
  } else {
    console.writeErr("kelo-cli: " + printableCut(share.address.shown, 200) + ": " + added.error +
                     "\n");
  }
}

int usageError(Console& console, const std::string& why) {
  console.writeErr("kelo-cli: " + why + "\nTry 'kelo-cli --help' for more.\n");
  return kExitUsage;
}

}  // namespace

int runRpc(const RpcOptions& options, OutputFormat format,
           const std::function<std::optional<InputAddress>()>& next, Console& console,
           http::HttpClient& http) {
  const RpcAddress address = parseRpcAddress(options.url);
  if (!address.error.empty()) return usageError(console, address.error);
  const RpcSecret secret = chooseSecret(options, address);
  if (!secret.error.empty()) return usageError(console, secret.error);

  std::vector<std::pair<std::string, std::string>> aria2Options;
  if (options.dir) aria2Options.emplace_back("dir", *options.dir);
  aria2Options.insert(aria2Options.end(), options.aria2Options.begin(),
                      options.aria2Options.end());
  Aria2Rpc aria2(http, address.url, secret.secret, secret.source, std::move(aria2Options));

  const Aria2Version version = aria2.checkVersion();
  if (!version.version) {
    console.writeErr("kelo-cli: " + version.failure + "\n");
    return kExitAria2Unusable;
  }
  if (options.check) {
    console.writeOut(format == OutputFormat::Json
                         ? "{\"rpc\":" + jsonString(address.url) +
                               ",\"version\":" + jsonString(*version.version) + "}\n"
                         : "aria2 " + *version.version + " at " + address.url + "\n");
    return outputDelivered(console) ? kExitAllFound : kExitSomeNotFound;
  }

  ConsoleSeam seam(http);
  std::vector<Share> shares;
  std::vector<Aria2Entry> entries;
  while (std::optional<InputAddress> input = next()) {
    shares.push_back(analysed(seam, std::move(*input)));
    if (shares.back().entry) entries.push_back(*shares.back().entry);
  }

  bool lost = false;
  const std::vector<Aria2Added> added = aria2.addAll(entries, lost);
  int status = lost ? kExitAria2Unusable : kExitAllFound;
  size_t entry = 0;
  for (const Share& share : shares) {
    const Aria2Added result = share.entry ? added[entry++] : Aria2Added{std::nullopt, share.error};
    if (!result.gid && status == kExitAllFound) status = kExitSomeNotFound;
    writeShare(console, format, share, result);
    if (!outputDelivered(console)) return kExitSomeNotFound;
  }
  if (lost) console.writeErr("kelo-cli: aria2 stopped answering: " + added.back().error + "\n");
  return status;
}

}  // namespace kelo::cli
