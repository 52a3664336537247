# The pictures' decoders (the About banner's GIF, the program icon's .ico for the Linux program)
# and the scaler the Windows program uses to show the banner at any DPI; portable, no
# dependencies.
add_library(kelo_gif STATIC
  ${CMAKE_CURRENT_LIST_DIR}/gif_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ico_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_scale.cpp)
target_include_directories(kelo_gif PUBLIC ${CMAKE_SOURCE_DIR})
kelo_warnings(kelo_gif)
