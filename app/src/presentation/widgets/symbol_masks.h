// How the icon set's symbols are kept in the logic: each symbol drawn at build time (by
// app/tools/rasterise_symbols) as alpha masks, one PNG per pixel size,
// ":/symbol-masks/<name>/<pixels>.png", whose grey level is the alpha. There is no SVG
// renderer at run time.
#pragma once

#include <array>

namespace symbol_masks {

// Logical sizes 8 to 48 at device pixel ratios 2 and 3: every size the pages ask for, sharp
// on HiDPI screens (a pixmap is never drawn below ratio 2). Other sizes are scaled from the
// next larger mask.
constexpr int kSmallestLogical = 8;
constexpr int kLargestLogical = 48;
constexpr std::array<int, 2> kRatios{2, 3};

constexpr int count() { return (kLargestLogical - kSmallestLogical + 1) * int(kRatios.size()); }

// The n-th pixel size: ratio 2 for every logical size, then ratio 3 (some sizes appear twice).
constexpr int pixelSize(int n) {
  const int perRatio = kLargestLogical - kSmallestLogical + 1;
  return (kSmallestLogical + n % perRatio) * kRatios[n / perRatio];
}

}  // namespace symbol_masks
