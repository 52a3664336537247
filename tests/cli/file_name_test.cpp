// The name handed to aria2: what 编辑框6 shows, decoded and made safe to save a file under.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/file_name_lookup.h"
#include "encoding/gb18030.h"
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

TEST(SafeFileName, HostileNamesComeOutSafeOnEverySystem) {
  const std::string longStem(300, 'a');
  std::string chinese;  // 100 three-byte characters: a cut lands inside one unless it looks
  for (int i = 0; i < 100; ++i) chinese += "\xE4\xB8\xAD";
  const struct {
    std::string utf8;
    std::string safe;
  } cases[] = {
      // Bidirectional and other invisible format characters become '_' like '/' does.
      {"invoice\u202Etxt.exe", "invoice_txt.exe"},
      {"\u2066a\u2067b\u2068c\u2069\u200E\u200F.pdf", "_a_b_c___.pdf"},
      {"zero\u200Bwidth\uFEFF\u00AD.txt", "zero_width__.txt"},
      {"tag\U000E0041.txt", "tag_.txt"},
      {"line\u2028para\u2029.txt", "line_para_.txt"},
      // C1 controls are dropped like C0 ones; other characters of those blocks stay.
      {"csi\u009B2J\u0085.txt", "csi2J.txt"},
      {"caf\u00E9 \u00A0x.txt", "caf\u00E9 \u00A0x.txt"},
      // Windows device names, whatever the case and extension, get a leading '_'.
      {"CON", "_CON"}, {"nul.txt", "_nul.txt"}, {"Aux.tar.gz", "_Aux.tar.gz"},
      {"com1", "_com1"}, {"LPT9.log", "_LPT9.log"}, {"COM\u00B9.txt", "_COM\u00B9.txt"},
      {"con .txt", "_con .txt"}, {"PRN.", "_PRN"},
      {"CONSOLE.txt", "CONSOLE.txt"}, {"com10", "com10"}, {"xnul", "xnul"},
      {"lpt", "lpt"}, {"a.con", "a.con"},
      // Names over 255 bytes are cut on a character boundary; the extension stays.
      {longStem + ".tar.gz", std::string(252, 'a') + ".gz"},
      {longStem, std::string(255, 'a')},
      {chinese + ".mp4", chinese.substr(0, 249) + ".mp4"},
      {chinese, chinese.substr(0, 255)},
      {"b." + longStem, "b." + std::string(253, 'a')},
      {std::string(254, 'a') + " " + std::string(20, 'b'), std::string(254, 'a')},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> safe = safeFileName(gb18030FromUtf8(c.utf8));
    ASSERT_TRUE(safe) << c.utf8;
    EXPECT_EQ(*safe, c.safe) << c.utf8;
    EXPECT_LE(safe->size(), 255u) << c.utf8;
  }
}

}  // namespace
}  // namespace kelo::cli
