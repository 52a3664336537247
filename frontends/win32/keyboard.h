// The keys the program's windows answer themselves (app/key_actions.h), applied before a key
// message is dispatched.
#pragma once

#include <windows.h>

namespace kelo::win32 {

// True when the message was a key the window handles itself; it is then not dispatched.
bool translateWindowKey(const MSG& msg);

}  // namespace kelo::win32
