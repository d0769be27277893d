// What the screen must look like: the static screen, the envelope and the
// traces whose on flags are set, rendered afresh at the parameters now in
// force on a canvas of the given size. The detector state is left as it is.
#pragma once

#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/raster/RasterSurface.h"

#include <QImage>

#include <cstdint>
#include <cstring>

namespace qv::test {

// Renders into `canvas`, resized to the given size, so that a caller that
// renders often can keep its pixels' storage. White is all ones, so a canvas
// of the same size is cleared with one memset, which under the sanitizers is
// far faster than the canvas's own fill.
inline void RenderFresh(RasterCanvas& canvas, int width, int height) {
    static_assert(ToPixel(kWhite) == 0xFFFFFFFFU);
    DetectorState state = detectorState;
    state.clientWidth = width;
    state.clientHeight = height;
    if (canvas.Width() == width && canvas.Height() == height) {
        std::memset(canvas.Pixels(), 0xFF, sizeof(std::uint32_t) * static_cast<std::size_t>(width) * height);
    } else {
        canvas.Resize(width, height);
    }
    {
        RasterSurface surface(canvas, pixel::Glyphs());
        DrawFreshScreen(surface, state);
    }
}

// The canvas's pixels seen as an image, without a copy; empty for no pixels.
inline QImage ImageOf(const RasterCanvas& canvas) {
    if (canvas.Width() == 0 || canvas.Height() == 0) {
        return {};
    }
    return QImage(reinterpret_cast<const uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(), canvas.Width() * 4,
                  QImage::Format_RGB32);
}

inline QImage FreshRender(int width, int height) {
    RasterCanvas canvas;
    RenderFresh(canvas, width, height);
    return ImageOf(canvas).copy();
}

} // namespace qv::test
