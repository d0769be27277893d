// A coverage-guided fuzzer (libFuzzer) for the Qt program. Each input is read
// as a sequence of events played through the real WinMain, its message loop
// and MainWndProc on the raster surface, on Qt's offscreen platform: every
// virtual key with and without repeat (F4's dialog included, closed as a user
// closes it), resizes from 0 x 0 to the largest client area, repaints, resets,
// and restarts of the program in which the system refuses the timer and the
// user answers Retry or Cancel. After every event the rules' invariants hold
// while the width has not changed since the last repaint, and whenever the
// flags are in step with the screen, the image is exactly a fresh render. A
// violation aborts, so libFuzzer keeps the input that led to it.
//
// How bytes become events (the first byte picks the event, the bytes after it
// are its arguments; an input that ends inside an event ends before it):
//
//   0x00-0x7F  F1, F2, F3, F5, Up, Down, Left, Right by bits 0-2, held for
//              kHeld[bits 3-6] key-downs
//   0x80-0xBF  any virtual key 0-255, the next byte, held for kHeldAny[bits
//              0-2] key-downs; for F4, Escape is pressed bits 3-4 times in
//              the dialog before OK
//   0xC0-0xE7  a resize to two sides of two bytes each (ReadClientArea); the
//              repaint arrives before the next event unless bits 0-1 are 0
//   0xE8-0xF7  the whole client area invalidated, and the repaint arrives
//   0xF8-0xFF  what is pending arrives (posted repaints), except 0xFD:
//   0xFD       when the next byte has bits 5-7 set, the user closes the window
//              and starts the program again: the system refuses the timer
//              bits 0-1 times, and the user answers the n-th box Cancel if
//              bit 2 + n is set, else Retry; with any other byte, what is
//              pending arrives
//
// libFuzzer fills inputs with runs of 0x00 and 0xFF and favours the bytes
// near them, so those are cheap events and small sides. A start paints a new
// window of 1000 x 700 on new pages, and the events after it play in that
// large window until one resizes it: together they cost about a hundred
// events. Restarts are therefore rare, and inputs long (see make-seeds.sh).
//
// The total of events played is printed when the fuzzer exits. With
// QUORVANE_FUZZ_EVENTS=N in the environment it stops, with those totals,
// after the input during which the N-th event was played.
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "platform/qt/QtDialog.h"
#include "resources/resource.h"
#include "tests/FreshRender.h"
#include "tests/QtProgram.h"
#include "tests/ScreenOracle.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {
namespace {

using test::AnyTraceOn;
using test::BrokenRule;
using test::FindMainWindow;
using test::LabelsClear;
using test::RenderFresh;
using test::Settle;
using test::tracker;
using test::TrackingProc;

constexpr unsigned kCommandKeys[] = {Vk::F1, Vk::F2, Vk::F3, Vk::F5, Vk::Up, Vk::Down, Vk::Left, Vk::Right};
// Held keys repeat 4 or 16 times: a few such events take a small window's
// pulse to its limits, and every key-down repaints the traces twice, which
// is most of the fuzzer's time.
constexpr int kHeld[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 16};
constexpr int kHeldAny[] = {1, 1, 1, 1, 1, 1, 1, 8};

struct StartUp {
    int refusedTimers = 0;
    std::vector<int> answers; // to the message boxes, up to the first Cancel

    bool GivesUp() const { return !answers.empty() && answers.back() == kIdCancel; }
};

enum class Kind { Key, Resize, Repaint, Settle, Restart };

struct Event {
    Kind kind = Kind::Settle;
    unsigned key = 0;
    int held = 1;
    int escapes = 0;
    int width = 0;
    int height = 0;
    bool settled = true;
    StartUp startUp;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }

    // The next byte, or nothing once the input is used up.
    std::optional<int> Byte() {
        if (Empty()) {
            return std::nullopt;
        }
        return data_[at_++];
    }

