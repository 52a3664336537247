// What the Linux program tells assistive technology (AT-SPI through Qt): the boxes named by
// their caption labels, the copy buttons by the line they copy, the home-page label as a link,
// the read-only boxes as read-only text that cannot be written, every box's text as one run of
// attributes, AboutWindow as a modal dialog.
#pragma once

namespace kelo::qt {

class DesignWindow;

// Installs the accessibility factory for the program's own widgets; once, before any window.
void installAccessibility();

// Names the controls of a window that has just been built and ties each box to its caption.
void describeControls(DesignWindow& window);

}  // namespace kelo::qt
