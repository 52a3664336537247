// Reading the command line into options and address sources.
#include "frontends/cli/options.h"

namespace kelo::cli {

Options parseOptions(std::vector<InputAddress> arguments) {
  Options options;
  bool formatGiven = false;
  bool stdinGiven = false;
  bool onlyAddresses = false;
  // This runs first, on the whole argument list, and it may already set usageError before any word
  // below is looked at.
  options.rpc = takeRpcOptions(arguments, options.usageError);
  // Giving the same format twice is allowed. A conflicting one overwrites any earlier usageError,
  // and the later format is still the one stored.
  const auto setFormat = [&](OutputFormat format) {
    if (formatGiven && options.format != format) {
      options.usageError = "--json and --aria2 cannot be used together";
    }
    options.format = format;
    formatGiven = true;
  };
  for (InputAddress& argument : arguments) {
    const std::string& word = argument.shown;
    // An empty argument, a word not starting with '-', or anything after "--" is an address. The
    // test uses the UTF-8 `shown` form.
    if (onlyAddresses || word.empty() || word.front() != '-') {
      options.sources.emplace_back(std::move(argument));
    } else if (word == "--") {
      onlyAddresses = true;
    } else if (word == "-") {
      if (stdinGiven) options.usageError = "standard input (\"-\") can be read only once";
      stdinGiven = true;
      options.sources.emplace_back(StandardInput{});
    } else if (word == "--json") {
      setFormat(OutputFormat::Json);
    } else if (word == "--aria2") {
      setFormat(OutputFormat::Aria2);
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version" || word == "-V") {
      options.version = true;
    } else if (options.usageError.empty()) {
      options.usageError = "unknown option: " + word;
    }
  }
  // With --rpc, whether addresses are needed is left to checkRpcCombination. --help or --version
  // alone raise no "no address" error.
  if (options.rpc && !options.help && !options.version) {
    checkRpcCombination(*options.rpc, options.format, !options.sources.empty(),
                        options.usageError);
  } else if (options.usageError.empty() && !options.help && !options.version &&
             options.sources.empty()) {
    options.usageError = "no address given";
  }
  return options;
}

}  // namespace kelo::cli
