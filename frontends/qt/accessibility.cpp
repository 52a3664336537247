// The accessible interfaces of the program's windows, links, edit boxes and banner, and
// the names and captions given to the controls.
#include "frontends/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "app/accessibility.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/text.h"
#include "frontends/qt/window.h"

namespace kelo::qt {
namespace {

// The design record of one of the program's controls, or nullptr for any other widget. Qt may
// ask for a control's interface while the control is still being built (a line edit made
// read-only announces it at once), so this looks only at what is there from the start: the
// window the control is in and, once given, its name.
const ControlDesign* designOf(const QWidget* widget) {
  const auto* window = qobject_cast<const DesignWindow*>(widget->window());
  if (!window || widget == window) return nullptr;
  bool ok = false;
  const int id = widget->objectName().toInt(&ok);
  return ok ? findControl(window->design(), static_cast<ControlId>(id)) : nullptr;
}

bool isInDesignWindow(const QWidget* widget) {
  return widget != widget->window() && qobject_cast<const DesignWindow*>(widget->window());
}

// MainWindow a window, AboutWindow a dialog, modal while it is shown modally.
class WindowAccessible final : public QAccessibleWidget {
 public:
  explicit WindowAccessible(DesignWindow* window)
      : QAccessibleWidget(window, isModalDialog(window->design()) ? QAccessible::Dialog
                                                                   : QAccessible::Window) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
  }
};

// The home-page label: a link whose one action runs the command a left-button press runs.
class LinkAccessible final : public QAccessibleWidget {
 public:
  explicit LinkAccessible(DesignLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->text();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override { return {pressAction()}; }

  QString localizedActionName(const QString& action) const override {
    return action == pressAction() ? toQString(linkActionName())
                                   : QAccessibleWidget::localizedActionName(action);
  }

  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    // Queued, so that the assistive technology has its answer before the browser starts.
    QMetaObject::invokeMethod(
        label(), [label = label()] { emit label->leftButtonPressed(); },
        Qt::QueuedConnection);
  }

 private:
  DesignLabel* label() const { return static_cast<DesignLabel*>(widget()); }
};

// An edit box, read-only or not, in place of Qt's own line-edit interface, which reports a
// read-only box editable too, lets any assistive technology replace its text, and tells an empty
// run of text attributes at every offset: a screen reader that joins those runs reads the box's
// text one character short.
class EditBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit EditBoxAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
    // What Qt's own interface names as the signals by which the box controls other objects.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return readOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    QString s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Description) s = edit()->placeholderText();
    return s;
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
    } else if (!readOnly()) {
      edit()->setText(text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = readOnly();
    state.editable = !readOnly();
    state.selectableText = true;
    return state;
  }

  // Selection: a line edit has at most one.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !edit()->hasSelectedText()) return;
    *start = edit()->selectionStart();
    *end = edit()->selectionEnd();
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) edit()->setSelection(start, end - start);
  }

  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

  QString text(int start, int end) const override {
    const QString all = edit()->text();
    if (start < 0 || end < start || start > all.size()) return {};
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }

  // Offset -2 stands for the caret, as in Qt's own interface.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    return QAccessibleTextInterface::textBeforeOffset(atCaret(offset), boundary, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    return QAccessibleTextInterface::textAtOffset(atCaret(offset), boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    return QAccessibleTextInterface::textAfterOffset(atCaret(offset), boundary, start, end);
  }

  QRect characterRect(int offset) const override {
    const QString all = edit()->text();
    if (offset < 0 || offset >= all.size()) return {};
    const QFontMetrics metrics(edit()->font());
    // The caret's place tells how far the text has scrolled to the left; the rectangle given
    // for input methods stands a few pixels wider than the caret on either side.
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int origin =
        caret.center().x() - metrics.horizontalAdvance(all.left(edit()->cursorPosition()));
    QRect r(origin + metrics.horizontalAdvance(all.left(offset)), caret.y(),
            metrics.horizontalAdvance(all.mid(offset, 1)), caret.height());
    r.moveTo(edit()->mapToGlobal(r.topLeft()));
    return r;
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(local)) return -1;
    return edit()->inputMethodQuery(Qt::ImCursorPosition, QPointF(local)).toInt();
  }
  void scrollToSubstring(int start, int end) override {
    edit()->setCursorPosition(end);
    edit()->setCursorPosition(start);
  }

  // The box draws its whole text in one font and colour: one run of attributes from the first
  // character to past the last, whatever offset is asked about.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Writing, for the address box only: interface_cast offers none of it for a read-only box.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    const QString all = edit()->text();
    if (readOnly() || start < 0 || end < start || start > all.size()) return;
    edit()->setText(all.left(start) + text + all.mid(end));
  }

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  bool readOnly() const { return edit()->isReadOnly(); }
  int atCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};


QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String(DesignWindow::staticMetaObject.className())) {
    return new WindowAccessible(static_cast<DesignWindow*>(widget));
  }
  if (className == QLatin1String(DesignLabel::staticMetaObject.className())) {
    const ControlDesign* design = designOf(widget);
    if (design && isLink(*design)) return new LinkAccessible(static_cast<DesignLabel*>(widget));
  }
  if (className == QLatin1String(BannerBox::staticMetaObject.className())) {
    // A picture, named with the program's name by describeControls().
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  // A read-only box is asked for the first time when it is made read-only, before it has its
  // name; it is in its window from the start.
  if (className == QLatin1String(QLineEdit::staticMetaObject.className()) &&
      isInDesignWindow(widget)) {
    return new EditBoxAccessible(static_cast<QLineEdit*>(widget));
  }
  return nullptr;  // Qt's own interface
}

}  // namespace

void installAccessibility() { QAccessible::installFactory(accessibleFactory); }

void describeControls(DesignWindow& window) {
  const WindowDesign& design = window.design();
  for (const ControlDesign& c : design.controls) {
    QWidget* widget = window.control(c.id);
    if (!widget) continue;
    const std::string name = accessibleName(design, c);
    if (name != c.text) widget->setAccessibleName(toQString(name));
    // The caption also tells the box's relation to it (labelled by).
    if (auto* caption = qobject_cast<QLabel*>(window.control(captionLabelOf(c.id)))) {
      caption->setBuddy(widget);
    }
  }
}

}  // namespace kelo::qt
