// The Analyze command: asks the service about the pick code and cuts the download addresses out
// of the reply text by fixed markers, without parsing it.
#include "app/analyze_command.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "app/file_name_lookup.h"
#include "app/result_lines.h"
#include "text/searched_text.h"
#include "text/text.h"
#include "text/unescape.h"
#include "app/build_config.h"

namespace kelo {
namespace {

// 请正确输入Kelo网盘地址!!!
constexpr std::string_view kEmptyInputMessage =
    "\xC7\xEB\xD5\xFD\xC8\xB7\xCA\xE4\xC8\xEB"
    "Kelo"
    "\xCD\xF8\xC5\xCC\xB5\xD8\xD6\xB7"
    "!!!";
// 提取码不存在或已过期。
constexpr std::string_view kExpiredCodeMessage =
    "\xCC\xE1\xC8\xA1\xC2\xEB\xB2\xBB\xB4\xE6\xD4\xDA\xBB\xF2\xD2\xD1\xB9\xFD\xC6\xDA\xA1\xA3";

constexpr std::string_view kPickCodeInfoPath =
    "/?ct=upload_api&ac=get_pick_code_info&version=1160&pickcode=";
constexpr std::string_view kPathSeparator = "/";
constexpr std::string_view kFailureMarker = "false";
constexpr std::string_view kAddressStart = "http://";
constexpr std::string_view kListSeparator = "},{";
constexpr std::string_view kLastAddressKey = "UrlKey";
// The address, its closing quote, "},{" and the 7 bytes of "Url":" that open the next entry.
constexpr int64_t kRemovalExtra = 11;

// Position arithmetic runs on 64 bits; a result beyond 32 bits is pinned to the nearest 32-bit
// value, which every text operation treats exactly like the exact value (a count past the end
// or a start before the first byte).
int32_t pinned(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void showInAllLines(Seam& seam, std::string_view message) {
  for (const ResultLine& line : kResultLines) seam.setControlText(line.box, message);
}

Text PickCodeInfoRequest(Seam& seam, std::string_view pickCode) {
  const Text prefix = concatText({"http://", config::kApiHost, kPickCodeInfoPath});
  const Text url = concatText({prefix, pickCode});
  return bytesToText(seam.httpReadFile(url));
}

// An address goes to the first line whose host it names, else to the line of its position.
ControlId lineFor(std::string_view address, size_t position) {
  for (const ResultLine& line : kResultLines) {
    if (findText(address, line.hostMarker) != -1) return line.box;
  }
  return kResultLines[position].box;
}

}  // namespace

void AnalyzeCommand(Seam& seam, const FileNameLookup& lookup) {
  const Text address = seam.controlText(ControlId::Main_EditBox1);
  if (compareText(address, "") == 0) {
    showInAllLines(seam, kEmptyInputMessage);
    return;
  }

  const int64_t addressLength = textLength(address);
  const int64_t lastSeparator = findTextReverse(address, kPathSeparator);
  const Text pickCode = textRight(address, pinned(addressLength - lastSeparator));

  const Text reply = PickCodeInfoRequest(seam, pickCode);
  if (findText(reply, kFailureMarker) != -1) {
    showInAllLines(seam, kExpiredCodeMessage);
    return;
  }

  {
    // The working copy goes before the lookup starts, which holds the reply's size twice more.
    // The markers are first searched for together, in one pass over the copy; after a removal
    // only the bytes from shortly before it on are searched again, since nothing before changed.
    SearchedText work(unescapeSlashes(reply), {kAddressStart, kListSeparator, kLastAddressKey});
    for (size_t position = 0; position < kResultLines.size(); ++position) {
      const bool last = position + 1 == kResultLines.size();
      const int64_t start = work.find(kAddressStart);
      const int64_t end = !last ? int64_t{work.find(kListSeparator)} - 1
                                : int64_t{work.find(kLastAddressKey)} - 3;
      const Text found = textMid(work.text(), pinned(start), pinned(end - start));
      seam.setControlText(lineFor(found, position), found);
      if (!last) work.remove(pinned(start), pinned(end + kRemovalExtra - start));
    }
  }

  lookup(seam, reply);
}

void AnalyzeCommand(Seam& seam) { AnalyzeCommand(seam, lookupFileName); }

}  // namespace kelo
