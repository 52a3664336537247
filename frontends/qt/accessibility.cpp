// The accessible interfaces of the program's windows, links, read-only boxes and banner, and
// the names and captions given to the controls.
#include "frontends/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "app/accessibility.h"
#include "frontends/qt/controls.h"
#include "frontends/qt/design_window.h"
#include "frontends/qt/qt_text.h"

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
        label(), [label = label()] { emit label->leftButtonPressed(0, 0, 0); },
        Qt::QueuedConnection);
  }

 private:
  DesignLabel* label() const { return static_cast<DesignLabel*>(widget()); }
};

// A read-only box: text that can be read, selected and copied, but offers no way to write it.
// Qt's own interface for a line edit reports such a box editable too and lets any assistive
// technology replace its text.
class ReadOnlyEditAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReadOnlyEditAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return nullptr;
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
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
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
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
  // Asked for the first time when the box is made read-only, before it has its name.
  if (className == QLatin1String(QLineEdit::staticMetaObject.className()) &&
      static_cast<QLineEdit*>(widget)->isReadOnly() && isInDesignWindow(widget)) {
    return new ReadOnlyEditAccessible(static_cast<QLineEdit*>(widget));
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
