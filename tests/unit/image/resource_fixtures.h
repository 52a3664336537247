// The committed pictures (resources/banner.gif, resources/kelo.ico), compiled into the test
// binaries.
#pragma once

#include <cstdint>
#include <span>

namespace kelo::testing {
extern const std::span<const std::uint8_t> kBannerGif;
extern const std::span<const std::uint8_t> kProgramIco;
}
