// What the Linux program sets up once for all its windows: fonts, the skinned style, the icon.
#pragma once

#include "app/error_text.h"

class QApplication;
class QWidget;

namespace kelo::qt {

void setUpApplication(QApplication& app);

// The error box "错误" with the message, over `owner` (nullptr: no window); returns when
// dismissed.
void showErrorBox(QWidget* owner, ErrorMessage message);

}  // namespace kelo::qt
