// The name handed to aria2: what 编辑框6 shows, decoded and made safe to save a file under.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/file_name_lookup.h"
#include "unit/fake_seam.h"
#include "frontends/cli/file_name.h"

namespace kelo::cli {
namespace {

// A reply whose file name is `name`: quote, backslash and control bytes as JSON escapes, every
// other byte raw (a character is read whole, whatever its later bytes: four bytes when the
// second is 0x2A-0x3F, else two).
std::string replyNamed(std::string_view name) {
  std::string escaped;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < name.size()) {
      const auto second = static_cast<unsigned char>(name[i + 1]);
      const size_t length = second >= 0x2A && second <= 0x3F ? 4 : 2;
      escaped.append(name.substr(i, length));
      i += length - 1;
    } else if (byte == '"' || byte == '\\') {
      escaped.append({'\\', static_cast<char>(byte)});
    } else if (byte < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      escaped.append(code);
    } else {
      escaped.push_back(static_cast<char>(byte));
    }
  }
  return R"({"data":{"FileName":")" + escaped + R"("}})";
}

TEST(DecodeShownName, UndoesWhatTheFileNameBoxShows) {
  const std::string names[] = {
      "abc.zip",
      "a/b\\c\"d.zip",
      "tab\there\nline\rcr\b\f\x01\x1f\x7f",
      "\xD6\xD0\xCE\xC4.zip",             // 中文.zip
      "\x81\x5C/\x81\x22.zip",            // second bytes 0x5C and 0x22 are no escape and no quote
      "\x81\x30\x87\x32 four-byte",       // Ä as four bytes
      "\x81\x3A\\n four-byte",          // its later bytes a backslash and 'n': no escape
      "\\u0041 stays an escape's text",
  };
  for (const std::string& name : names) {
    testing::FakeSeam seam;
    lookupFileName(seam, replyNamed(name));
    const Text shown = seam.controls.at(ControlId::Main_EditBox6);
    EXPECT_EQ(decodeShownName(shown), name) << shown;
  }
}

TEST(DecodeShownName, KeepsWhatNoWriterEscapeExplains) {
  EXPECT_EQ(decodeShownName("a\\"), "a\\");
  EXPECT_EQ(decodeShownName("a\\x"), "a\\x");
  EXPECT_EQ(decodeShownName("\\u12"), "\\u12");
  EXPECT_EQ(decodeShownName("\\u0000x"), "\\u0000x");
  EXPECT_EQ(decodeShownName("\\u4e2d"), "\xD6\xD0");
  EXPECT_EQ(decodeShownName("\x81"), "\x81");  // a cut-off character stays as it is
}

TEST(SafeFileName, NoSeparatorsNoControlsNoEmptyName) {
  const struct {
    std::string decoded;
    std::optional<std::string> safe;
  } cases[] = {
      {"abc.zip", "abc.zip"},
      {"\xD6\xD0\xCE\xC4.zip", "中文.zip"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a\\b/c", "a_b_c"},
      {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
      {"new\nline\tand\x01\x7f", "newlineand"},
      {"  spaced.zip . ", "spaced.zip"},
      {".hidden", ".hidden"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {" \t\n", std::nullopt},
      {"\x80\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // not characters: shown as U+FFFD
  };
  for (const auto& c : cases) {
    EXPECT_EQ(safeFileName(c.decoded), c.safe) << c.decoded;
  }
}

}  // namespace
}  // namespace kelo::cli
