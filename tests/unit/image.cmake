# Unit tests of the GIF and icon decoders and the picture scaler.

# The committed pictures are compiled into the test so the Windows binary needs no path to the
# source tree under Wine: kelo_embed_resource(<file in resources/> <symbol>) defines
# `const std::span<const std::uint8_t> kelo::testing::<symbol>` (declared in resource_fixtures.h).
function(kelo_embed_resource file symbol)
  set(path ${CMAKE_SOURCE_DIR}/resources/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/${symbol}.cpp
    CONTENT "// Generated from resources/${file}.\n#include \"unit/image/resource_fixtures.h\"\nnamespace kelo::testing {\nnamespace {\nconst std::uint8_t kBytes[] = {${bytes}};\n}\nconst std::span<const std::uint8_t> ${symbol}{kBytes};\n}\n"
    @ONLY)
endfunction()
kelo_embed_resource(banner.gif kBannerGif)
kelo_embed_resource(kelo.ico kProgramIco)

kelo_unit_test(image_tests
  SOURCES
    unit/image/gif_builder.cpp
    unit/image/gif_decode_test.cpp
    unit/image/gif_malformed_test.cpp
    unit/image/ico_decode_test.cpp
    unit/image/image_scale_test.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/generated/kBannerGif.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/generated/kProgramIco.cpp
  LIBS kelo_image)
