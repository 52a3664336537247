// The programs' error boxes: their caption and messages, as NUL-ended UTF-16, which both window
// front ends hand to their Unicode calls as they stand: nothing is converted or allocated on the
// way, since memory may be what ran out.
#pragma once

namespace kelo {

enum class ErrorMessage {
  OutOfMemory,             // 内存不足。
  CannotCreateMainWindow,  // 无法创建主窗口。
  CannotCreateWindow,      // 无法创建窗口。
};

// The caption of every error box: 错误.
constexpr const char16_t* errorCaption() { return u"\u9519\u8bef"; }

constexpr const char16_t* errorText(ErrorMessage message) {
  switch (message) {
    case ErrorMessage::OutOfMemory: return u"\u5185\u5b58\u4e0d\u8db3\u3002";
    case ErrorMessage::CannotCreateMainWindow: return u"\u65e0\u6cd5\u521b\u5efa\u4e3b\u7a97\u53e3\u3002";
    case ErrorMessage::CannotCreateWindow: return u"\u65e0\u6cd5\u521b\u5efa\u7a97\u53e3\u3002";
  }
  return u"";
}

}  // namespace kelo
