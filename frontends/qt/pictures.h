// The program's pictures, decoded once from its resources by the project's own decoders (the
// same as the Windows program's for the banner), without an image plugin of Qt's: the About
// window's banner and the program icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace kelo::qt {

// The banner's first frame, every pixel opaque; a null image when the resource is missing or
// unreadable.
const QImage& bannerImage();

// Every picture of the Windows program's icon (48, 32, 24 and 16 pixels); an empty icon when the
// resource is missing or unreadable.
QIcon programIcon();

}  // namespace kelo::qt
