// The window system of the browser edition, over the pixel window
// (platform/pixelwindow/), which draws, counts the drawing objects and keeps
// the timers.
//
// Supports: one main window, the page's <canvas>, whose pixel buffer is the
// client area (the size the page gives it: the room it leaves, at a whole
// size factor, or the display's minimum shown smaller; up to
// pixel::kMaxClientSide a side); a message loop that waits for the page's
// next event (Asyncify); periodic timers; the Retry/Cancel box and modal
// dialogs from the program's templates as <dialog> elements; glyphs
// from the browser's fonts; and a readout of the display's model beside the
// canvas. After a command only what the raster surface changed is put on the
// canvas; a repaint puts its invalid area.
#pragma once

#include "platform/pixelwindow/PixelWindow.h"

#include <cstdint>
#include <vector>

namespace qv {

struct Window : pixel::PixelWindow {
    std::vector<std::uint32_t> rgba; // the canvas in the byte order ImageData wants
    bool shown = false;

    LResult Send(unsigned message, WParam wParam, LParam lParam) { return procedure(this, message, wParam, lParam); }
};

struct Control {
    int token; // the dialog's, as the page knows it
    int id;
};

struct Dialog {
    int token;
    DialogProcedure procedure;
    std::vector<Control> controls;
    LResult result = 0;
    bool ended = false;

    LResult Send(unsigned message, WParam wParam, LParam lParam) { return procedure(this, message, wParam, lParam); }
};

namespace web {

// ImageData wants R, G, B, A in memory; the canvas holds 0xFFRRGGBB words,
// that is B, G, R, A. Swapping the red and blue bytes of each word is the
// whole conversion.
constexpr std::uint32_t RgbaOf(std::uint32_t pixel) {
    return (pixel & 0xFF00FF00U) | ((pixel >> 16) & 0xFFU) | ((pixel & 0xFFU) << 16);
}

// Puts the canvas rectangles on the page, converting their pixels first.
void Present(Window& window, const ChangedRegion& region);

// The readout of the display's model, from the detector state now in force,
// after a command or (`repainted`) a repaint of the whole client area.
void UpdateReadout(bool repainted);

// The next message for the program's loops, in the platform's order: the
// page's input (keys, a new size, a dialog's command) first, then a repaint,
// then a timer tick; waits when there is none. A new size is handled here
// and never returned, as the platform sends it rather than posting it.
Message NextMessage();

// A token that names a dialog or message box to the page.
int NewBoxToken();

} // namespace web

} // namespace qv
