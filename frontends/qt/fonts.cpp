// Fonts of the designs, with Linux faces standing in for the Windows ones.
#include "frontends/qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "frontends/qt/text.h"

namespace kelo::qt {
namespace {

constexpr char kGuiFace[] = "MS Shell Dlg";

void installFontSubstitutes() {
  // 宋体 is a Song (Ming) face: Noto Serif CJK comes with every installation of ours and is
  // also what the Wine prefix gives the Windows program, so both programs look alike.
  const QStringList song{"SimSun", "Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC",
                         "WenQuanYi Zen Hei"};
  QFont::insertSubstitutions(QStringLiteral("宋体"), song);
  QFont::insertSubstitutions("SimSun", song.mid(1));
  // Tahoma is a narrow humanist sans; these have the same build and cover Latin and Cyrillic.
  QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Noto Sans", "Liberation Sans"});
  // The dialog face of a Chinese Windows draws Latin and Chinese from one sans face; the Chinese
  // Wine prefix of the Windows program resolves it to Noto Sans CJK as well.
  QFont::insertSubstitutions(kGuiFace, {"Noto Sans CJK SC", "Source Han Sans SC",
                                        "WenQuanYi Zen Hei", "Droid Sans Fallback", "DejaVu Sans"});
}

// The design's face if it is installed, else the first installed of its substitutes. Qt tries a
// face that is not installed by asking fontconfig for its fallbacks, a sort of every font on the
// system, before it looks at the substitutes; naming an installed face skips that sort, which
// would otherwise cost each window's first text a millisecond before the window appears.
QString installedFace(const QString& face) {
  static const QStringList installed = QFontDatabase::families();
  for (const QString& candidate : QStringList(face) + QFont::substitutes(face)) {
    if (installed.contains(candidate, Qt::CaseInsensitive)) return candidate;
  }
  return face;
}

}  // namespace

void installDesignFonts(QApplication& app) {
  installFontSubstitutes();
  app.setFont(defaultGuiFont());
}

QFont defaultGuiFont() {
  // A Chinese Windows's default GUI font: its dialog face at 12-pixel characters (9 points).
  // The desktop's default (often DejaVu Sans, whose Latin letters are wider) would push the
  // home page past the right edge of the label that shows it.
  return designFont(FontSpec{.face = kGuiFace, .height = 12});
}

QFont designFont(const std::optional<FontSpec>& design) {
  if (!design) return QApplication::font();
  QFont font(installedFace(toQString(design->face)));
  font.setPixelSize(design->height);
  // Qt's weights are on the same 1-1000 scale as the designs' (400 normal, 700 bold).
  font.setWeight(static_cast<QFont::Weight>(design->weight));
  font.setItalic(design->italic);
  font.setUnderline(design->underline);
  font.setStrikeOut(design->strikeOut);
  return font;
}

}  // namespace kelo::qt
