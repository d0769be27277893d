// A window whose client area is a pixel buffer, whatever toolkit shows it.
//
// The Qt program and the browser edition share all of a window but showing
// it: the window record with its canvas and invalid area, the class registry,
// the drawing-context calls over the raster surface (a command's surface puts
// the region its drawing changed on the screen, a repaint's its whole
// invalid area), pens and fonts with their live count, the timer table with
// its failure seam, the size limit and what happens when the pixels do not
// fit in memory. This file defines those parts of platform/WindowSystem.h.
//
// A toolkit defines `struct Window` with PixelWindow as a base, the rest of
// WindowSystem.h (creation, showing, the message loop, message boxes,
// dialogs), and the few calls below that only it can make.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/raster/ChangedRegion.h"
#include "platform/raster/RasterCanvas.h"

#include <map>
#include <new>

namespace qv::pixel {

// The largest client side a window takes: the pixels of a bigger one would
// not fit in memory (8192 x 8192 is 256 MB).
inline constexpr int kMaxClientSide = 8192;

struct PixelWindow {
    WindowProcedure procedure = nullptr;
    RasterCanvas canvas;
    Rect invalid; // within the canvas
    bool windowDestroyed = false;
    std::map<unsigned, int> timers; // the program's timer id to the toolkit's
};

// The class a window of that name was registered with, or null.
const WindowClass* FindClass(const char* className);

// Sizes the canvas; when its pixels do not fit in memory it is left empty
// (0 x 0) and false comes back, so the window stays blank until it is made
// smaller.
inline bool ResizeCanvas(RasterCanvas& canvas, int width, int height) {
    try {
        canvas.Resize(width, height);
        return true;
    } catch (const std::bad_alloc&) {
        canvas.Resize(0, 0);
        return false;
    }
}

// Stops every timer of a window that is being destroyed.
void StopTimers(Window* window);

// What each toolkit provides.
PixelWindow& PixelsOf(Window* window);
// Puts these rectangles of the canvas on the screen.
void Present(Window* window, const ChangedRegion& changed);
// The toolkit's handle of a new periodic timer, or 0 when it has none left.
int StartTimer(Window* window, unsigned milliseconds);
void StopTimer(Window* window, int handle);

} // namespace qv::pixel
