// Standard input into lines, lines and arguments into addresses, and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/cli/input_address.h"
#include "frontends/cli/line_reader.h"
#include "frontends/cli/options.h"
#include "frontends/cli/output_formats.h"

namespace kelo::cli {
namespace {

// All lines of `input`, read in pieces of `chunk` bytes; a cut line shows as "<cut>" + its start.
std::vector<std::string> linesOf(const std::string& input, size_t chunk) {
  size_t pos = 0;
  LineReader reader([&](char* buffer, size_t size) {
    const size_t count = std::min({size, chunk, input.size() - pos});
    input.copy(buffer, count, pos);
    pos += count;
    return count;
  });
  std::vector<std::string> lines;
  while (std::optional<InputLine> line = reader.next()) {
    lines.push_back(line->tooLong ? "<cut>" + line->bytes.substr(0, 3) : line->bytes);
  }
  return lines;
}

TEST(LineReader, SplitsAtLineFeedsWhateverTheChunks) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string input;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"a\rb\n", {"a\rb"}},
      {"\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {std::string(kMaxLineBytes, 'x') + "\nb", {std::string(kMaxLineBytes, 'x'), "b"}},
      {std::string(kMaxLineBytes + 1, 'y') + "\r\nb", {"<cut>yyy", "b"}},
      {std::string(3 * kMaxLineBytes, 'z'), {"<cut>zzz"}},
  };
  for (const auto& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{1} << 16}) {
      if (chunk < 64 && c.input.size() > 100) continue;  // a megabyte a byte at a time is slow
      EXPECT_EQ(linesOf(c.input, chunk), c.lines) << c.input.substr(0, 20) << " chunk " << chunk;
    }
  }
}

TEST(InputAddress, RefusesWhatIsNotFaithfullyText) {
  const struct {
    std::string utf8;
    std::string text;
    std::optional<std::string> problem;
  } cases[] = {
      {"s/abc", "s/abc", std::nullopt},
      {"s/\xE6\x8F\x90\xE5\x8F\x96", "s/\xCC\xE1\xC8\xA1", std::nullopt},  // 提取
      {"a\tb\x01", "a\tb\x01", std::nullopt},
      {"\xF0\x9F\x98\x80", "\x94\x39\xFC\x36", std::nullopt},  // U+1F600
      {"\xC0\xAF", "", "not valid UTF-8"},                   // overlong "/"
      {"\xED\xA0\x80", "", "not valid UTF-8"},               // a surrogate
      {"\xE6\x8F", "", "not valid UTF-8"},                   // cut off
      {std::string("a\0b", 3), "", "holds a 0 byte"},
  };
  for (const auto& c : cases) {
    const InputAddress address = addressFromUtf8(c.utf8);
    EXPECT_EQ(address.text, c.text) << c.utf8;
    EXPECT_EQ(address.problem, c.problem) << c.utf8;
  }
  EXPECT_EQ(addressFromUtf16(u"s/\u63d0").text, "s/\xCC\xE1");
  EXPECT_EQ(addressFromUtf16(u"s/\xD800x").problem, "not valid UTF-16");
  EXPECT_EQ(addressFromUtf16(u"s/\xD800x").shown, "s/\xEF\xBF\xBDx");
}

TEST(Options, FormatsAddressesAndUsageErrors) {
  const auto parse = [](std::vector<std::string> words) {
    std::vector<InputAddress> arguments;
    for (const std::string& word : words) arguments.push_back(addressFromUtf8(word));
    return parseOptions(std::move(arguments));
  };
  Options options = parse({"a", "--aria2", "-", "--", "--json", "-"});
  EXPECT_EQ(options.usageError, "");
  EXPECT_EQ(options.format, OutputFormat::Aria2);
  ASSERT_EQ(options.sources.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<StandardInput>(options.sources[1]));
  EXPECT_EQ(std::get<InputAddress>(options.sources[2]).text, "--json");
  EXPECT_EQ(std::get<InputAddress>(options.sources[3]).text, "-");

  EXPECT_EQ(parse({"--json", "--json", "a"}).usageError, "");
  EXPECT_NE(parse({"--json", "--aria2", "a"}).usageError, "");
  EXPECT_NE(parse({"-", "-"}).usageError, "");
  EXPECT_NE(parse({"-x", "a"}).usageError, "");
  EXPECT_NE(parse({}).usageError, "");
  // Each option in its short form too, alone on the line as a user types it.
  for (const char* help : {"--help", "-h"}) {
    EXPECT_TRUE(parse({help}).help) << help;
    EXPECT_EQ(parse({help}).usageError, "") << help;
  }
  for (const char* version : {"--version", "-V"}) {
    EXPECT_TRUE(parse({version}).version) << version;
    EXPECT_EQ(parse({version}).usageError, "") << version;
  }
  EXPECT_EQ(parse({""}).usageError, "");  // the empty address is an address
}

TEST(JsonString, EscapesWhatJsonRequires) {
  EXPECT_EQ(jsonString("a\"b\\c/\xE4\xB8\xAD"), "\"a\\\"b\\\\c/\xE4\xB8\xAD\"");
  EXPECT_EQ(jsonString("\b\f\n\r\t\x01\x1f\x7f"), R"("\b\f\n\r\t\u0001\u001f\u007f")");
}

}  // namespace
}  // namespace kelo::cli
