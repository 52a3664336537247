// MainWindow against its design: place, size, controls, texts, tab order, keyboard, read-only
// boxes, the skin's colours, the bytes of control texts.
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>

#include "app/build_config.h"
#include "app/commands.h"
#include "app/shown_text.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/skin.h"
#include "qt_fixture.h"

using namespace kelo;
using namespace kelo::testing;
using enum kelo::ControlId;

namespace {

// Reads one pixel as a QColor built from a QRgb, which Qt sets to full opacity, so comparisons
// with opaque colours such as the skin's frame ignore the image's alpha.
QColor pixelOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)); }

// Maps a point given in the control's own coordinates into its top-level window's coordinates, so
// that it can index a grab of the whole MainWindow.
QPoint windowPos(const QWidget* control, QPoint at) { return control->mapTo(control->window(), at); }

}  // namespace

// Each slot builds its own Program, so every test starts from a fresh MainWindow with its focus in
// the address box.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensCentredAtItsFixedSizeWithFocusInTheAddressBox() {
    Program program;
    QVERIFY(program.isActive());
    qt::DesignWindow& w = program.main();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.frameGeometry().size(), QSize(537, 295));
    // Centring uses integer halves of the leftover space: on a 1920×1080 screen the top-left is
    // (1383/2, 785/2) = (691, 392) from the screen's corner.
    QCOMPARE(w.frameGeometry().topLeft(),
             screen.topLeft() + QPoint((screen.width() - 537) / 2, (screen.height() - 295) / 2));
    // Equal minimum and maximum sizes are how the window is kept from being resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelo网盘下载助手 ") + QLatin1String(config::kVersion));
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w.windowType(), Qt::Window);
    // The program icon: the four pictures of the Windows icon.
    QCOMPARE(w.windowIcon().availableSizes(),
             (QList<QSize>{QSize(48, 48), QSize(32, 32), QSize(24, 24), QSize(16, 16)}));
    QCOMPARE(QApplication::focusWidget(), program.control(Main_EditBox1));
    // The boxes are read through the seam, as the rest of the program reads them, so an empty Text
    // proves that nothing was filled in at start.
    for (ControlId box : {Main_EditBox1, Main_EditBox2, Main_EditBox3, Main_EditBox4, Main_EditBox6}) {
      QCOMPARE(program.seam().controlText(box), Text());
    }
  }

  // Walks the design's controls and checks each widget against its entry. A control with no
  // container must be a direct child of MainWindow, and its geometry is the design's rectangle in
  // its parent's coordinates.
  void everyControlStandsAtItsPlaceWithItsTextAndSettings() {
    Program program;
    const WindowDesign& design = mainWindowDesign();
    for (const ControlDesign& c : design.controls) {
      const QWidget* widget = program.control(c.id);
      const QString id = QString::number(static_cast<int>(c.id));
      QVERIFY2(widget, qPrintable(id));
      const QWidget* container = c.container == None ? &program.main() : program.control(c.container);
      QVERIFY2(widget->parentWidget() == container, qPrintable(id));
      QCOMPARE(widget->geometry(), QRect(c.x, c.y, c.width, c.height));
      QCOMPARE(program.seam().controlText(c.id), Text(c.text));
      // Only a non-negative tabIndex takes focus, by Tab or by click; a negative one gives a
      // control that never takes focus.
      QCOMPARE(widget->focusPolicy(), c.tabIndex >= 0 ? Qt::StrongFocus : Qt::NoFocus);
      // A design font sets the pixel height and a normal weight; without one the widget must keep
      // the application font unchanged.
      if (c.font) {
        QCOMPARE(widget->font().pixelSize(), c.font->height);
        QCOMPARE(widget->font().weight(), QFont::Normal);
      } else {
        QCOMPARE(widget->font(), QApplication::font());
      }
      switch (c.type) {
        case ControlType::EditBox: {
          const auto* edit = qobject_cast<const QLineEdit*>(widget);
          QVERIFY2(edit, qPrintable(id));
          QCOMPARE(edit->isReadOnly(), c.readOnly);
          QCOMPARE(edit->palette().color(QPalette::Text),
                   QColor(c.textColour->red, c.textColour->green, c.textColour->blue));
          QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
          // At least 2^30 characters, far above QLineEdit's default limit of 32767, so that a box
          // never cuts a long text by itself.
          QVERIFY(edit->maxLength() >= 1 << 30);
          break;
        }
        case ControlType::Button: {
          const auto* button = qobject_cast<const QPushButton*>(widget);
          QVERIFY2(button, qPrintable(id));
          // Without a default or auto-default button, Enter in the window presses nothing.
          QVERIFY(!button->isDefault() && !button->autoDefault());
          break;
        }
        case ControlType::Label:
          QVERIFY(qobject_cast<const qt::DesignLabel*>(widget));
          break;
        case ControlType::GroupBox:
          QVERIFY(qobject_cast<const QGroupBox*>(widget));
          break;
        // Any picture box in MainWindow's design fails the test at once.
        case ControlType::PicBox:
          QFAIL("MainWindow has no picture box");
      }
    }
    QCOMPARE(program.control(Main_Label7)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(program.control(Main_GroupBox2)->cursor().shape(), Qt::ArrowCursor);
  }

  // The expected ring of ten controls; the address box is index 0 and already has the focus when
  // the test starts.
  void tabWalksTheTabOrderAndShiftTabWalksItBack() {
    Program program;
    QVERIFY(program.isActive());
    const std::vector<ControlId> order{Main_EditBox1, Main_Button1, Main_Button2, Main_EditBox2,
                                       Main_Button3,  Main_EditBox3, Main_Button4, Main_EditBox4,
                                       Main_EditBox6, Main_Button5};
    // Gives the box some text, so the selection check further down has something to compare.
    program.seam().setControlText(Main_EditBox2, "abc");
    for (size_t i = 1; i <= order.size(); ++i) {
      program.key(Qt::Key_Tab);
      // After i presses the focus is on order[i % 10]; the tenth Tab wraps round to order[0], the
      // address box.
      QCOMPARE(QApplication::focusWidget(), program.control(order[i % order.size()]));
    }
    // A box reached by Tab has its whole text selected.
    while (QApplication::focusWidget() != program.control(Main_EditBox2)) program.key(Qt::Key_Tab);
    // The while loop above has left the focus on EditBox2 after reaching it by Tab.
    QCOMPARE(qobject_cast<QLineEdit*>(program.control(Main_EditBox2))->selectedText(), "abc");
    // Shift+Tab goes back from EditBox2 and wraps from the first control to the last,
    // Main_Button5.
    for (ControlId expected : {Main_Button2, Main_Button1, Main_EditBox1, Main_Button5}) {
      program.key(Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), program.control(expected));
    }
  }

  void enterArrowsAndF1PressNothingAndKeepTheFocus() {
    Program program;
    QVERIFY(program.isActive());
    // An analysis would overwrite this box, with addresses or, failing, with nothing.
    program.seam().setControlText(Main_EditBox2, "untouched");
    // Types a share address so that, if Enter started an analysis, EditBox2 would be overwritten.
    QTest::keyClicks(program.control(Main_EditBox1), "http://share.kelopan.example/s/abc123");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1, Qt::Key_Down}) {
      program.key(key);
      QCOMPARE(QApplication::focusWidget(), program.control(Main_EditBox1));
    }
    QCOMPARE(program.seam().controlText(Main_EditBox2), Text("untouched"));

    // On a button neither Enter (no default button) nor an arrow key does anything.
    program.control(Main_Button5)->setFocus(Qt::OtherFocusReason);
    // Were any of these keys to open AboutWindow, the poll inside whileAboutOpen would see it,
    // close it and return true.
    const bool opened = whileAboutOpen(
        [&] {
          for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Right,
                              Qt::Key_Up, Qt::Key_Down}) {
            program.key(key);
            QCOMPARE(QApplication::focusWidget(), program.control(Main_Button5));
          }
        },
        [](qt::DesignWindow&) {});
    QVERIFY(!opened);
  }

  void escapeClosesTheWindowOnlyWithoutModifiers() {
    Program program;
    QVERIFY(program.isActive());
    // Escape with a modifier must leave the window shown, not closed.
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
      program.key(Qt::Key_Escape, modifier);
      QVERIFY(program.main().isVisible());
    }
    // The spy is made before the plain Escape, so it records the one closed signal that the key
    // emits.
    QSignalSpy closed(&program.main(), &qt::DesignWindow::closed);
    program.key(Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!program.main().isVisible());
    QVERIFY(program.main().isClosed());
  }

  void resultBoxesTakeNoTypingButCopy() {
    Program program;
    QVERIFY(program.isActive());
    const Text address = "http://cu-dl.kelopan.com.example/files/x/a.zip";
    // The text is set through the seam for each box, so the checks below compare against bytes the
    // program itself wrote.
    for (ControlId box : {Main_EditBox2, Main_EditBox3, Main_EditBox4, Main_EditBox6}) {
      program.seam().setControlText(box, address);
      program.control(box)->setFocus(Qt::TabFocusReason);
      // Typing, Backspace and Delete must all leave the seam's text unchanged.
      QTest::keyClicks(program.control(box), "typed");
      program.key(Qt::Key_Backspace);
      program.key(Qt::Key_Delete);
      QCOMPARE(program.seam().controlText(box), address);
      // Priming the clipboard with another text shows that the Ctrl+A, Ctrl+C pair really copied
      // the box.
      QGuiApplication::clipboard()->setText("before");
      program.key(Qt::Key_A, Qt::ControlModifier);
      program.key(Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(address));
    }
  }

  void theSkinDrawsInTheBlueScheme() {
    Program program;
    QVERIFY(program.isActive());
    // Scheme 1 is expected at start; the pixels below are the colours it draws with.
    QCOMPARE(qt::skin::scheme(), 1);
    const QImage shot = program.main().grab().toImage();
    const QColor frame(123, 158, 189);
    // Edit box: the scheme's frame outside, white inside it.
    for (ControlId box : {Main_EditBox1, Main_EditBox2, Main_EditBox6}) {
      const QWidget* edit = program.control(box);
      // Both the top-left corner and the middle of the right edge carry the frame colour; one
      // pixel further in, at (1, 1), is white.
      QCOMPARE(pixelOf(shot, windowPos(edit, {0, 0})), frame);
      QCOMPARE(pixelOf(shot, windowPos(edit, {edit->width() - 1, edit->height() / 2})), frame);
      QCOMPARE(pixelOf(shot, windowPos(edit, {1, 1})), QColor(255, 255, 255));
    }
    // Group box: the frame's left edge in the scheme's colour.
    const QWidget* group = program.control(Main_GroupBox2);
    QCOMPARE(pixelOf(shot, windowPos(group, {0, group->height() / 2})), frame);
    // Button: dark blue border with its corners left out, white at the top of the face.
    const QWidget* button = program.control(Main_Button3);
    const QColor face = program.main().palette().color(QPalette::Button);
    // The corner pixel shows the window's face colour, because the dark border starts one pixel in
    // on each side.
    QCOMPARE(pixelOf(shot, windowPos(button, {0, 0})), face);
    QCOMPARE(pixelOf(shot, windowPos(button, {1, 0})), QColor(0, 60, 116));
    QCOMPARE(pixelOf(shot, windowPos(button, {0, 1})), QColor(0, 60, 116));
    QCOMPARE(pixelOf(shot, windowPos(button, {5, 1})), QColor(255, 255, 255));
    // The group caption in its own colour: some pixel of it is close to (0, 96, 192).
    bool blueCaption = false;
    // Scans the group's top band, x 9 to 59 and y 0 to 11, for a pixel near (0, 96, 192): red
    // below 40, blue above 150, green between 61 and 129.
    for (int x = 9; x < 60 && !blueCaption; ++x) {
      for (int y = 0; y < 12 && !blueCaption; ++y) {
        const QColor c = pixelOf(shot, windowPos(group, {x, y}));
        blueCaption = c.red() < 40 && c.blue() > 150 && c.green() > 60 && c.green() < 130;
      }
    }
    QVERIFY(blueCaption);

    // scheme() is read with no window given, so the scheme is put back to 1 at the end before any
    // later test.
    program.seam().setSkinScheme(0);  // off: the frame is no longer the scheme's
    const QImage plain = program.main().grab().toImage();
    QVERIFY(pixelOf(plain, windowPos(program.control(Main_EditBox1), {0, 0})) != frame);
    program.seam().setSkinScheme(1);
  }

  void captionLabelsAreEngraved() {
    Program program;
    const int face = program.main().palette().color(QPalette::Button).lightness();
    // Four levels of lightness above the face count as light; that margin keeps small shading
    // differences from being counted.
    auto lighterThanFace = [&](QColor c) { return c.lightness() > face + 4; };
    for (ControlId id : {Main_Label1, Main_Label2, Main_Label6}) {
      const QImage label = program.control(id)->grab().toImage();
      // The white copy one pixel right of and below the black text: pixels lighter than the
      // background occur, and most of them lie right below a dark pixel of the text.
      int light = 0, dark = 0, lightBelowDark = 0;
      // The loops start at 1, so the up-left neighbour (x-1, y-1) always lies inside the picture.
      for (int y = 1; y < label.height(); ++y) {
        for (int x = 1; x < label.width(); ++x) {
          const QColor c = pixelOf(label, {x, y});
          if (lighterThanFace(c)) {
            ++light;
            if (QColor(label.pixel(x - 1, y - 1)).lightness() < face - 40) ++lightBelowDark;
          }
          if (c.lightness() < face - 120) ++dark;
        }
      }
      QVERIFY2(light > 10 && dark > 10, qPrintable(QString::number(static_cast<int>(id))));
      // More than half of the light pixels must sit just below and to the right of a pixel darker
      // than face − 40, which is the offset of the white copy.
      QVERIFY(lightBelowDark > light / 2);
    }
    // 标签7 is plain: nothing lighter than its background.
    const QImage link = program.control(Main_Label7)->grab().toImage();
    // Every pixel of Label7 must stay at or below face + 4, so it has no white copy.
    for (int y = 0; y < link.height(); ++y) {
      for (int x = 0; x < link.width(); ++x) QVERIFY(!lighterThanFace(pixelOf(link, {x, y})));
    }
  }

  void controlTextsKeepTheirBytesWhileShown() {
    Program program;
    auto* edit = qobject_cast<QLineEdit*>(program.control(Main_EditBox2));
    // GBK shows as Unicode in the widget and reads back as the same bytes.
    program.seam().setControlText(Main_EditBox2, gbk("中文.zip"));
    QCOMPARE(edit->text(), QStringLiteral("中文.zip"));
    QCOMPARE(program.seam().controlText(Main_EditBox2), gbk("中文.zip"));
    // Bytes that are no GB18030 text cannot survive the trip to Unicode and back; while the box
    // still shows what they became, reading gives the bytes written.
    const Text broken = "a\x81" "b\xff";
    // The literal above is split in two so that \x81 is not read together with the following b as
    // one hex escape.
    program.seam().setControlText(Main_EditBox2, broken);
    QCOMPARE(program.seam().controlText(Main_EditBox2), broken);
    // Once the box shows something else, its own text counts.
    edit->setText(QStringLiteral("新"));
    // Setting the widget's own text replaces the kept bytes; reading then encodes what the widget
    // shows.
    QCOMPARE(program.seam().controlText(Main_EditBox2), gbk("新"));
    // What the user typed into the address box reads as GBK; a U+0000 ends the text.
    edit = qobject_cast<QLineEdit*>(program.control(Main_EditBox1));
    // Only the part before the U+0000 is read back.
    edit->setText(QStringLiteral("提取码") + QChar(0) + QStringLiteral("x"));
    QCOMPARE(program.seam().controlText(Main_EditBox1), gbk("提取码"));
  }

  void aBoxShowsTheStartOfAHugeTextAndCopiesAllOfIt() {
    Program program;
    QVERIFY(program.isActive());
    // Past the units a box shows: a text whose end differs from its start.
    const Text whole = std::string(kMostShownUnits + 5000, 'a') + gbk("尾");
    const QString wholeShown =
        QString(kMostShownUnits + 5000, QLatin1Char('a')) + QStringLiteral("尾");
    auto* edit = qobject_cast<QLineEdit*>(program.control(Main_EditBox2));
    program.seam().setControlText(Main_EditBox2, whole);
    QCOMPARE(edit->text(), wholeShown.left(kMostShownUnits));
    QCOMPARE(program.seam().controlText(Main_EditBox2), whole);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    // Button2's click must put the whole text on the clipboard, not only the part the box shows.
    program.click(Main_Button2);
    QCOMPARE(clipboard->text(), wholeShown);

    // The box's menu copies as Ctrl+C does: a selection to the box's end takes the rest too.
    const auto copyFromMenu = [&] {
      const QPoint at(4, 4);
      // A keyboard-reason context menu event at (4, 4) opens the box's own menu, which is then
      // found as the active popup.
      QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
      QApplication::sendEvent(edit, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      const QList<QAction*> actions = menu->actions();
      const auto copy = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
        // Matches Qt's English menu text for the copy action.
        return a->text().startsWith(QStringLiteral("&Copy"));
      });
      QVERIFY(copy != actions.end());
      (*copy)->trigger();
      menu->close();
    };
    // This selection runs from 3 to the last shown unit, so the menu copy takes the hidden rest
    // too: mid(3).
    edit->setSelection(3, kMostShownUnits - 3);
    clipboard->setText("before");
    copyFromMenu();
    QCOMPARE(clipboard->text(), wholeShown.mid(3));
    // A selection that ends before the box's end copies only what it covers: four a's.
    edit->setSelection(3, 4);
    copyFromMenu();
    QCOMPARE(clipboard->text(), QStringLiteral("aaaa"));
    edit->setFocus(Qt::OtherFocusReason);
    // Selecting all the shown units with Ctrl+C gives the whole text, the same as Button2.
    edit->setSelection(0, kMostShownUnits);
    program.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), wholeShown);
  }

  void aWindowWhoseControlHasNoContainerIsIncomplete() {
    // No Program is made here, so the application still has to be set up.
    setUpOnce();
    const ControlDesign controls[] = {
        {.id = Main_EditBox1, .type = ControlType::EditBox, .container = Main_GroupBox1,
         .width = 10, .height = 10},
    };
    const WindowDesign design{.id = WindowId::Main, .title = "x", .width = 100, .height = 100,
                              .taskbarButton = true, .controls = controls};
    qt::QtSeam seam;
    qt::DesignWindow window(design, seam);
    // Main_GroupBox1, named as the container, is not in this one-control design, so the window
    // reports itself incomplete.
    QVERIFY(!window.isComplete());
  }
};

// QTEST_MAIN makes the application and runs every private slot as a test.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
