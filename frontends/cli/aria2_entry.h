// One share as a download for aria2: its addresses as mirrors of one file, and the name to save
// it under. The input file of --aria2 and the calls of --rpc are both written from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontends/cli/address_result.h"

namespace kelo::cli {

struct Aria2Entry {
  std::vector<std::string> uris;  // UTF-8, in the order of the boxes
  std::optional<std::string> out;  // the safe file name, when the box holds a usable one
};

// The entry of a result with at least one download address aria2 can take: an address holding a
// space or a character unsafe in output is left out (in an input file a leading blank reads as an
// option line and a line break starts another entry). Nothing when no address is left.
std::optional<Aria2Entry> aria2Entry(const AddressResult& result);

}  // namespace kelo::cli