    // Whether the input has had its one large window (see ReadClientArea).
    bool TakeLargeWindow() { return !std::exchange(largeWindowHad_, true); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool largeWindowHad_ = false;
};

// A side of the client area from two bytes, a range and a value in it. 244
// of 256 ranges give 0 to 511, enough for every layout the screen has (0xFF,
// which libFuzzer favours, gives 0 to 255); five give up to 1279, the sizes
// of screens; five reach 4093, and one (0xFE) reaches from 4096 to the
// largest side. Painting, comparing and resizing cost in proportion to the
// sides, so large canvases stay rare.
std::optional<int> Side(Input& input) {
    const std::optional<int> range = input.Byte();
    const std::optional<int> value = input.Byte();
    if (!range || !value) {
        return std::nullopt;
    }
    if (*range < 0xF4) {
        return (*range & 1) * 256 + *value;
    }
    if (*range < 0xF9) {
        return (*range - 0xF4) * 256 + *value;
    }
    if (*range < 0xFE) {
        return 1280 + ((*range - 0xF9) * 256 + *value) * 11 / 5;
    }
    if (*range == 0xFE) {
        return 4096 + *value * (pixel::kMaxClientSide - 4096) / 255;
    }
    return *value;
}

struct ClientArea {
    int width = 0;
    int height = 0;
};

// Larger than a 1920 x 1080 screen.
constexpr long long kLargeArea = 1LL << 21;

// Two sides, width first. Each input may have one window larger than a
// screen: libFuzzer favours runs of 0xFF, which give the largest sides, and
// each step in a window of 8192 x 8192 takes seconds under the sanitizers.
// Any later one is folded to sides below 512, so that no input is slow.
std::optional<ClientArea> ReadClientArea(Input& input) {
    const std::optional<int> width = Side(input);
    const std::optional<int> height = Side(input);
    if (!width || !height) {
        return std::nullopt;
    }
    ClientArea area{*width, *height};
    if (static_cast<long long>(area.width) * area.height > kLargeArea && !input.TakeLargeWindow()) {
        area.width %= 512;
        area.height %= 512;
    }
    return area;
}

StartUp StartUpFrom(int bits) {
    StartUp startUp;
    startUp.refusedTimers = bits & 3;
    for (int box = 0; box < startUp.refusedTimers; ++box) {
        const bool cancel = ((bits >> (2 + box)) & 1) != 0;
        startUp.answers.push_back(cancel ? kIdCancel : kIdRetry);
        if (cancel) {
            break;
        }
    }
    return startUp;
}

std::optional<Event> Decode(Input& input) {
    const std::optional<int> op = input.Byte();
    if (!op) {
        return std::nullopt;
    }
    Event event;
    if (*op < 0x80) {
        event.kind = Kind::Key;
        event.key = kCommandKeys[*op & 7];
        event.held = kHeld[*op >> 3];
    } else if (*op < 0xC0) {
        const std::optional<int> key = input.Byte();
        if (!key) {
            return std::nullopt;
        }
        event.kind = Kind::Key;
        event.key = static_cast<unsigned>(*key);
        event.held = kHeldAny[*op & 7];
        event.escapes = (*op >> 3) & 3;
    } else if (*op < 0xE8) {
        const std::optional<ClientArea> area = ReadClientArea(input);
        if (!area) {
            return std::nullopt;
        }
        event.kind = Kind::Resize;
        event.width = area->width;
        event.height = area->height;
        event.settled = (*op & 3) != 0;
    } else if (*op < 0xF8) {
        event.kind = Kind::Repaint;
    } else if (*op != 0xFD) {
        event.kind = Kind::Settle;
    } else {
        const std::optional<int> bits = input.Byte();
        if (!bits) {
            return std::nullopt;
        }
        if (*bits >= 0xE0) {
            event.kind = Kind::Restart;
            event.startUp = StartUpFrom(*bits);
        }
    }
    return event;
}

std::string Describe(const Event& event) {
    switch (event.kind) {
    case Kind::Key:
        return "key " + std::to_string(event.key) + " x" + std::to_string(event.held) +
               (event.key == Vk::F4 ? ", Escape x" + std::to_string(event.escapes) + " in the dialog" : "");
    case Kind::Resize:
        return "resize to " + std::to_string(event.width) + " x " + std::to_string(event.height) +
               (event.settled ? "" : ", repaint pending");
    case Kind::Repaint:
        return "repaint";
    case Kind::Settle:
        return "pending events arrive";
    case Kind::Restart:
        return "restart";
    }
    return "?";
}

struct Totals {
    std::uint64_t inputs = 0;
    std::uint64_t events = 0;
    std::uint64_t keyDowns = 0;
    std::uint64_t compared = 0;
    std::uint64_t keyDownPixels = 0; // the client areas at the key-downs, summed
    std::uint64_t starts = 0;
};

Totals totals;

void PrintTotals() {
    std::fprintf(stderr,
                 "quorvane-fuzz: %llu events (%llu key-downs, in a client area of %llu pixels on average) in %llu "
                 "inputs, %llu program starts; %llu screens compared\n",
                 static_cast<unsigned long long>(totals.events), static_cast<unsigned long long>(totals.keyDowns),
                 static_cast<unsigned long long>(totals.keyDownPixels / std::max<std::uint64_t>(totals.keyDowns, 1)),
                 static_cast<unsigned long long>(totals.inputs), static_cast<unsigned long long>(totals.starts),
                 static_cast<unsigned long long>(totals.compared));
}

// libFuzzer reports an exit from inside an input as a fault, so the fuzzer
// stops with _Exit once its totals are out.
void StopAtEventLimit() {
    static const unsigned long long limit = [] {
        const char* text = std::getenv("QUORVANE_FUZZ_EVENTS");
        return text != nullptr ? std::strtoull(text, nullptr, 10) : 0ULL;
    }();
    if (limit > 0 && totals.events >= limit) {
        PrintTotals();
        std::fprintf(stderr, "quorvane-fuzz: stopped at QUORVANE_FUZZ_EVENTS=%llu\n", limit);
        std::_Exit(0);
    }
}

// The last fresh render and the state it was made for. A render depends on
// nothing else, so while the state stays the same, the screen is compared
// with it again instead of a new one; its pixels' storage is kept.
struct FreshScreen {
    RasterCanvas canvas;
    std::optional<DetectorState> state;
};

FreshScreen fresh;

bool SameScreen(const DetectorState& a, const DetectorState& b) {
    return a.clientWidth == b.clientWidth && a.clientHeight == b.clientHeight && a.pulseWidth == b.pulseWidth &&
           a.pulsePeriod == b.pulsePeriod && a.dischargeTau == b.dischargeTau && a.peakOn == b.peakOn &&
           a.quasiPeakOn == b.quasiPeakOn && a.averageOn == b.averageOn && a.lineHeight == b.lineHeight &&
           a.charWidth == b.charWidth;
}

const RasterCanvas& FreshCanvas(int width, int height) {
    if (!fresh.state || !SameScreen(*fresh.state, detectorState) || fresh.canvas.Width() != width ||
        fresh.canvas.Height() != height) {
        RenderFresh(fresh.canvas, width, height);
        fresh.state = detectorState;
    }
    return fresh.canvas;
}

// The window's image is its canvas's pixels, so the two are compared byte for
// byte, alpha included: stricter than QImage's comparison, and far faster.
bool ImageEquals(const QImage& image, const RasterCanvas& canvas) {
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(canvas.Width()) * canvas.Height();
    if (bytes == 0) {
        return image.isNull();
    }
    return image.width() == canvas.Width() && image.height() == canvas.Height() &&
           image.bytesPerLine() == static_cast<qsizetype>(canvas.Width()) * 4 &&
           std::memcmp(image.constBits(), canvas.Pixels(), bytes) == 0;
}

// Plays one program run's events from inside its message loop.
class Player {
public:
    Player(Window* window, Input& input) : window_(window), input_(input) {}

