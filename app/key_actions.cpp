// The keys the program's windows answer themselves.
#include "app/key_actions.h"

namespace kelo {

KeyAction windowKeyAction(Key key, HeldKeys held, KeyFocus focus) {
  switch (key) {
    case Key::Tab:
      // With Control or Alt held, Tab is left to the control. Otherwise Shift picks the direction,
      // so Shift+Tab steps backwards.
      if (held.control || held.alt) return KeyAction::ControlsOwn;
      return held.shift ? KeyAction::PreviousTabStop : KeyAction::NextTabStop;
    case Key::Escape:
      // Escape with any modifier is taken and ignored rather than passed on.
      if (held.shift || held.control || held.alt || held.other) return KeyAction::Nothing;
      return KeyAction::CloseWindow;
    case Key::Enter:
    case Key::F1:
      return KeyAction::Nothing;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      // On a push button the arrows are swallowed. Anywhere else, such as an edit box's caret,
      // they are the control's own.
      return focus == KeyFocus::Button ? KeyAction::Nothing : KeyAction::ControlsOwn;
    case Key::Other:
      break;
  }
  return KeyAction::ControlsOwn;
}

}  // namespace kelo
