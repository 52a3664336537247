// The request bounds of the programs the end-to-end tests build to meet a misbehaving service:
// seconds where the shipped programs wait minutes, the same for both programs. The scripts that
// drive them keep the same figures (tests/e2e/win32/e2e_win32.py, tests/qt/e2e_qt.py).
#pragma once

#include <chrono>

#include "http/request_bounds.h"

namespace kelo::testing {

inline constexpr RequestBounds kShortRequestBounds{
    .connect = std::chrono::milliseconds(2'000),
    .send = std::chrono::milliseconds(2'000),
    .receive = std::chrono::milliseconds(2'000),
    .whole = std::chrono::milliseconds(5'000),
    .redirects = 5,
};

}  // namespace kelo::testing
