// The command line: the output format, --help, --version, and the addresses in order, where "-"
// stands for the lines of standard input.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frontends/cli/input_address.h"
#include "frontends/cli/output_formats.h"
#include "frontends/cli/rpc_options.h"

namespace kelo::cli {

struct StandardInput {};
using AddressSource = std::variant<InputAddress, StandardInput>;

struct Options {
  OutputFormat format = OutputFormat::Plain;
  bool help = false;
  bool version = false;
  std::vector<AddressSource> sources;
  std::optional<RpcOptions> rpc;  // --rpc: the shares go to a running aria2
  std::string usageError;  // not empty: the command line cannot be run
};

// `arguments` without the program's name. Options and addresses may mix; after "--" everything
// is an address, also when it starts with "-".
Options parseOptions(std::vector<InputAddress> arguments);

}  // namespace kelo::cli
