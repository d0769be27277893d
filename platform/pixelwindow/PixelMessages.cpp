// The message queue of the pixel window and the loops that empty it.
//
// A toolkit reports its input here as it arrives: keys (with its own record
// of each, for a box that takes it), new client sizes, box commands and
// timer ticks. One queue keeps them in the order they were reported, and
// every loop (the program's GetMessageA, a box's modal loop) takes from it in
// the platform's order: input first, then a repaint, then a timer tick.
//
// Where a key goes is decided when a loop takes it, not when it was typed:
// while a box is up, every key is the box's, whichever window the toolkit
// aimed it at; once the box has ended its loop takes nothing more, so the
// keys after the one that ended it wait for the window's loop. No key is
// lost because a box was opening or closing when it was typed, and nothing
// depends on how soon the toolkit delivers it.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/pixelwindow/PixelLoops.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <functional>
#include <vector>

namespace qv {

namespace pixel {

namespace {

struct Input {
    enum class Kind { Key, Size, Command };
    Kind kind = Kind::Key;
    Window* window = nullptr; // Command: none
    KeyInput key;
    int a = 0; // Size: the width; Command: the box
    int b = 0; // Size: the height; Command: the control id
};

struct Tick {
    Window* window;
    unsigned id;
};

// A loop that takes messages: the program's (no box) or a box's.
struct Loop {
    int box = 0;
    Window* owner = nullptr;
    const std::function<bool()>* done = nullptr;
    bool waiting = false;
};

// A box that is up: a dialog, or a message box with its answer.
struct OpenBox {
    int box;
    Window* owner;
    Dialog* dialog;
    int answer = 0;
};

struct Messages {
    std::deque<Input> queue;
    std::vector<Tick> ticks;
    std::vector<Window*> windows; // to find the one to repaint
    std::vector<Loop*> loops;     // innermost last
    std::vector<OpenBox> boxes;   // innermost last
    bool quitPosted = false;
    int quitCode = 0;
    int lastBox = 0;
};

Messages& State() {
    static Messages messages;
    return messages;
}

OpenBox* FindBox(int box) {
    for (OpenBox& open : State().boxes) {
        if (open.box == box) {
            return &open;
        }
    }
    return nullptr;
}

bool Alive(Window* window) { return window != nullptr && !PixelsOf(window).windowDestroyed; }

bool Finished(const Loop& loop) {
    if (loop.box == 0) {
        return State().quitPosted;
    }
    return (*loop.done)() || (loop.owner != nullptr && !Alive(loop.owner));
}

// The box whose loop is innermost takes every key while it is up; a loop
// takes nothing once its box is done.
int BoxTakingKeys() {
    const std::vector<Loop*>& loops = State().loops;
    return !loops.empty() ? loops.back()->box : 0;
}

Window* FirstToRepaint() {
    for (Window* window : State().windows) {
        const PixelWindow& pixels = PixelsOf(window);
        if (pixels.shown && !pixels.windowDestroyed && !pixels.invalid.Empty()) {
            return window;
        }
    }
    return nullptr;
}

// The next message, in the platform's order: queued input, then a repaint,
// then a timer tick. Sizes and commands are acted on as they are taken, as
// the platform sends them; a key for a box comes back with `forBox` set.
bool Take(Message& message, KeyInput& forBox) {
    Messages& state = State();
    while (!state.queue.empty()) {
        const Input input = state.queue.front();
        state.queue.pop_front();
        switch (input.kind) {
        case Input::Kind::Size:
            if (Alive(input.window)) {
                ResizeClient(input.window, input.a, input.b);
            }
            continue;
        case Input::Kind::Command:
            BoxCommand(input.a, input.b);
            message = Message{};
            return true;
        case Input::Kind::Key:
            if (const int box = BoxTakingKeys(); box != 0) {
                forBox = input.key;
                message = Message{nullptr, 0, static_cast<WParam>(box), 0};
                return true;
            }
            if (input.key.message == 0 || !Alive(input.window) || !PixelsOf(input.window).shown) {
                continue;
            }
            message = Message{input.window, input.key.message, input.key.virtualKey, input.key.keyData};
            return true;
        }
    }
    if (Window* window = FirstToRepaint()) {
        message = Message{window, Msg::Paint, 0, 0};
        return true;
    }
    while (!state.ticks.empty()) {
        const Tick tick = state.ticks.front();
        state.ticks.erase(state.ticks.begin());
        if (Alive(tick.window) && PixelsOf(tick.window).timers.count(tick.id) != 0) {
            message = Message{tick.window, Msg::Timer, tick.id, 0};
            return true;
        }
    }
    return false;
}

// Takes one message and handles it: a key for a box goes to the box, and
// the rest to the window procedures. False when there was none.
bool Step() {
    Message message;
    KeyInput forBox;
    if (!Take(message, forBox)) {
        return false;
    }
    if (forBox.native != nullptr) {
        backend::HandKeyToBox(static_cast<int>(message.wParam), *forBox.native);
    } else if (message.window != nullptr) {
        DispatchMessageA(message);
    }
    return true;
}

void Wait(Loop& loop) {
    loop.waiting = true;
    backend::WaitForInput();
    loop.waiting = false;
}

// Keeps the loop on the stack while it runs.
class Running {
public:
    explicit Running(Loop& loop) { State().loops.push_back(&loop); }
    ~Running() { State().loops.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

void AfterBox(Window* owner) {
    if (owner != nullptr && !Alive(owner) && !BoxOpenOn(owner)) {
        backend::Free(owner);
    }
}

} // namespace

LResult Send(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return PixelsOf(window).procedure(window, message, wParam, lParam);
}

void ReportKey(Window* window, const KeyInput& key) {
    Input input;
    input.window = window;
    input.key = key;
    State().queue.push_back(input);
}

void ReportSize(Window* window, int width, int height) {
    Input input;
    input.kind = Input::Kind::Size;
    input.window = window;
    input.a = width;
    input.b = height;
    State().queue.push_back(input);
}

void ReportCommand(int box, int controlId) {
    Input input;
    input.kind = Input::Kind::Command;
    input.a = box;
    input.b = controlId;
    State().queue.push_back(input);
}

// A tick that is still waiting is not queued twice, as the platform's timer
// message is a flag rather than a queued message.
void ReportTimerTick(Window* window, int handle) {
    for (const auto& timer : PixelsOf(window).timers) {
        if (timer.second != handle) {
            continue;
        }
        std::vector<Tick>& ticks = State().ticks;
        const unsigned id = timer.first;
        const bool waiting = std::any_of(ticks.begin(), ticks.end(),
                                         [&](const Tick& tick) { return tick.window == window && tick.id == id; });
        if (!waiting) {
            ticks.push_back(Tick{window, id});
        }
        return;
    }
}

void TakeReported() {
    std::vector<Loop*>& loops = State().loops;
    if (loops.empty() || !loops.back()->waiting) {
        return;
    }
    Loop& loop = *loops.back();
    loop.waiting = false;
    while (!Finished(loop) && Step()) {
    }
    loop.waiting = true;
}

void ResizeClient(Window* window, int width, int height) {
    PixelWindow& pixels = PixelsOf(window);
    width = std::clamp(width, 0, kMaxClientSide);
    height = std::clamp(height, 0, kMaxClientSide);
    if (pixels.windowDestroyed ||
        (pixels.sized && width == pixels.canvas.Width() && height == pixels.canvas.Height())) {
        return;
    }
    // Pixels that do not fit in memory leave the window blank until it is made smaller.
    backend::CanvasResized(window, pixels.canvas.Resize(width, height));
    pixels.sized = true;
    Send(window, Msg::Size, 0, MakeLParam(width, height));
    pixels.invalid = pixels.canvas.Bounds();
    backend::Wake();
}

void Invalidate(Window* window, const Rect& area) {
    PixelWindow& pixels = PixelsOf(window);
    pixels.invalid = Intersect(Union(pixels.invalid, area), pixels.canvas.Bounds());
    backend::Wake();
}

void BoxCommand(int box, int controlId) {
    OpenBox* open = FindBox(box);
    if (open == nullptr) {
        return; // a command from a box that has closed goes nowhere
    }
    if (open->dialog != nullptr) {
        Dialog* dialog = open->dialog;
        RecordOf(dialog).procedure(dialog, Msg::Command, static_cast<WParam>(controlId), 0);
    } else {
        open->answer = controlId == kIdCancel ? kIdCancel : kIdRetry;
    }
}

bool BoxOpenOn(Window* window) {
    const std::vector<OpenBox>& boxes = State().boxes;
    return std::any_of(boxes.begin(), boxes.end(), [window](const OpenBox& open) { return open.owner == window; });
}

int OpenNewBox(Window* owner, Dialog* dialog) {
    const int box = ++State().lastBox;
    State().boxes.push_back(OpenBox{box, owner, dialog});
    return box;
}

void AttachDialog(int box, Dialog* dialog) {
    OpenBox* open = FindBox(box);
    assert(open != nullptr && open->dialog == nullptr && "a dialog is attached to its own box once");
    open->dialog = dialog;
}

int BoxAnswer(int box) {
    const OpenBox* open = FindBox(box);
    return open != nullptr ? open->answer : 0;
}

void CloseOpenBox(int box) {
    std::vector<OpenBox>& boxes = State().boxes;
    const auto found = std::find_if(boxes.begin(), boxes.end(), [box](const OpenBox& open) { return open.box == box; });
    assert(found != boxes.end() && "a box is closed once");
    Window* owner = found->owner;
    boxes.erase(found);
    backend::CloseBox(box);
    AfterBox(owner);
}

// Runs until the box is done or its owner is destroyed; meanwhile the owner
// still repaints and its timers tick, and every key is the box's.
void RunModalLoop(int box, Window* owner, const std::function<bool()>& done) {
    Loop loop{box, owner, &done};
    const Running running(loop);
    while (!Finished(loop)) {
        if (!Step()) {
            Wait(loop);
        }
    }
}

} // namespace pixel

// The caption and the outer size go to the toolkit, which decides the client
// size once the window shows.
Window* CreateWindowExA(const char* className, const char* caption, int x, int y, int width, int height, Instance*) {
    const WindowClass* windowClass = pixel::FindClass(className);
    if (windowClass == nullptr) {
        return nullptr;
    }
    Window* window = pixel::backend::NewWindow(caption != nullptr ? caption : "", x, y, width, height);
    if (window == nullptr) {
        return nullptr;
    }
    pixel::PixelsOf(window).procedure = windowClass->procedure;
    pixel::State().windows.push_back(window);
    pixel::Send(window, Msg::Create, 0, 0);
    return window;
}

// The first show paints the whole client area.
void ShowWindow(Window* window, int showState) {
    if (window == nullptr || pixel::PixelsOf(window).windowDestroyed) {
        return;
    }
    pixel::backend::Show(window, showState);
    pixel::PixelWindow& pixels = pixel::PixelsOf(window);
    if (showState != Sw::Hide && !pixels.shown) {
        pixels.shown = true;
        pixels.invalid = pixels.canvas.Bounds();
        pixel::backend::Wake();
    }
}

void UpdateWindow(Window* window) {
    if (window == nullptr) {
        return;
    }
    const pixel::PixelWindow& pixels = pixel::PixelsOf(window);
    if (pixels.shown && !pixels.windowDestroyed && !pixels.invalid.Empty()) {
        const Message paint{window, Msg::Paint, 0, 0};
        pixel::Send(window, paint.message, 0, 0);
        pixel::backend::Handled(paint);
    }
}

// Closing destroys the window; Alt+F4 is the window menu's Close; a repaint
// the procedure leaves to default processing validates the area unpainted.
LResult DefWindowProcA(Window* window, unsigned message, WParam wParam, LParam) {
    switch (message) {
    case Msg::Close:
        pixel::DestroyWindow(window);
        return 0;
    case Msg::SysKeyDown:
        if (wParam == Vk::F4) {
            pixel::Send(window, Msg::Close, 0, 0);
        }
        return 0;
    case Msg::Paint:
        pixel::PixelsOf(window).invalid = Rect{};
        return 0;
    default:
        return 0;
    }
}

namespace pixel {

// A window destroyed under a box stays allocated until the box's loop has
// returned: that loop lives on a stack frame below the window's own handler.
void DestroyWindow(Window* window) {
    PixelWindow& pixels = PixelsOf(window);
    if (pixels.windowDestroyed) {
        return;
    }
    Send(window, Msg::Destroy, 0, 0);
    pixels.windowDestroyed = true;
    StopTimers(window);
    Messages& state = State();
    state.windows.erase(std::remove(state.windows.begin(), state.windows.end(), window), state.windows.end());
    state.ticks.erase(std::remove_if(state.ticks.begin(), state.ticks.end(),
                                     [window](const Tick& tick) { return tick.window == window; }),
                      state.ticks.end());
    for (Input& input : state.queue) {
        if (input.window == window) {
            input.window = nullptr; // its keys still reach a box over it, and nothing else
        }
    }
    backend::Hide(window);
    backend::Wake();
    AfterBox(window);
}

} // namespace pixel

bool GetMessageA(Message& message) {
    pixel::Messages& state = pixel::State();
    pixel::Loop loop;
    const pixel::Running running(loop);
    for (;;) {
        if (state.quitPosted) {
            state.quitPosted = false;
            message = Message{nullptr, Msg::Quit, static_cast<WParam>(state.quitCode), 0};
            return false;
        }
        pixel::KeyInput forBox;
        if (!pixel::Take(message, forBox)) {
            pixel::Wait(loop);
        } else if (message.window != nullptr) {
            return true;
        }
    }
}

void DispatchMessageA(const Message& message) {
    if (message.window == nullptr || pixel::PixelsOf(message.window).windowDestroyed) {
        return;
    }
    pixel::Send(message.window, message.message, message.wParam, message.lParam);
    pixel::backend::Handled(message);
}

void PostQuitMessage(int exitCode) {
    pixel::State().quitPosted = true;
    pixel::State().quitCode = exitCode;
    pixel::backend::Wake();
}

void InvalidateRect(Window* window, bool) {
    if (window != nullptr) {
        pixel::Invalidate(window, pixel::PixelsOf(window).canvas.Bounds());
    }
}

} // namespace qv
