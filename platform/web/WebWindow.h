// The records of the browser edition's pixel window: its window, whose
// canvas the page shows, and its dialogs, which the page shows as <dialog>
// elements. The backend over the page is WebWindowSystem.cpp and WebDialog.cpp.
#pragma once

#include "platform/pixelwindow/PixelDialog.h"
#include "platform/pixelwindow/PixelWindow.h"

#include <cstdint>

namespace qv {

struct Window : pixel::PixelWindow {
    PixelBuffer rgba; // the canvas in the byte order ImageData wants
};

struct Dialog : pixel::PixelDialog {};

namespace web {

// ImageData wants R, G, B, A in memory; the canvas holds 0xFFRRGGBB words,
// that is B, G, R, A. Swapping the red and blue bytes of each word is the
// whole conversion.
constexpr std::uint32_t RgbaOf(std::uint32_t pixel) {
    return (pixel & 0xFF00FF00U) | ((pixel >> 16) & 0xFFU) | ((pixel & 0xFFU) << 16);
}

// The readout of the display's model, from the detector state now in force,
// after a command or (`repainted`) a repaint of the whole client area.
void UpdateReadout(bool repainted);

} // namespace web

} // namespace qv
