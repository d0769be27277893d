#include "platform/raster/RasterCanvas.h"

#include <algorithm>
#include <cstring>

namespace qv {

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.Empty() ? Rect{} : r;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

PixelBuffer AllocatePixels(std::size_t count) {
    if (count > SIZE_MAX / sizeof(std::uint32_t)) {
        return nullptr;
    }
    return PixelBuffer(
        static_cast<std::uint32_t*>(std::malloc(std::max<std::size_t>(count, 1) * sizeof(std::uint32_t))));
}

RasterCanvas::RasterCanvas(int width, int height) { Resize(width, height); }

// A canvas that grows lets its old pixels go first, so that a large window
// never holds both at once.
bool RasterCanvas::Resize(int width, int height) {
    const std::size_t count =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (count > capacity_) {
        width_ = 0;
        height_ = 0;
        capacity_ = 0;
        pixels_.reset();
        pixels_ = AllocatePixels(count);
        if (!pixels_) {
            return false;
        }
        capacity_ = count;
    }
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Fill(Bounds(), kWhite);
    return true;
}

// Rows as wide as the canvas are one run. A pixel of four equal bytes, as
// white is, is set by memset, which builds under the sanitizers run at full
// speed where they check every store of a loop.
void RasterCanvas::Fill(const Rect& area, Color color) {
    const Rect r = Intersect(area, Bounds());
    if (r.Empty()) {
        return;
    }
    const std::uint32_t pixel = ToPixel(color);
    const bool wholeRows = r.left == 0 && r.right == width_;
    const std::size_t run = static_cast<std::size_t>(r.right - r.left) * (wholeRows ? r.bottom - r.top : 1);
    const bool sameBytes = pixel == (pixel & 0xFFU) * 0x01010101U;
    for (int y = r.top; y < (wholeRows ? r.top + 1 : r.bottom); ++y) {
        std::uint32_t* const first = pixels_.get() + Index(r.left, y);
        if (sameBytes) {
            std::memset(first, static_cast<int>(pixel & 0xFFU), run * sizeof pixel);
        } else {
            std::fill_n(first, run, pixel);
        }
    }
}

} // namespace qv