    // Plays until the input ends or the user restarts the program, and says
    // how the program is started again.
    std::optional<StartUp> Play();

private:
    void Press(const Event& event);
    void PressF4(int escapes, LParam repeat);
    void Resize(const Event& event);
    void Repaint();
    void CheckRules();
    void CheckScreen();
    void Require(bool holds, const char* what);

    Window* window_;
    Input& input_;
    std::optional<Event> event_; // the one played last
    int played_ = 0;
    bool inStep_ = true; // the flags say what is on the screen
};

std::optional<StartUp> Player::Play() {
    Settle();
    Require(window_->isVisible(), "the window is not shown once the timer is had");
    Require(window_->Timers().count(ID_CLOCK) == 1, "the window runs without its timer");
    Require(tracker.paints > 0, "the window is shown without a repaint");
    CheckScreen();
    while (const std::optional<Event> event = Decode(input_)) {
        event_ = event;
        ++played_;
        ++totals.events;
        switch (event->kind) {
        case Kind::Key:
            Press(*event);
            break;
        case Kind::Resize:
            Resize(*event);
            break;
        case Kind::Repaint:
            Repaint();
            break;
        case Kind::Settle:
            Settle();
            break;
        case Kind::Restart:
            return event->startUp;
        }
        CheckRules();
        CheckScreen();
    }
    return std::nullopt;
}

void Player::Press(const Event& event) {
    for (int i = 0; i < event.held; ++i) {
        const LParam repeat = kKeyPressed | (i > 0 ? kKeyWasDown : 0);
        ++totals.keyDowns;
        totals.keyDownPixels += static_cast<std::uint64_t>(window_->Canvas().Width()) * window_->Canvas().Height();
        if (event.key == Vk::F4) {
            PressF4(event.escapes, repeat);
        } else {
            window_->Send(Msg::KeyDown, event.key, repeat);
        }
        CheckRules();
    }
    if (event.key == Vk::F5) {
        Settle();
        inStep_ = true;
    }
}

// F4 runs the supporting text modally; the user closes it from inside the
// dialog's loop, pressing Escape, which it ignores, before OK.
void Player::PressF4(int escapes, LParam repeat) {
    bool closed = false;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = test::OpenBox<Dialog>();
        Require(dialog != nullptr, "F4 shows no modal dialog");
        for (int i = 0; i < escapes; ++i) {
            dialog->reject();
            Require(dialog->isVisible(), "Escape closed the supporting text");
        }
        auto* ok = qobject_cast<QPushButton*>(dialog->Widget(IDOK));
        Require(ok != nullptr, "the supporting text has no OK button");
        ok->click();
        closed = true;
    });
    user.start(0);
    window_->Send(Msg::KeyDown, Vk::F4, repeat);
    Require(closed, "F4 returned before its dialog was closed");
    Require(test::OpenBox() == nullptr, "OK left a modal dialog up");
}

