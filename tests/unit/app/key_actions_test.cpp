// The keys the windows answer themselves, and the modifiers and focus that change the answer.
#include <gtest/gtest.h>

#include "app/key_actions.h"

namespace kelo {
namespace {

TEST(WindowKeyAction, EachKeyWithTheModifiersHeldAndTheFocus) {
  using enum KeyAction;
  const HeldKeys none, shift{.shift = true}, control{.control = true}, alt{.alt = true},
      other{.other = true}, controlShift{.shift = true, .control = true};
  struct Case {
    Key key;
    HeldKeys held;
    KeyFocus focus;
    KeyAction action;
  };
  const Case cases[] = {
      {Key::Tab, none, KeyFocus::Other, NextTabStop},
      {Key::Tab, none, KeyFocus::Button, NextTabStop},
      {Key::Tab, shift, KeyFocus::Other, PreviousTabStop},
      {Key::Tab, control, KeyFocus::Other, ControlsOwn},
      {Key::Tab, controlShift, KeyFocus::Other, ControlsOwn},
      {Key::Tab, alt, KeyFocus::Button, ControlsOwn},
      {Key::Escape, none, KeyFocus::Other, CloseWindow},
      {Key::Escape, none, KeyFocus::Button, CloseWindow},
      {Key::Escape, shift, KeyFocus::Other, Nothing},
      {Key::Escape, control, KeyFocus::Other, Nothing},
      {Key::Escape, alt, KeyFocus::Other, Nothing},
      {Key::Escape, other, KeyFocus::Other, Nothing},
      {Key::Enter, none, KeyFocus::Other, Nothing},
      {Key::Enter, control, KeyFocus::Button, Nothing},
      {Key::F1, none, KeyFocus::Other, Nothing},
      {Key::F1, shift, KeyFocus::Button, Nothing},
      {Key::Left, none, KeyFocus::Button, Nothing},
      {Key::Down, shift, KeyFocus::Button, Nothing},
      {Key::Right, none, KeyFocus::Other, ControlsOwn},  // moves the caret in a box
      {Key::Up, none, KeyFocus::Other, ControlsOwn},
      {Key::Other, none, KeyFocus::Other, ControlsOwn},
      {Key::Other, control, KeyFocus::Button, ControlsOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.key) << " shift "
                                    << c.held.shift << " control " << c.held.control << " alt "
                                    << c.held.alt << " other " << c.held.other << " on a button "
                                    << (c.focus == KeyFocus::Button));
    EXPECT_EQ(windowKeyAction(c.key, c.held, c.focus), c.action);
  }
}

}  // namespace
}  // namespace kelo
