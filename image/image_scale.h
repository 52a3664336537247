// Scales a decoded picture smoothly to another size, for drawing the banner at a screen's DPI.
#pragma once

#include "image/gif_image.h"

namespace kelo {

// The largest side a scaled picture may have; larger requests give an empty picture.
inline constexpr int kMaxScaledSide = 4 * kMaxGifSide;

// The picture resampled to width x height with a tent filter (bilinear when enlarging, an
// average of the covered pixels when shrinking), every channel alike. The same size gives the
// picture unchanged. An empty source, a side of 0 or less, or a side above kMaxScaledSide gives
// an empty picture (0 x 0). `complete` is carried over.
GifImage scaledImage(const GifImage& image, int width, int height);

}  // namespace kelo
