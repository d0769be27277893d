// The window system the Qt program and the browser edition share
// (platform/pixelwindow/), run over a backend of the test's own: each wait
// for input reports what the test's script says, and the backend's boxes
// answer Enter with their default button and Escape with their cancel
// command, as the toolkits' boxes do. What the window and dialog procedures
// receive is written to a log and compared with the log worked out by hand.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

struct Window : pixel::PixelWindow {};
struct Dialog : pixel::PixelDialog {};

namespace pixel {

struct NativeKey {
    unsigned virtualKey;
};

struct FontFace {};

} // namespace pixel

namespace {

// What the backend is asked and what it reports, for one run of a program.
struct FakeBackend {
    std::deque<std::function<void()>> waits; // each wait for input runs the next
    bool takeAsReported = false;             // report as Qt does, letting the loop take each at once
    std::deque<unsigned> pending;            // typed and not yet delivered, in that case
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Window>> windows;
    std::map<int, std::unique_ptr<Dialog>> dialogs;
    std::vector<int> open;
    pixel::DialogLayout layout;
    int dialogsShown = 0;
    int lastTimer = 0;
};

FakeBackend fake;

const char* KeyName(unsigned key) {
    switch (key) {
    case Vk::Return:
        return "Return";
    case Vk::Escape:
        return "Escape";
    case Vk::Up:
        return "Up";
    case Vk::Down:
        return "Down";
    case Vk::F1:
        return "F1";
    case Vk::F2:
        return "F2";
    case Vk::F4:
        return "F4";
    default:
        return "?";
    }
}

} // namespace

