// The ink's long spans; see Ink.h.
#include "platform/raster/Ink.h"

#include "platform/raster/RasterCanvas.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFFU;

} // namespace

Ink::Ink(Color color, RasterOp op) : copy_(op == RasterOp::CopyPen), pen_(ToPixel(color)) {
    // Not-xor sets the colour bits to ~(pixel ^ pen), which equals pixel ^ ~pen, so both
    // operations flip a mask; the mask leaves the alpha byte out.
    flip_ = (op == RasterOp::XorPen ? pen_ : ~pen_) & kColourBits;
    // Both halves hold the mask, so one 64-bit xor flips a pair of pixels.
    flips_ = flip_ | (std::uint64_t{flip_} << 32);
}

void Ink::PaintLong(std::uint32_t* pixels, int count) const {
    if (copy_) {
        std::fill_n(pixels, count, pen_);
        return;
    }
    for (; count >= 2; count -= 2, pixels += 2) {
        FlipPair(pixels);
    }
    // An odd count leaves one pixel: 5 pixels are two pairs and then this one.
    if (count == 1) {
        *pixels ^= flip_;
    }
}

} // namespace qv
