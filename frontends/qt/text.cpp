// Texts and Qt strings through the project's GB18030 codec.
#include "frontends/qt/text.h"

#include <string>

#include "app/shown_text.h"
#include "encoding/gb18030.h"

namespace kelo::qt {
namespace {

// QString copies the units, so the temporary UTF-16 string may end as soon as the call returns.
QString fromUtf16(const std::u16string& wide) {
  return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

}  // namespace

QString toQString(std::string_view gbk) { return fromUtf16(utf16FromGb18030(gbk)); }

QString toShownQString(std::string_view gbk) { return fromUtf16(shownUtf16(gbk)); }

Text toText(const QString& unicode) {
  std::u16string_view wide(reinterpret_cast<const char16_t*>(unicode.utf16()),
                           static_cast<size_t>(unicode.size()));
  // Without a U+0000, find gives npos and the whole text is kept; otherwise "x\0y" converts only
  // "x".
  wide = wide.substr(0, wide.find(u'\0'));
  return gb18030FromUtf16(wide);
}

}  // namespace kelo::qt