namespace pixel {

PixelWindow& PixelsOf(Window* window) { return *window; }
PixelDialog& RecordOf(Dialog* dialog) { return *dialog; }

FontFace* MatchFace(const FontDescription&, TextMetrics& metrics) {
    metrics = TextMetrics{kSystemFontHeight, 0, 6};
    return new FontFace{};
}
void DeleteFace(FontFace* face) { delete face; }
const char* SystemFaceName() { return ""; }
int TextAdvance(FontFace&, const std::string& text) { return static_cast<int>(text.size()) * 6; }
void RenderMask(FontFace&, const std::string&, int width, int height, std::uint8_t* coverage) {
    std::memset(coverage, 255, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

namespace backend {

Window* NewWindow(const char*, int, int, int, int) {
    fake.windows.push_back(std::make_unique<Window>());
    return fake.windows.back().get();
}
void Show(Window* window, int) { ResizeClient(window, 640, 480); }
void CanvasResized(Window*, bool) {}
void Present(Window*, const ChangedRegion&) {}
void Hide(Window*) { fake.log.push_back("hide"); }
void Free(Window*) { fake.log.push_back("free"); }
void Handled(const Message&) {}
int StartTimer(Window*, unsigned) { return ++fake.lastTimer; }
void StopTimer(Window*, int) {}

BaseUnits DialogBaseUnits(const char*, int) { return BaseUnits{7, 15}; }
Dialog* NewDialog(Window*, int box, const DialogTemplate&, const DialogLayout& layout) {
    fake.layout = layout;
    fake.open.push_back(box);
    auto& dialog = fake.dialogs[box];
    dialog = std::make_unique<Dialog>();
    return dialog.get();
}
void ShowDialog(Dialog*) { ++fake.dialogsShown; }
void SetControlText(Dialog*, int, const char*) {}
void FocusControl(Dialog*, int) {}
void OpenMessageBox(Window*, int box, const char*, const char*) { fake.open.push_back(box); }
void CloseBox(int box) { std::erase(fake.open, box); }
void FreeDialog(Dialog* dialog) { fake.dialogs.erase(dialog->box); }

// Enter presses the default button (OK in a dialog, Retry in a message box);
// Escape gives the cancel command.
void HandKeyToBox(int box, const NativeKey& key) {
    fake.log.push_back(std::string("box ") + KeyName(key.virtualKey));
    const bool dialog = fake.dialogs.count(box) != 0;
    if (key.virtualKey == Vk::Return) {
        BoxCommand(box, dialog ? IDOK : kIdRetry);
    } else if (key.virtualKey == Vk::Escape) {
        BoxCommand(box, kIdCancel);
    }
}

// A toolkit that reports as it delivers its events goes on delivering the
// ones it holds when a loop nested in one of them waits, in order.
void DeliverPending();

// A wait with nothing left in the script closes the window, so a program
// that waits for more than its script holds still ends.
void WaitForInput() {
    if (!fake.pending.empty()) {
        DeliverPending();
        return;
    }
    if (fake.waits.empty()) {
        ADD_FAILURE() << "a loop waited with nothing left to report";
        for (const auto& window : fake.windows) {
            DefWindowProcA(window.get(), Msg::Close, 0, 0);
        }
        return;
    }
    const std::function<void()> next = fake.waits.front();
    fake.waits.pop_front();
    next();
    DeliverPending();
}

void Wake() {}

} // namespace backend

} // namespace pixel

namespace {

Window* mainWindow = nullptr;
bool endInInit = false;
bool messageBoxOnF2 = false;
bool deliverDuringUp = false; // Up's handler lets the toolkit deliver a Down meanwhile

void ReportTyped(unsigned key) {
    pixel::ReportKey(mainWindow, pixel::KeyInput{Msg::KeyDown, key, kKeyPressed,
                                                 std::make_shared<const pixel::NativeKey>(pixel::NativeKey{key})});
}

} // namespace

void pixel::backend::DeliverPending() {
    while (!fake.pending.empty()) {
        const unsigned key = fake.pending.front();
        fake.pending.pop_front();
        ReportTyped(key);
        TakeReported();
    }
}

namespace {

void Type(unsigned key) {
    if (fake.takeAsReported) {
        fake.pending.push_back(key);
    } else {
        ReportTyped(key);
    }
}

LResult TestDialogProc(Dialog* dialog, unsigned message, WParam wParam, LParam) {
    if (message == Msg::InitDialog) {
        fake.log.push_back("init");
        if (endInInit) {
            EndDialog(dialog, 7);
        }
    } else if (message == Msg::Command) {
        fake.log.push_back("command " + std::to_string(LoWord(static_cast<LParam>(wParam))));
        if (LoWord(static_cast<LParam>(wParam)) == IDOK) {
            EndDialog(dialog, 1);
        }
    }
    return 0;
}

LResult TestWindowProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::KeyDown:
        fake.log.push_back(std::string("key ") + KeyName(static_cast<unsigned>(wParam)));
        if (wParam == Vk::F4) {
            const LResult result = DialogBoxParamA(nullptr, IDD_SUPPORT_TEXT, window, TestDialogProc, 0);
            fake.log.push_back("dialog " + std::to_string(result));
        } else if (wParam == Vk::Up && deliverDuringUp) {
            ReportTyped(Vk::Down);
            pixel::TakeReported();
            fake.log.push_back("Up handled");
        } else if (wParam == Vk::F2 && messageBoxOnF2) {
            fake.log.push_back("box answer " + std::to_string(MessageBoxA(window, "text", "caption", 0)));
        }
        return 0;
    case Msg::Size:
        fake.log.push_back("size " + std::to_string(LoWord(lParam)) + "x" + std::to_string(HiWord(lParam)));
        return 0;
    case Msg::Paint:
        fake.log.push_back("paint");
        return DefWindowProcA(window, message, wParam, lParam);
    case Msg::Timer:
        fake.log.push_back("timer " + std::to_string(wParam));
        return 0;
    case Msg::Destroy:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CloseTheWindow() { DefWindowProcA(mainWindow, Msg::Close, 0, 0); }

// Runs a program whose window shows at 640 x 480, with the waits given (the
// last closes the window), and returns what its procedures received after
// the first paint, and what the backend was told to do with the window.
std::vector<std::string> RunProgram(std::deque<std::function<void()>> waits, bool takeAsReported) {
    static const bool registered = [] {
        WindowClass windowClass;
        windowClass.procedure = TestWindowProc;
        windowClass.className = "PixelEmulationTest";
        return RegisterClassExA(windowClass);
    }();
    EXPECT_TRUE(registered);
    fake.waits = std::move(waits);
    fake.takeAsReported = takeAsReported;
    fake.dialogsShown = 0;
    mainWindow = CreateWindowExA("PixelEmulationTest", "test", 0, 0, 800, 600, nullptr);
    ShowWindow(mainWindow, Sw::ShowDefault);
    UpdateWindow(mainWindow);
    fake.log.clear();
    Message message;
    while (GetMessageA(message)) {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
    EXPECT_TRUE(fake.waits.empty()) << "the program ended before its script";
    return fake.log;
}

// Every way to type the keys in turns: a turn is what the toolkit has to
// report when a loop waits, from all keys in one turn to one key a turn.
std::vector<std::vector<std::vector<unsigned>>> Turns(const std::vector<unsigned>& keys) {
    std::vector<std::vector<std::vector<unsigned>>> ways;
    const unsigned cuts = 1U << (keys.size() - 1);
    for (unsigned cut = 0; cut < cuts; ++cut) {
        std::vector<std::vector<unsigned>> turns(1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0 && (cut & (1U << (i - 1))) != 0) {
                turns.emplace_back();
            }
            turns.back().push_back(keys[i]);
        }
        ways.push_back(turns);
    }
    return ways;
}

std::string Describe(const std::vector<std::vector<unsigned>>& turns) {
    std::string text;
    for (const auto& turn : turns) {
        text += "[";
        for (const unsigned key : turn) {
            text += std::string(" ") + KeyName(key);
        }
        text += " ]";
    }
    return text;
}

// Keys typed while the dialog opens go to it, and keys after the one that
// ends it go to the window, in order, however the keys are spread over the
// toolkit's turns and whether the loop takes each as it is reported (Qt) or
// once the wait returns (the page).
TEST(PixelEmulationTest, KeysTypedAheadGoWhereTheBoxSaysWhateverTheTiming) {
    struct Story {
        const char* name;
        std::vector<unsigned> keys;
        std::vector<std::string> received;
    };
    const Story stories[] = {
        {"F4 Return", {Vk::F4, Vk::Return}, {"key F4", "init", "box Return", "command 1", "dialog 1", "hide", "free"}},
        {"F1 F4 Return F1",
         {Vk::F1, Vk::F4, Vk::Return, Vk::F1},
         {"key F1", "key F4", "init", "box Return", "command 1", "dialog 1", "key F1", "hide", "free"}},
        {"F4 Escape Return F2",
         {Vk::F4, Vk::Escape, Vk::Return, Vk::F2},
         {"key F4", "init", "box Escape", "command 2", "box Return", "command 1", "dialog 1", "key F2", "hide",
          "free"}},
        {"F4 F1 Return Up Down",
         {Vk::F4, Vk::F1, Vk::Return, Vk::Up, Vk::Down},
         {"key F4", "init", "box F1", "box Return", "command 1", "dialog 1", "key Up", "key Down", "hide", "free"}},
    };
    endInInit = false;
    messageBoxOnF2 = false;
    for (const Story& story : stories) {
        for (const bool asReported : {false, true}) {
            for (const auto& turns : Turns(story.keys)) {
                std::deque<std::function<void()>> waits;
                for (const auto& turn : turns) {
                    waits.push_back([turn] {
                        for (const unsigned key : turn) {
                            Type(key);
                        }
                    });
                }
                waits.push_back(CloseTheWindow);
                EXPECT_EQ(RunProgram(waits, asReported), story.received)
                    << story.name << ", typed " << Describe(turns)
                    << (asReported ? ", taken as reported" : ", taken after the wait");
            }
        }
    }
}

// A procedure that ends its dialog while initialising it: the dialog is
// never shown, no loop waits for it, and its result comes back.
TEST(PixelEmulationTest, ADialogEndedWhileItInitialisesNeverShows) {
    endInInit = true;
    messageBoxOnF2 = false;
    const std::vector<std::string> received = RunProgram({[] { Type(Vk::F4); }, CloseTheWindow}, false);
    endInInit = false;
    const std::vector<std::string> expected = {"key F4", "init", "dialog 7", "hide", "free"};
    EXPECT_EQ(received, expected);
    EXPECT_EQ(fake.dialogsShown, 0);
    EXPECT_TRUE(fake.open.empty()) << "the box is closed";
    EXPECT_TRUE(fake.dialogs.empty()) << "and its record freed";
}

// The supporting text's template (80, 60, 271 x 165 units; OK at 110, 136,
// 50 x 14; the text at 15, 17, 241 x 112) at base units of 7 and 15 pixels:
// x * 7 / 4 and y * 15 / 8, position and size each truncated on its own.
TEST(PixelEmulationTest, DialogUnitsBecomePixelsThroughTheBaseUnits) {
    endInInit = true;
    RunProgram({[] { Type(Vk::F4); }, CloseTheWindow}, false);
    endInInit = false;
    EXPECT_EQ(fake.layout.frame, (Rect{140, 112, 140 + 474, 112 + 309}));
    ASSERT_EQ(fake.layout.items.size(), 2U);
    EXPECT_EQ(fake.layout.items[0], (Rect{192, 255, 192 + 87, 255 + 26})) << "OK";
    EXPECT_EQ(fake.layout.items[1], (Rect{26, 31, 26 + 421, 31 + 210})) << "the text";
}

// The Retry/Cancel box: Enter is Retry, Escape and the page's cancel command
// are Cancel, and keys for the window while it is up are the box's. A
// window closed under the box cancels it, and is freed once the box's loop
// has returned; its quit message then ends the program.
TEST(PixelEmulationTest, MessageBoxAnswersAndTakesTheKeys) {
    struct Case {
        const char* name;
        std::deque<std::function<void()>> waits;
        std::vector<std::string> received;
    };
    const auto typeF2 = [] { Type(Vk::F2); };
    const std::vector<Case> cases = {
        {"Enter",
         {typeF2, [] { Type(Vk::Return); }, CloseTheWindow},
         {"key F2", "box Return", "box answer 4", "hide", "free"}},
        {"Escape",
         {typeF2, [] { Type(Vk::Escape); }, CloseTheWindow},
         {"key F2", "box Escape", "box answer 2", "hide", "free"}},
        {"F1, then Enter",
         {typeF2,
          [] {
              Type(Vk::F1);
              Type(Vk::Return);
          },
          CloseTheWindow},
         {"key F2", "box F1", "box Return", "box answer 4", "hide", "free"}},
        {"the cancel command",
         {typeF2, [] { pixel::ReportCommand(fake.open.back(), kIdCancel); }, CloseTheWindow},
         {"key F2", "box answer 2", "hide", "free"}},
        {"the owner closed", {typeF2, CloseTheWindow}, {"key F2", "hide", "free", "box answer 2"}},
    };
    messageBoxOnF2 = true;
    for (const Case& c : cases) {
        EXPECT_EQ(RunProgram(c.waits, false), c.received) << c.name;
        EXPECT_TRUE(fake.open.empty()) << c.name;
    }
    messageBoxOnF2 = false;
}

// A key the toolkit delivers while the window procedure is still handling
// another waits until that one is handled, as a posted message does.
TEST(PixelEmulationTest, AKeyDeliveredDuringAnotherWaitsForIt) {
    deliverDuringUp = true;
    const std::vector<std::string> received = RunProgram({[] { Type(Vk::Up); }, CloseTheWindow}, true);
    deliverDuringUp = false;
    const std::vector<std::string> expected = {"key Up", "Up handled", "key Down", "hide", "free"};
    EXPECT_EQ(received, expected);
}

// A preset answer is taken without a box.
TEST(PixelEmulationTest, PresetAnswersOpenNoBox) {
    pixel::AnswerNextMessageBoxes({kIdCancel, kIdRetry});
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0), kIdCancel);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0), kIdRetry);
    EXPECT_TRUE(fake.open.empty());
}

