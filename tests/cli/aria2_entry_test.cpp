// The aria2 entry of one address: which address boxes it carries and its out= line.
#include <gtest/gtest.h>

#include <string>

#include "frontends/cli/address_result.h"
#include "frontends/cli/output_formats.h"

namespace kelo::cli {
namespace {

TEST(Aria2Entry, CarriesOnlyAddressesAria2ReadsAsOneEntry) {
  const std::string u = "http://cu/a.zip", t = "http://ct/a.zip", b = "http://bak/a.zip";
  const struct {
    const char* what;
    AddressResult result;
    std::string entry;
  } cases[] = {
      {"three addresses and a name", {u, t, b, "a.zip", {}},
       u + "\t" + t + "\t" + b + "\n  out=a.zip\n"},
      {"empty boxes left out", {"", t, "", "", {}}, t + "\n"},
      // A blank would start an option line, a line break another entry.
      {"a space, the last byte refused", {"http://cu/a b.zip", t, b, "a.zip", {}},
       t + "\t" + b + "\n  out=a.zip\n"},
      {"a line break", {u, "http://ct/a\n.zip", b, "", {}}, u + "\t" + b + "\n"},
      {"DEL", {u, t, "http://bak/a\x7F.zip", "", {}}, u + "\t" + t + "\n"},
      {"the first byte after the refused ones kept", {"http://cu/a!.zip", "", "", "", {}},
       "http://cu/a!.zip\n"},
      {"nothing usable", {"a b", "", "\t", "a.zip", {}}, ""},
      {"a message in the boxes", {"m", "m", "m", "", Text("m")}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(aria2Result(c.result), c.entry) << c.what;
  }
}

}  // namespace
}  // namespace kelo::cli
