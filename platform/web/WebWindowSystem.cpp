// The window system over the page: its window, the pixel window shown on the
// page's canvas, a message loop fed by the page's events and the page's
// timers.
#include "platform/web/Page.h"
#include "platform/web/PageState.h"
#include "platform/web/WebWindow.h"

#include <algorithm>
#include <new>

namespace qv {

namespace {

struct WebSystem {
    Window* main = nullptr; // the page has one canvas, so one window shows
    bool quitPosted = false;
    int quitCode = 0;
    int lastToken = 0;
    bool sizeChanged = false; // since the last repaint, once the window shows
    bool keyPlayed = false;   // the key last taken was played by the page
};

WebSystem& System() {
    static WebSystem system;
    return system;
}

// The pixel buffer and its RGBA copy follow the canvas. If memory runs out,
// the window stays blank until it is made smaller, as the desktop one does.
void SizeBuffers(Window& window, int width, int height) {
    window.rgba.clear();
    if (pixel::ResizeCanvas(window.canvas, width, height)) {
        try {
            window.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
        } catch (const std::bad_alloc&) {
            window.canvas.Resize(0, 0);
        }
    }
    page::SizeCanvas(window.canvas.Width(), window.canvas.Height());
}

// A new client size: the class redraws on any change of width or height, so
// the whole client area becomes invalid.
void Resize(Window& window, int width, int height) {
    width = std::clamp(width, 0, pixel::kMaxClientSide);
    height = std::clamp(height, 0, pixel::kMaxClientSide);
    if (width == window.canvas.Width() && height == window.canvas.Height() && window.shown) {
        return;
    }
    SizeBuffers(window, width, height);
    window.Send(Msg::Size, 0, MakeLParam(width, height));
    window.invalid = window.canvas.Bounds();
    System().sizeChanged = window.shown;
}

// The report of a repaint says whether it is the first after a new size.
web::StateReport RepaintReport() {
    const bool resized = System().sizeChanged;
    System().sizeChanged = false;
    return resized ? web::StateReport::ResizedRepaint : web::StateReport::Repaint;
}

// The compiler makes this a vector loop.
void ConvertToRgba(const RasterCanvas& canvas, std::vector<std::uint32_t>& rgba, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* in = canvas.Pixels() + canvas.Index(area.left, y);
        std::uint32_t* out = rgba.data() + canvas.Index(area.left, y);
        const int count = area.right - area.left;
        for (int i = 0; i < count; ++i) {
            out[i] = web::RgbaOf(in[i]);
        }
    }
}

} // namespace

namespace web {

void Present(Window& window, const ChangedRegion& region) {
    if (!window.shown || window.canvas.Width() == 0 || window.canvas.Height() == 0) {
        return;
    }
    std::vector<int> rects;
    for (const Rect& r : region) {
        const Rect area = Intersect(r, window.canvas.Bounds());
        if (area.Empty()) {
            continue;
        }
        ConvertToRgba(window.canvas, window.rgba, area);
        rects.insert(rects.end(), {area.left, area.top, area.right, area.bottom});
    }
    if (!rects.empty()) {
        page::PutRectangles(reinterpret_cast<const std::uint8_t*>(window.rgba.data()), window.canvas.Width(),
                            window.canvas.Height(), rects.data(), static_cast<int>(rects.size() / 4));
    }
}

Message NextMessage() {
    WebSystem& system = System();
    for (;;) {
        Window* window = system.main;
        const page::Event event = page::TakeEvent();
        switch (event.kind) {
        case page::EventKind::Key:
            if (window != nullptr && window->shown && !window->windowDestroyed) {
                system.keyPlayed = (event.b & page::kKeyPlayed) != 0;
                return Message{window, Msg::KeyDown, static_cast<WParam>(event.a),
                               kKeyPressed | ((event.b & page::kKeyRepeated) != 0 ? kKeyWasDown : 0)};
            }
            continue;
        case page::EventKind::Size:
            if (window != nullptr && window->shown && !window->windowDestroyed) {
                Resize(*window, event.a, event.b);
            }
            continue;
        case page::EventKind::Command:
            return Message{nullptr, Msg::Command, static_cast<WParam>(event.a), event.b};
        case page::EventKind::None:
            break;
        }
        if (window != nullptr && window->shown && !window->windowDestroyed && !window->invalid.Empty()) {
            return Message{window, Msg::Paint, 0, 0};
        }
        if (const int handle = page::TakeTimerTick(); handle != 0 && window != nullptr) {
            for (const auto& [id, pageHandle] : window->timers) {
                if (pageHandle == handle) {
                    return Message{window, Msg::Timer, id, 0};
                }
            }
        }
        page::WaitForPage();
    }
}

int NewBoxToken() { return ++System().lastToken; }

} // namespace web

