// What a key pressed in one of the program's windows does: the keys the window answers itself,
// before or instead of the focused control, the same in both programs.
#pragma once

namespace kelo {

enum class Key { Tab, Escape, Enter, F1, Left, Right, Up, Down, Other };

// The modifier keys held with it; `other` stands for any the rules below do not name.
struct HeldKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool other = false;
};

// What the focused control is, where that makes a difference.
enum class KeyFocus { Button, Other };

enum class KeyAction {
  ControlsOwn,      // not the window's: the focused control handles the key as it would anyway
  NextTabStop,      // the design's tab order, wrapping
  PreviousTabStop,
  CloseWindow,      // as the close box would
  Nothing,          // the window takes the key and does nothing with it
};

// Tab and Shift+Tab follow the tab order (with Control or Alt held Tab is the control's own);
// Escape closes the window, and does nothing with a modifier held; Enter and F1 do nothing (no
// default button, no help); the arrow keys do nothing on a push button, where they would move
// the focus. Every other key is the control's own.
KeyAction windowKeyAction(Key key, HeldKeys held, KeyFocus focus);

}  // namespace kelo
