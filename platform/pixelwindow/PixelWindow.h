// A window whose client area is a pixel buffer, whatever toolkit shows it.
//
// The Qt program and the browser edition share the whole emulation of the
// window system: the window record with its canvas and invalid area, the
// class registry, the drawing-context calls over the raster surface (a
// command's surface puts the region its drawing changed on the screen, a
// repaint's its whole invalid area), pens and fonts with their live count,
// the timer table with its failure seam, the size limit and what happens when
// the pixels do not fit in memory, the message queue and its loops, the
// default window procedure, and dialogs from their templates. All of
// platform/WindowSystem.h is defined here, over a toolkit's few primitives
// (platform/pixelwindow/PixelBackend.h).
//
// A toolkit defines `struct Window` with PixelWindow as a base and `struct
// Dialog` with PixelDialog (platform/pixelwindow/PixelDialog.h) as a base,
// and reports what happens to them with the calls at the end of this file.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/raster/ChangedRegion.h"
#include "platform/raster/RasterCanvas.h"

#include <map>
#include <memory>

namespace qv::pixel {

// The largest client side a window takes: the pixels of a bigger one would
// not fit in memory (8192 x 8192 is 256 MB).
inline constexpr int kMaxClientSide = 8192;

struct PixelWindow {
    WindowProcedure procedure = nullptr;
    RasterCanvas canvas;
    Rect invalid; // within the canvas
    bool shown = false;
    bool sized = false; // the window procedure has had a size message
    bool windowDestroyed = false;
    std::map<unsigned, int> timers; // the program's timer id to the toolkit's
};

// The class a window of that name was registered with, or null.
const WindowClass* FindClass(const char* className);

// Stops every timer of a window that is being destroyed.
void StopTimers(Window* window);

// Sends a message straight to the window procedure.
LResult Send(Window* window, unsigned message, WParam wParam, LParam lParam);

// What a toolkit reports. A key is queued with the toolkit's own record of
// it, which a box that takes the key is handed back; `message` is KeyDown
// or SysKeyDown for a press the window would take, 0 for a release or a key
// the window has no name for (a box may still want it).
struct NativeKey; // the toolkit's
struct KeyInput {
    unsigned message = 0;
    unsigned virtualKey = 0;
    LParam keyData = 0;
    std::shared_ptr<const NativeKey> native;
};
void ReportKey(Window* window, const KeyInput& key);
// A new client size that waits its turn behind the input before it; the
// size is sent when a loop takes it.
void ReportSize(Window* window, int width, int height);
// A push button of a box, or its cancel command, that waits its turn.
void ReportCommand(int box, int controlId);
void ReportTimerTick(Window* window, int handle);
// The innermost loop, if it is waiting for input, takes what has been
// reported, in order, before the toolkit goes on with its own events. A
// toolkit that reports while it delivers its own events calls this after
// each report, so a key goes where the loop's state then says.
void TakeReported();

// A new client size, sent at once, as the toolkit's own resize is: the
// canvas follows it, the window procedure hears of it, and the whole client
// area becomes invalid.
void ResizeClient(Window* window, int width, int height);
// Adds the area to the part of the client area the next repaint paints, as
// the platform asks for what came back on screen.
void Invalidate(Window* window, const Rect& area);
// A push button of a box, or its cancel command, acted on at once.
void BoxCommand(int box, int controlId);
// Whether a box (a dialog or a message box) is up over the window: the
// window is disabled meanwhile.
bool BoxOpenOn(Window* window);

} // namespace qv::pixel
