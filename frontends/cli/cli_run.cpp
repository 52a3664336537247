// The command-line program's run: help, version, usage errors, then one analysis per address.
#include "frontends/cli/cli_run.h"

#include <cstddef>
#include <optional>
#include <string>

#include "app/result_lines.h"
#include "frontends/cli/address_result.h"
#include "frontends/cli/console_seam.h"
#include "frontends/cli/rpc_run.h"
#include "app/build_config.h"

namespace kelo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelo-cli [--json | --aria2] ADDRESS...\n"
    "       kelo-cli [--json | --aria2] - < addresses.txt\n"
    "       kelo-cli --rpc [URL] [--dir DIR] [--rpc-option NAME=VALUE]... [--json] ADDRESS...\n"
    "       kelo-cli --rpc [URL] --check\n";

// The help text around the --json keys of the result lines, which come from their table.
constexpr std::string_view kHelpBeforeLineKeys =
    "Asks the share service for the download addresses and the file name of each share\n"
    "address, one request per address, and prints what the window's boxes would show.\n"
    "\n"
    "  ADDRESS      a share address; the pick code is what follows its last \"/\"\n"
    "  -            read addresses from standard input, one a line (an empty line is the\n"
    "               empty address)\n"
    "  --json       one JSON object a line per address: address, ";
constexpr std::string_view kHelpAfterLineKeys =
    "\n"
    "               file_name as the boxes show them, and message when the empty-input or\n"
    "               expired-code message was shown; error for an address not analysed\n"
    "  --aria2      an input file for aria2c -i: each share's addresses on one line,\n"
    "               separated by tabs, then \"  out=\" and the file name\n"
    "  --rpc [URL]  add each share with a download address to the aria2 running at URL\n"
    "               (http://127.0.0.1:6800/jsonrpc when no URL follows) over its JSON-RPC, its\n"
    "               addresses as mirrors and the file name as \"out\"; prints the address, the\n"
    "               gid and the file name, or with --json address, gid, file_name (or error)\n"
    "  --check      with --rpc: only check that aria2 answers and takes the secret\n"
    "  --dir DIR    with --rpc: aria2's download folder\n"
    "  --rpc-option NAME=VALUE  with --rpc: any other aria2 option for each download\n"
    "  --rpc-secret-file FILE   with --rpc: aria2's --rpc-secret is the file's first line;\n"
    "               else it comes from KELO_ARIA2_SECRET, or from the URL as\n"
    "               http://token:SECRET@HOST:PORT/jsonrpc\n"
    "  -h, --help   this text\n"
    "  -V, --version  the version and the service it asks\n"
    "\n"
    "Exit status: 0 when every address gave at least one download address that was written\n"
    "(with --rpc: was added), 1 when some did not or standard output could not be written, 2\n"
    "for a usage error, 3 when aria2 could not be reached or refused the secret.\n";

std::string helpText() {
  std::string lineKeys;  // "unicom, telecom, backup,"
  for (const ResultLine& line : kResultLines) {
    if (!lineKeys.empty()) lineKeys.push_back(' ');
    lineKeys.append(line.jsonKey).push_back(',');
  }
  return std::string(kHelpBeforeLineKeys) + lineKeys + std::string(kHelpAfterLineKeys);
}

// The addresses of the command line and of standard input, in order. A line of standard input
// is read only when its turn comes, so that a person typing addresses gets each result at once.
class AddressQueue {
 public:
  AddressQueue(std::vector<AddressSource> sources, Console& console)
      : sources_(std::move(sources)), console_(console) {
    for (const AddressSource& source : sources_) {
      if (std::holds_alternative<InputAddress>(source)) ++fromArguments_;
      else readsInput_ = true;
    }
  }

  std::optional<InputAddress> next() {
    while (index_ < sources_.size()) {
      AddressSource& source = sources_[index_];
      if (auto* address = std::get_if<InputAddress>(&source)) {
        ++index_;
        return std::move(*address);
      }
      if (std::optional<InputAddress> line = console_.readAddress()) return line;
      ++index_;
    }
    return std::nullopt;
  }

  // The number of addresses in all; unknown while standard input is among them.
  std::optional<size_t> total() const {
    if (readsInput_) return std::nullopt;
    return fromArguments_;
  }

 private:
  std::vector<AddressSource> sources_;
  Console& console_;
  size_t index_ = 0;
  size_t fromArguments_ = 0;
  bool readsInput_ = false;
};

// One line on standard error, rewritten for each address and blanked at the end.
class ProgressLine {
 public:
  explicit ProgressLine(Console& console) : console_(console) {}
  ~ProgressLine() { clear(); }

  void show(size_t current, std::optional<size_t> total) {
    std::string text = "kelo-cli: address " + std::to_string(current);
    if (total) text += "/" + std::to_string(*total);
    write(text);
  }
  void clear() {
    if (width_ != 0) write("");
  }

