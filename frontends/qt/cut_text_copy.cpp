#include "frontends/qt/cut_text_copy.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <cstddef>
#include <optional>
#include <utility>

#include "app/shown_text.h"
#include "frontends/qt/text.h"

namespace kelo::qt {

CutTextCopy::CutTextCopy(QLineEdit* edit, std::function<Text()> wholeText)
    : QObject(edit), edit_(edit), wholeText_(std::move(wholeText)) {
  edit->installEventFilter(this);
}

bool CutTextCopy::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::KeyPress:  // the box takes Ctrl+C before any shortcut does
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && copyPastTheCut()) {
          event->accept();
          return true;
        }
        break;
      case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool CutTextCopy::copyPastTheCut() {
  if (!edit_->hasSelectedText()) return false;
  const std::optional<Text> copied = kelo::copyPastTheCut(
      wholeText_(), static_cast<std::size_t>(edit_->selectionStart()),
      static_cast<std::size_t>(edit_->selectionEnd()), static_cast<std::size_t>(edit_->text().size()));
  if (!copied) return false;
  QGuiApplication::clipboard()->setText(toQString(*copied));
  return true;
}

namespace {

// The Copy entry of a box's standard menu, known by the text Qt gives it: its own translation
// of "&Copy", followed by a tab and the shortcut where shortcuts are shown.
QAction* copyAction(const QMenu& menu) {
  const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
  for (QAction* action : menu.actions()) {
    if (action->text().section(QLatin1Char('\t'), 0, 0) == copy) return action;
  }
  return nullptr;
}

}  // namespace

void CutTextCopy::showMenu(QPoint globalPosition) {
  // The box's own menu, whose Copy goes through the same check as Ctrl+C.
  QMenu* menu = edit_->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* copy = copyAction(*menu)) {
    disconnect(copy, &QAction::triggered, nullptr, nullptr);
    connect(copy, &QAction::triggered, edit_, [this] {
      if (!copyPastTheCut()) edit_->copy();
    });
  }
  menu->popup(globalPosition);
}

}  // namespace kelo::qt
