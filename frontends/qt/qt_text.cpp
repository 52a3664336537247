// Texts and Qt strings through the project's GB18030 codec.
#include "frontends/qt/qt_text.h"

#include <string>

#include "app/shown_text.h"
#include "encoding/gb18030.h"

namespace kelo::qt {

// The project's codec turns the GB18030 bytes into UTF-16 code units, and QString copies those
// units. Both char16_t and QChar are 16-bit units, so the cast reads the buffer as it stands.
QString toQString(std::string_view gbk) {
  const std::u16string wide = utf16FromGb18030(gbk);
  return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

QString toShownQString(std::string_view gbk) {
  const std::u16string wide = shownUtf16(gbk);
  return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

Text toText(const QString& unicode) {
  std::u16string_view wide(reinterpret_cast<const char16_t*>(unicode.utf16()),
                           static_cast<size_t>(unicode.size()));
  // When there is no U+0000, find returns npos and substr keeps the whole string; otherwise the
  // text is cut at the first one, so "ab\0c" becomes "ab".
  wide = wide.substr(0, wide.find(u'\0'));
  return gb18030FromUtf16(wide);
}

}  // namespace kelo::qt