void Player::Resize(const Event& event) {
    window_->resize(event.width, event.height);
    if (event.settled) {
        Settle();
        inStep_ = inStep_ && !AnyTraceOn();
    } else {
        inStep_ = false; // keys may arrive before the repaint
    }
}

void Player::Repaint() {
    InvalidateRect(window_, true);
    Settle();
    inStep_ = inStep_ && !AnyTraceOn();
}

// A refused step is undone by the opposite step, which can land one rounding
// step off where it started (0.22 - 1 + 1 is 0.21999999999999997), so the
// bounds hold to within that rounding. The train's bound (5·W)/8 truncates:
// at a width of 1 it is 0, below the default train 5·(0.05·W) that the
// repaint sets, and the rules then keep the period at that default.
void Player::CheckRules() {
    if (tracker.widthChangedSincePaint) {
        return;
    }
    const char* broken = BrokenRule(detectorState);
    Require(broken == nullptr, broken);
}

void Player::CheckScreen() {
    if (!inStep_ || tracker.widthChangedSincePaint || !LabelsClear()) {
        return;
    }
    ++totals.compared;
    Require(ImageEquals(window_->Image(), FreshCanvas(window_->Canvas().Width(), window_->Canvas().Height())),
            "the screen is not a fresh render of the state");
}