 private:
  // Spaces, not a terminal escape, blank what a longer line left: every console understands them.
  void write(const std::string& text) {
    std::string line = "\r" + text;
    if (text.size() < width_) line += std::string(width_ - text.size(), ' ') + "\r" + text;
    width_ = text.size();
    console_.writeErr(line);
  }

  Console& console_;
  size_t width_ = 0;
};

// An address as a note on standard error names it: printable, and cut short when it is long.
std::string noteAddress(const InputAddress& address) {
  constexpr size_t kShownBytes = 200;
  std::string shown = printableUtf8(address.shown);
  if (shown.size() <= kShownBytes) return shown;
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

constexpr std::string_view kEveryAddressLeftOut =
    "no download address aria2 can take (each holds a space, a control or a format character)";

// What one address writes: its result on standard output, a note on standard error.
struct Written {
  std::string out;
  std::string note;
};

Written writtenFor(const InputAddress& address, const AddressResult& result, OutputFormat format,
                   bool withAddress) {
  switch (format) {
    case OutputFormat::Plain:
      return {plainResult(address, result, withAddress), {}};
    case OutputFormat::Json:
      return {jsonResult(address, result), {}};
    case OutputFormat::Aria2:
      break;
  }
  Written written{aria2Result(result), {}};
  if (written.out.empty()) {
    const std::string why = result.message             ? consoleText(*result.message)
                            : result.hasDownloadAddress() ? std::string(kEveryAddressLeftOut)
                                                          : std::string("no download address");
    written.note = "kelo-cli: " + noteAddress(address) + ": " + why + "\n";
  }
  return written;
}

Written writtenForProblem(const InputAddress& address, OutputFormat format) {
  return {format == OutputFormat::Json ? jsonProblem(address) : std::string(),
          "kelo-cli: " + noteAddress(address) + ": " + address.problem.value_or("") +
              ", not analysed\n"};
}

}  // namespace

bool outputDelivered(Console& console) {
  const std::optional<std::string> failure = console.flushOut();
  if (!failure) return true;
  console.writeErr("kelo-cli: cannot write standard output: " + *failure + "\n");
  return false;
}

int runCli(Options options, Console& console, http::HttpClient& http) {
  if (!options.usageError.empty()) {
    console.writeErr("kelo-cli: " + options.usageError + "\n" + std::string(kUsage) +
                     "Try 'kelo-cli --help' for more.\n");
    return kExitUsage;
  }
  if (options.help) {
    console.writeOut(std::string(kUsage) + "\n" + helpText());
    return outputDelivered(console) ? kExitAllFound : kExitSomeNotFound;
  }
  if (options.version) {
    console.writeOut("kelo-cli " + std::string(config::kVersion) + " (service " +
                     std::string(config::kApiHost) + ")\n");
    return outputDelivered(console) ? kExitAllFound : kExitSomeNotFound;
  }

  // Output that cannot be written at all (a closed stream) costs no request.
  if (!outputDelivered(console)) return kExitSomeNotFound;

  if (options.rpc) {
    AddressQueue queue(std::move(options.sources), console);
    return runRpc(*options.rpc, options.format, [&queue] { return queue.next(); }, console, http);
  }

  ConsoleSeam seam(http);
  AddressQueue queue(std::move(options.sources), console);
  // With standard input the count is unknown: every result is shown under its address, and
  // the progress line starts with the second address.
  const std::optional<size_t> total = queue.total();
  const bool several = !total || *total > 1;
  const bool showProgress = console.errIsTerminal();
  ProgressLine progress(console);
  int status = kExitAllFound;
  size_t done = 0;
  bool printedBlock = false;
  while (std::optional<InputAddress> address = queue.next()) {
    if (showProgress && (total ? *total > 1 : done != 0)) progress.show(done + 1, total);

    Written written;
    if (address->problem) {
      written = writtenForProblem(*address, options.format);
      status = kExitSomeNotFound;
    } else {
      const AddressResult result = analyzeAddress(seam, address->text);
      written = writtenFor(*address, result, options.format, several);
      // A download address counts only when it is written: aria2 input without one has none.
      const bool found = result.hasDownloadAddress() &&
                         (options.format != OutputFormat::Aria2 || !written.out.empty());
      if (!found) status = kExitSomeNotFound;
      // Plain blocks are separated by an empty line.
      if (options.format == OutputFormat::Plain && printedBlock) written.out.insert(0, "\n");
      printedBlock = printedBlock || options.format == OutputFormat::Plain;
    }
    // The progress line goes before anything else is written: standard output may be the
    // same terminal.
    if (!written.note.empty() || !written.out.empty()) progress.clear();
    if (!written.note.empty()) console.writeErr(written.note);
    console.writeOut(written.out);
    // The first write that fails ends the run: its reader has gone or its disk is full, and every
    // later request would be made for nothing.
    if (!outputDelivered(console)) return kExitSomeNotFound;
    ++done;
  }
  return status;
}

}  // namespace kelo::cli