// A repaint waits until the input queued is taken. A new size waits behind
// the input before it and is sent when taken; the repaint it asks for comes
// once the input is taken. Sizes are held to the
// largest side, a size the window has already sends nothing, two ticks
// of a timer not yet taken make one timer message, and a tick waiting for a
// timer that is then killed never arrives.
TEST(PixelEmulationTest, SizesWaitTheirTurnAndTicksDoNotPileUp) {
    const std::deque<std::function<void()>> waits = {
        [] {
            InvalidateRect(mainWindow, true);
            Type(Vk::F1);
        },
        [] {
            Type(Vk::Up);
            pixel::ReportSize(mainWindow, 500, 300);
            Type(Vk::Down);
        },
        [] { pixel::ReportSize(mainWindow, 9000, 20); },
        [] { pixel::ReportSize(mainWindow, 8192, 20); },
        [] {
            ASSERT_TRUE(SetTimer(mainWindow, 5, 50));
            const int handle = fake.lastTimer;
            pixel::ReportTimerTick(mainWindow, handle);
            pixel::ReportTimerTick(mainWindow, handle);
        },
        [] {
            ASSERT_TRUE(SetTimer(mainWindow, 6, 50));
            pixel::ReportTimerTick(mainWindow, fake.lastTimer);
            KillTimer(mainWindow, 6);
        },
        CloseTheWindow,
    };
    const std::vector<std::string> expected = {"key F1",       "paint", "key Up",  "size 500x300", "key Down", "paint",
                                               "size 8192x20", "paint", "timer 5", "hide",         "free"};
    EXPECT_EQ(RunProgram(waits, false), expected);
}

} // namespace

} // namespace qv
