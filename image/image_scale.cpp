// Separable tent-filter resampling of BGRA pictures.
#include "image/image_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelo {
namespace {

// The source pixels one target pixel of an axis mixes, with their weights (summing to 1).
struct Taps {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Taps> tapsFor(int from, int to) {
  const double scale = static_cast<double>(from) / to;
  // Enlarging blends the two nearest pixels; shrinking widens the tent over all it covers.
  const double radius = std::max(1.0, scale);
  std::vector<Taps> axis(static_cast<std::size_t>(to));
  for (int d = 0; d < to; ++d) {
    const double centre = (d + 0.5) * scale - 0.5;
    const int lo = static_cast<int>(std::ceil(centre - radius));
    const int hi = static_cast<int>(std::floor(centre + radius));
    // Pixels past an edge count as the edge pixel.
    const int first = std::clamp(lo, 0, from - 1);
    const int last = std::clamp(hi, 0, from - 1);
    Taps& taps = axis[static_cast<std::size_t>(d)];
    taps.first = first;
    taps.weights.assign(static_cast<std::size_t>(last - first + 1), 0.0);
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      const double w = std::max(0.0, 1.0 - std::abs(s - centre) / radius);
      taps.weights[static_cast<std::size_t>(std::clamp(s, 0, from - 1) - first)] += w;
      sum += w;
    }
    if (sum <= 0) {  // cannot happen with radius >= 1, but never divide by zero
      taps.weights.assign(1, 1.0);
      taps.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
      continue;
    }
    for (double& w : taps.weights) w /= sum;
  }
  return axis;
}

std::size_t byteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

GifImage scaledImage(const GifImage& image, int width, int height) {
  GifImage out;
  out.complete = image.complete;
  if (image.width <= 0 || image.height <= 0 ||
      image.bgra.size() != byteCount(image.width, image.height) || width <= 0 || height <= 0 ||
      width > kMaxScaledSide || height > kMaxScaledSide) {
    return out;
  }
  if (width == image.width && height == image.height) return image;

  // Rows first, into a buffer of the target's width and the source's height.
  const std::vector<Taps> across = tapsFor(image.width, width);
  std::vector<double> rows(byteCount(width, image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.bgra.data() + byteCount(image.width, y);
    double* dst = rows.data() + byteCount(width, y);
    for (int x = 0; x < width; ++x) {
      const Taps& t = across[static_cast<std::size_t>(x)];
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        const std::uint8_t* p = src + (static_cast<std::size_t>(t.first) + i) * 4;
        for (int c = 0; c < 4; ++c) dst[x * 4 + c] += t.weights[i] * p[c];
      }
    }
  }
  const std::vector<Taps> down = tapsFor(image.height, height);
  out.width = width;
  out.height = height;
  out.bgra.assign(byteCount(width, height), 0);
  for (int y = 0; y < height; ++y) {
    const Taps& t = down[static_cast<std::size_t>(y)];
    std::uint8_t* dst = out.bgra.data() + byteCount(width, y);
    for (int x = 0; x < width * 4; ++x) {
      double v = 0;
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        const std::size_t row = byteCount(width, t.first + static_cast<int>(i));
        v += t.weights[i] * rows[row + static_cast<std::size_t>(x)];
      }
      dst[x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  return out;
}

}  // namespace kelo
