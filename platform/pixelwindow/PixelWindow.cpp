/*
 * Keeps the window-system state that outlives single messages: the class registry, the link from
 * the program's timer ids to the toolkit's timers, drawing contexts over a window's canvas, and
 * the count of live pens and fonts. GetDC and BeginPaint each hand out a new RasterSurface that
 * ReleaseDC or EndPaint must delete, and only then is its area presented. The test seams adjust
 * the same counters these calls use.
 */
#include "platform/pixelwindow/PixelWindow.h"

#include "platform/pixelwindow/PixelBackend.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "platform/raster/RasterSurface.h"

#include <string>

namespace qv {

namespace {

struct PixelSystem {
    std::map<std::string, WindowClass> classes;
    // How many of the next SetTimer calls fail before reaching the toolkit; set by
    // FailNextTimerCreations.
    int failingTimers = 0;
    int liveObjects = 0;
};

PixelSystem& System() {
    static PixelSystem system;
    return system;
}

} // namespace

namespace pixel {

const WindowClass* FindClass(const char* className) {
    const auto found = System().classes.find(className != nullptr ? className : "");
    return found != System().classes.end() ? &found->second : nullptr;
}

void StopTimers(Window* window) {
    for (const auto& [id, handle] : PixelsOf(window).timers) {
        backend::StopTimer(window, handle);
    }
    PixelsOf(window).timers.clear();
}

void FailNextTimerCreations(int count) { System().failingTimers = count; }

int LiveDrawingObjects() { return System().liveObjects; }

} // namespace pixel

bool RegisterClassExA(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
        return false;
    }
    // A second class with a registered name is refused, and the first one is kept.
    return System().classes.emplace(windowClass.className, windowClass).second;
}

bool SetTimer(Window* window, unsigned id, unsigned milliseconds) {
    if (window == nullptr) {
        return false;
    }
    if (System().failingTimers > 0) {
        --System().failingTimers;
        return false;
    }
    // Setting an id again replaces its toolkit timer; if the new one then fails, the id is left
    // with no timer at all.
    KillTimer(window, id);
    const int handle = pixel::backend::StartTimer(window, milliseconds);
    // A handle of zero is the toolkit's failure, so no zero handle is ever stored.
    if (handle == 0) {
        return false;
    }
    pixel::PixelsOf(window).timers[id] = handle;
    return true;
}

void KillTimer(Window* window, unsigned id) {
    if (window == nullptr) {
        return;
    }
    std::map<unsigned, int>& timers = pixel::PixelsOf(window).timers;
    const auto found = timers.find(id);
    if (found != timers.end()) {
        pixel::backend::StopTimer(window, found->second);
        timers.erase(found);
    }
}

void TranslateMessage(const Message&) {}

DrawingSurface* GetDC(Window* window) { return new RasterSurface(pixel::PixelsOf(window).canvas, pixel::Glyphs()); }

// The surface is finished first, so the canvas holds all it drew before any
// of it is shown.
void ReleaseDC(Window* window, DrawingSurface* surface) {
    auto* raster = static_cast<RasterSurface*>(surface);
    // Read before the delete, since the surface is gone afterwards.
    const ChangedRegion changed = raster->Changed();
    delete raster;
    pixel::backend::Present(window, changed);
}

DrawingSurface* BeginPaint(Window* window) {
    pixel::PixelWindow& pixels = pixel::PixelsOf(window);
    const Rect area = Intersect(pixels.invalid, pixels.canvas.Bounds());
    // Cleared before the procedure draws, so an area invalidated during the paint waits for the
    // next one.
    pixels.invalid = Rect{};
    pixels.canvas.Fill(area, kWhite);
    // The surface is clipped to the area just painted white.
    return new RasterSurface(pixels.canvas, pixel::Glyphs(), area);
}

// The whole invalid area was cleared, so all of it is shown again.
void EndPaint(Window* window, DrawingSurface* surface) {
    auto* raster = static_cast<RasterSurface*>(surface);
    ChangedRegion changed;
    changed.Add(raster->Clip());
    delete raster;
    pixel::backend::Present(window, changed);
}

Pen CreatePen(int width, Color color) {
    ++System().liveObjects;
    return ToPen(new RasterPen{width, color});
}

Font CreateFontIndirectA(const FontDescription& description) {
    ++System().liveObjects;
    return pixel::NewFont(description);
}

void DeleteObject(Pen pen) {
    // A zero handle was never counted, so it leaves the count alone.
    if (pen.handle != 0) {
        --System().liveObjects;
        delete &PenOf(pen);
    }
}

void DeleteObject(Font font) {
    if (font.handle != 0) {
        --System().liveObjects;
        pixel::DeleteFont(font);
    }
}

} // namespace qv
