// Where MainWindow draws its texts: the home-page label whole within its rectangle, and the
// result boxes' texts on one baseline whatever script they are written in. Run at scale 1 and 2.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "frontends/qt/fonts.h"
#include "qt_fixture.h"

using namespace kelo;
using namespace kelo::testing;
using enum kelo::ControlId;

namespace {

// The columns and rows of a picture covered at least half by text of the given colour on a
// lighter background, in device pixels; an empty rectangle when there are none.
QRect inkBounds(const QImage& image, const QRect& within, QColor ink, QColor background) {
  const int full = qGray(background.rgb()) - qGray(ink.rgb());
  QRect bounds;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      if (2 * (qGray(background.rgb()) - qGray(image.pixel(x, y))) >= full) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace

class TextPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void theHomePageLabelShowsItsWholeTextInTheDefaultGuiFont() {
    Program program;
    auto* label = qobject_cast<QLabel*>(program.control(Main_Label7));
    QVERIFY(label);
    QCOMPARE(label->font(), qt::defaultGuiFont());
    QCOMPARE(QFontInfo(label->font()).pixelSize(), 12);
    QVERIFY(label->text().endsWith(QLatin1Char('/')));
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(textWidth <= label->width(),
             qPrintable(QStringLiteral("%1 px of text in %2 px").arg(textWidth).arg(label->width())));
    // The glyphs themselves, which may reach past their advance: the text drawn in a label
    // twice as wide keeps its ink within the real label's width.
    const qreal ratio = label->devicePixelRatioF();
    QImage wide((QSizeF(label->width() * 2, label->height()) * ratio).toSize(), QImage::Format_RGB32);
    wide.setDevicePixelRatio(ratio);
    const QColor face = label->palette().color(QPalette::Button);
    wide.fill(face);
    {
      QPainter painter(&wide);
      painter.setFont(label->font());
      painter.setPen(Qt::black);
      painter.drawText(QRect(0, 0, label->width() * 2, label->height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label->text());
    }
    const QRect ink = inkBounds(wide, wide.rect(), Qt::black, face);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.right() < qRound(label->width() * ratio),
             qPrintable(QStringLiteral("ink up to column %1 of %2").arg(ink.right()).arg(label->width() * ratio)));
    // And the label as shown ends with that same ink: nothing of it is cut.
    const QImage shown = label->grab().toImage();
    QCOMPARE(inkBounds(shown, shown.rect(), Qt::black, face).right(), ink.right());
  }

  void theResultBoxesDrawEveryTextOnOneBaseline() {
    // The descender of the "p" of ".zip" ends each text's ink: the same bottom row in every box
    // and after every prefix (Latin, Chinese, the two mixed), one pixel below the frame at the
    // top. A box centring its line would lift the ones with Chinese in them.
    Program program;
    const QList<QString> texts{QStringLiteral("a.zip"), QStringLiteral("中文.zip"),
                               QStringLiteral("下载 demo 文件.zip"), QStringLiteral("http://x.example/b.zip")};
    const ControlId boxes[] = {Main_EditBox2, Main_EditBox3, Main_EditBox4, Main_EditBox6};
    std::optional<int> bottom;
    for (ControlId id : boxes) {
      auto* box = qobject_cast<QLineEdit*>(program.control(id));
      QVERIFY(box);
      for (const QString& text : texts) {
        box->setText(text);
        box->setCursorPosition(0);
        const QImage shot = box->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        // Inside the two-pixel frame.
        const int frame = qRound(2 * ratio);
        const QRect ink = inkBounds(shot, shot.rect().adjusted(frame, frame, -frame, -frame),
                                    box->palette().color(QPalette::Text), Qt::white);
        const QString where = QStringLiteral("box %1, text %2").arg(static_cast<int>(id)).arg(text);
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        if (!bottom) bottom = ink.bottom();
        QVERIFY2(ink.bottom() == *bottom,
                 qPrintable(QStringLiteral("%1: ink ends on row %2, not %3").arg(where).arg(ink.bottom()).arg(*bottom)));
        QVERIFY2(ink.top() >= frame, qPrintable(where));
      }
    }
    // Where the line sits: its top one pixel inside the frame, as in a Windows single-line box,
    // so the baseline (the bottom of letters without descenders) is that far plus the ascent.
    auto* box = qobject_cast<QLineEdit*>(program.control(Main_EditBox2));
    box->setText(QStringLiteral("xxxx"));
    const QImage shot = box->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect ink = inkBounds(shot, shot.rect().adjusted(3, 3, -3, -3),
                                box->palette().color(QPalette::Text), Qt::white);
    const qreal baseline = (2 + 1 + QFontMetrics(box->font()).ascent()) * ratio;
    QVERIFY2(qAbs(ink.bottom() + 1 - baseline) <= 1,
             qPrintable(QStringLiteral("baseline at %1, not %2").arg(ink.bottom() + 1).arg(baseline)));
  }
};

QTEST_MAIN(TextPlacementTest)
#include "text_placement_test.moc"