void Player::Require(bool holds, const char* what) {
    if (holds) {
        return;
    }
    const DetectorState& s = detectorState;
    std::fprintf(stderr,
                 "quorvane-fuzz: %s\n  after event %d of this run: %s\n"
                 "  client %d x %d (%s since the last repaint), w = %.17g, P = %.17g, on %d %d %d, ink %d %d %d\n",
                 what, played_, event_ ? Describe(*event_).c_str() : "the start", s.clientWidth, s.clientHeight,
                 tracker.widthChangedSincePaint ? "width changed" : "width unchanged", s.pulseWidth, s.pulsePeriod,
                 s.peakOn, s.quasiPeakOn, s.averageOn, s.peakInk, s.quasiPeakInk, s.averageInk);
    std::abort();
}

void RequireOutside(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "quorvane-fuzz: %s\n", what);
        std::abort();
    }
}

// One run of the program, as from a fresh process: WinMain with the system
// refusing the timer as `startUp` says, then the events from inside its
// message loop until the input ends or the user restarts the program.
// Returns how the next run starts, if there is one.
std::optional<StartUp> RunProgram(Input& input, const StartUp& startUp) {
    ++totals.starts;
    detectorState = DetectorState{};
    tracker = test::Tracker{};
    fresh.state.reset(); // the fonts are made anew
    pixel::FailNextTimerCreations(startUp.refusedTimers);
    pixel::AnswerNextMessageBoxes(startUp.answers);

    bool played = false;
    std::optional<StartUp> next;
    QTimer script; // a timer, not a posted event, so that loops nested in it get what is posted
    script.setSingleShot(true);
    QObject::connect(&script, &QTimer::timeout, [&] {
        played = true;
        Window* window = FindMainWindow();
        RequireOutside(window != nullptr, "the program runs its loop without a window");
        next = Player(window, input).Play();
        window->close();
    });
    script.start(0);
    const int exitCode = WinMain(nullptr, Sw::ShowDefault);
    script.stop();
    RequireOutside(exitCode == 0, "the program exits with a code other than 0");
    RequireOutside(played != startUp.GivesUp(), startUp.GivesUp() ? "Cancel to the timer's box did not end the program"
                                                                  : "the program ended before its loop ran");
    if (startUp.GivesUp()) {
        Window* hidden = FindMainWindow();
        RequireOutside(hidden != nullptr && !hidden->isVisible() && tracker.paints == 0,
                       "the window was shown although the user gave up on the timer");
        hidden->close(); // what the end of the process would do
        Message quit;
        GetMessageA(quit);
        if (!input.Empty()) {
            next = StartUp{}; // the user starts the program again
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pixel::FailNextTimerCreations(0);
    RequireOutside(pixel::LiveDrawingObjects() == 0, "the program left drawing objects alive");
    return next;
}

} // namespace
} // namespace qv

// The application is never deleted, and with it the fontconfig patterns that
// Qt's font database holds; LeakSanitizer would report them at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char name[] = "quorvane-fuzz";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUORVANE_OFFSCREEN_CONFIG);
    }
    // Never deleted: at exit, Qt's own statics may already be gone.
    static QApplication* const application = new QApplication(count, arguments);
    Q_UNUSED(application);
    // The fresh renders' canvas keeps the storage of a large screen, so that
    // smaller sizes reuse it rather than take new pages at every resize.
    qv::fresh.canvas.Resize(1920, 1080);
    // The program's class, registered first with its window procedure wrapped
    // so that the fuzzer sees each repaint; WinMain's own registration then
    // fails, which it does not check, and its window gets this procedure.
    qv::WindowClass windowClass;
    windowClass.style = qv::kClassRedrawOnResize;
    windowClass.procedure = qv::test::TrackingProc;
    windowClass.icon = qv::StockIcon::Application;
    windowClass.cursor = qv::StockCursor::Arrow;
    windowClass.background = qv::StockBrush::White;
    windowClass.className = "Quorvane";
    qv::RegisterClassExA(windowClass);
    std::atexit(qv::PrintTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ++qv::totals.inputs;
    qv::Input input(data, size);
    std::optional<qv::StartUp> startUp = qv::StartUp{};
    while (startUp) {
        startUp = qv::RunProgram(input, *startUp);
    }
    qv::StopAtEventLimit();
    return 0;
}
