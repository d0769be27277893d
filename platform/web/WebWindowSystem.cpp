// The browser backend of the pixel window (platform/pixelwindow/), over the
// page's script (Page.h).
//
// Supports: one main window, the page's <canvas>, whose pixel buffer is the
// client area (the size the page gives it: the room it leaves, at a whole
// size factor, or the display's minimum shown smaller; up to
// pixel::kMaxClientSide a side); putting only the rectangles drawing changed
// on the canvas; periodic timers; waiting for the page's next event
// (Asyncify); the page's input (keys, new sizes, box commands) reported in
// the order the page saw it; dialogs and the Retry/Cancel box as <dialog>
// elements (WebDialog.cpp); glyphs from the browser's fonts (WebFonts.cpp);
// and the readout beside the canvas and the display's state for the page,
// after every command and repaint, saying for a key whether the page played
// it and for a repaint whether it is the first at a new size.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/web/Page.h"
#include "platform/web/PageState.h"
#include "platform/web/WebWindow.h"

#include <vector>

namespace qv {

namespace {

struct WebBackend {
    Window* main = nullptr;   // the page has one canvas, so one window shows
    bool sizeChanged = false; // since the last repaint, once the window shows
};

// Bits 25 to 28 of a key message's data are reserved on the platform. A key
// the page played carries this one, which no window procedure reads, so that
// the report after it can say so.
constexpr LParam kPlayedByPage = LParam{1} << 25;

WebBackend& Backend() {
    static WebBackend backend;
    return backend;
}

// The compiler makes this a vector loop.
void ConvertToRgba(const RasterCanvas& canvas, std::uint32_t* rgba, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* in = canvas.Pixels() + canvas.Index(area.left, y);
        std::uint32_t* out = rgba + canvas.Index(area.left, y);
        const int count = area.right - area.left;
        for (int i = 0; i < count; ++i) {
            out[i] = web::RgbaOf(in[i]);
        }
    }
}

// The report of a repaint says whether it is the first after a new size.
web::StateReport RepaintReport() {
    const bool resized = Backend().sizeChanged;
    Backend().sizeChanged = false;
    return resized ? web::StateReport::ResizedRepaint : web::StateReport::Repaint;
}

// Input comes before a repaint: a key may find a new size with the old pulse.
web::StateReport KeyReport() {
    return Backend().sizeChanged ? web::StateReport::KeyBeforeRepaint : web::StateReport::Key;
}

// Input reaches a window that shows and has not been destroyed.
bool TakesInput(const Window* window) { return window != nullptr && window->shown && !window->windowDestroyed; }

} // namespace

namespace pixel {

PixelWindow& PixelsOf(Window* window) { return *window; }

namespace backend {

// The caption becomes the page's title. The canvas's size is the room the
// page leaves it, not the outer size asked for: a page has no frame to size.
Window* NewWindow(const char* caption, int, int, int, int) {
    if (Backend().main != nullptr) {
        return nullptr;
    }
    Backend().main = new Window{};
    page::SetTitle(caption);
    return Backend().main;
}

// Every show state shows the display: a page has no minimised or maximised
// state of its own.
void Show(Window* window, int showState) {
    if (window->shown || showState == Sw::Hide) {
        return;
    }
    web::ShowMinimumClientSize();
    int width = 0;
    int height = 0;
    page::ShowDisplay(width, height);
    ResizeClient(window, width, height);
}

// The RGBA copy follows the canvas; if it does not fit, neither does the canvas.
void CanvasResized(Window* window, bool fits) {
    window->rgba.reset();
    if (fits) {
        window->rgba = AllocatePixels(static_cast<std::size_t>(window->canvas.Width()) *
                                      static_cast<std::size_t>(window->canvas.Height()));
        if (!window->rgba) {
            window->canvas.Resize(0, 0);
        }
    }
    page::SizeCanvas(window->canvas.Width(), window->canvas.Height());
    Backend().sizeChanged = window->shown;
}

void Present(Window* window, const ChangedRegion& changed) {
    if (!window->shown || window->canvas.Width() == 0 || window->canvas.Height() == 0) {
        return;
    }
    std::vector<int> rects;
    for (const Rect& r : changed) {
        const Rect area = Intersect(r, window->canvas.Bounds());
        if (area.Empty()) {
            continue;
        }
        ConvertToRgba(window->canvas, window->rgba.get(), area);
        rects.insert(rects.end(), {area.left, area.top, area.right, area.bottom});
    }
    if (!rects.empty()) {
        page::PutRectangles(reinterpret_cast<const std::uint8_t*>(window->rgba.get()), window->canvas.Width(),
                            window->canvas.Height(), rects.data(), static_cast<int>(rects.size() / 4));
    }
}

// The canvas stays on the page as the program left it.
void Hide(Window*) {}

void Free(Window*) {}

// The readout and the page's state follow every command and repaint.
void Handled(const Message& message) {
    if (message.message == Msg::KeyDown) {
        web::UpdateReadout(false);
        web::ShowDisplayState(KeyReport(), static_cast<unsigned>(message.wParam),
                              (message.lParam & kPlayedByPage) != 0);
    } else if (message.message == Msg::Paint) {
        web::UpdateReadout(true);
        web::ShowDisplayState(RepaintReport());
    }
}

int StartTimer(Window*, unsigned milliseconds) { return page::StartTimer(milliseconds); }

void StopTimer(Window*, int handle) { page::StopTimer(handle); }

// Everything the page has queued is reported at once, in its order; a timer
// tick is looked for only when there was nothing else.
void WaitForInput() {
    Window* window = Backend().main;
    bool reported = false;
    for (page::Event event = page::TakeEvent(); event.kind != page::EventKind::None; event = page::TakeEvent()) {
        reported = true;
        switch (event.kind) {
        case page::EventKind::Key:
            if (TakesInput(window)) {
                const LParam data = kKeyPressed | ((event.b & page::kKeyRepeated) != 0 ? kKeyWasDown : 0) |
                                    ((event.b & page::kKeyPlayed) != 0 ? kPlayedByPage : 0);
                ReportKey(window, KeyInput{Msg::KeyDown, static_cast<unsigned>(event.a), data, nullptr});
            }
            break;
        case page::EventKind::Size:
            if (TakesInput(window)) {
                ReportSize(window, event.a, event.b);
            }
            break;
        case page::EventKind::Command:
            ReportCommand(event.b, event.a);
            break;
        case page::EventKind::None:
            break;
        }
    }
    if (reported) {
        return;
    }
    if (const int handle = page::TakeTimerTick(); handle != 0) {
        if (window != nullptr) {
            ReportTimerTick(window, handle);
        }
        return;
    }
    page::WaitForPage();
}

// The loops look for repaints before they wait.
void Wake() {}

} // namespace backend

} // namespace pixel

} // namespace qv