namespace pixel {

PixelWindow& PixelsOf(Window* window) { return *window; }

void Present(Window* window, const ChangedRegion& changed) { web::Present(*window, changed); }

int StartTimer(Window*, unsigned milliseconds) { return page::StartTimer(milliseconds); }

void StopTimer(Window*, int handle) { page::StopTimer(handle); }

} // namespace pixel

// The caption becomes the page's title. The canvas's size is the room the
// page leaves it, not the outer size asked for: a page has no frame to size.
// The size is known once the window shows.
Window* CreateWindowExA(const char* className, const char* caption, int, int, int, int, Instance*) {
    const WindowClass* windowClass = pixel::FindClass(className);
    if (windowClass == nullptr || System().main != nullptr) {
        return nullptr;
    }
    auto* window = new Window{};
    window->procedure = windowClass->procedure;
    System().main = window;
    page::SetTitle(caption != nullptr ? caption : "");
    window->Send(Msg::Create, 0, 0);
    return window;
}

// Every show state shows the display: a page has no minimised or maximised
// state of its own.
void ShowWindow(Window* window, int showState) {
    if (window == nullptr || window->windowDestroyed || window->shown || showState == 0) {
        return;
    }
    web::ShowMinimumClientSize();
    int width = 0;
    int height = 0;
    page::ShowDisplay(width, height);
    Resize(*window, width, height);
    window->shown = true;
}

void UpdateWindow(Window* window) {
    if (window != nullptr && window->shown && !window->windowDestroyed && !window->invalid.Empty()) {
        window->Send(Msg::Paint, 0, 0);
        web::UpdateReadout(true);
        web::ShowDisplayState(RepaintReport());
    }
}

LResult DefWindowProcA(Window* window, unsigned message, WParam, LParam) {
    switch (message) {
    case Msg::Close:
        if (!window->windowDestroyed) {
            window->Send(Msg::Destroy, 0, 0);
            window->windowDestroyed = true;
            pixel::StopTimers(window);
        }
        return 0;
    case Msg::Paint:
        window->invalid = Rect{}; // as the real platform validates an unpainted area
        return 0;
    default:
        return 0;
    }
}

bool GetMessageA(Message& message) {
    WebSystem& system = System();
    for (;;) {
        if (system.quitPosted) {
            system.quitPosted = false;
            message = Message{nullptr, Msg::Quit, static_cast<WParam>(system.quitCode), 0};
            return false;
        }
        message = web::NextMessage();
        if (message.window != nullptr) { // a command from a box that has closed goes nowhere
            return true;
        }
    }
}

// The readout and the page's state follow every command and repaint.
void DispatchMessageA(const Message& message) {
    if (message.window == nullptr || message.window->windowDestroyed) {
        return;
    }
    message.window->Send(message.message, message.wParam, message.lParam);
    if (message.message == Msg::KeyDown) {
        // Input comes before a repaint: a key may find the new size with the old pulse.
        const web::StateReport report =
            System().sizeChanged ? web::StateReport::KeyBeforeRepaint : web::StateReport::Key;
        web::UpdateReadout(false);
        web::ShowDisplayState(report, static_cast<unsigned>(message.wParam), System().keyPlayed);
    } else if (message.message == Msg::Paint) {
        web::UpdateReadout(true);
        web::ShowDisplayState(RepaintReport());
    }
}

void PostQuitMessage(int exitCode) {
    System().quitPosted = true;
    System().quitCode = exitCode;
}

void InvalidateRect(Window* window, bool) {
    if (window != nullptr) {
        window->invalid = window->canvas.Bounds();
    }
}

} // namespace qv
