// A 32-bit pixel buffer (0xFFRRGGBB, the layout of QImage::Format_RGB32).
#pragma once

#include "platform/DrawingSurface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qv {

// Pixels from malloc: a size that does not fit in memory comes back null,
// where new would throw, or abort in a build without exceptions.
struct FreePixels {
    void operator()(std::uint32_t* pixels) const { std::free(pixels); }
};
using PixelBuffer = std::unique_ptr<std::uint32_t[], FreePixels>;
PixelBuffer AllocatePixels(std::size_t count);

Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);

constexpr std::uint32_t ToPixel(Color color) {
    return 0xFF000000U | ((color & 0xFFU) << 16) | (color & 0xFF00U) | ((color >> 16) & 0xFFU);
}

class RasterCanvas {
public:
    RasterCanvas() = default;
    RasterCanvas(int width, int height);

    // Sizes below zero count as zero; the pixels are white afterwards. When
    // they do not fit in memory the canvas is left empty (0 x 0) and false
    // comes back.
    bool Resize(int width, int height);
    void Fill(const Rect& area, Color color);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    std::uint32_t* Pixels() { return pixels_.get(); }
    const std::uint32_t* Pixels() const { return pixels_.get(); }
    std::uint32_t PixelAt(int x, int y) const { return pixels_[Index(x, y)]; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::size_t capacity_ = 0; // pixels
    // Not a vector, which zeroes new pixels before the white fill sets them,
    // in a loop that builds under the sanitizers keep.
    PixelBuffer pixels_;
};

} // namespace qv
