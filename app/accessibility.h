// What the windows tell assistive technology beyond what they show: the caption label that
// names each box, the line each copy button copies, which label is a link, the banner's name.
// Both front ends take these from here, so a screen reader hears the same on either system.
#pragma once

#include <string>
#include <string_view>

#include "app/design.h"

namespace kelo {

// The caption label standing before a box and naming it; ControlId::None for any other control.
ControlId captionLabelOf(ControlId box);

// The name a screen reader announces for a control (GBK bytes):
// - a box: its caption label's text without the closing colon ("联通");
// - a button bound to a copy command: its caption followed by the line it copies
//   ("复制地址（联通）"), so that the alike buttons can be told apart;
// - the picture box: the program's name;
// - any other control: its own text.
std::string accessibleName(const WindowDesign& window, const ControlDesign& control);

// A label whose press runs a command is a link: announced as one and activated by its action.
bool isLink(const ControlDesign& control);

// The name of a link's default action (GBK bytes): "跳转", as the system calls it for links.
std::string_view linkActionName();

// A window that is only ever loaded modally over another (AboutWindow) is a dialog.
bool isModalDialog(const WindowDesign& window);

}  // namespace kelo
