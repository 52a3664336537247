// Copying from a box that shows only the start of a longer text (app/shown_text.h).
#pragma once

#include <QObject>

#include <functional>

#include "text/text.h"

class QLineEdit;

namespace kelo::qt {

// Watches an edit box: Ctrl+C and the Copy of its menu, with a selection that runs to the end
// of a text the box shows cut, put the selection and the rest of the whole text on the
// clipboard. Every other copy is the box's own.
class CutTextCopy final : public QObject {
 public:
  // `wholeText` gives the text last written into the box, or what it shows.
  CutTextCopy(QLineEdit* edit, std::function<Text()> wholeText);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool copyPastTheCut();
  void showMenu(QPoint globalPosition);

  QLineEdit* edit_;
  std::function<Text()> wholeText_;
};

}  // namespace kelo::qt
