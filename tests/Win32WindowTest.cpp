// The program on the real USER32 (under Wine, on its null display driver in
// the cross build): the class and window it makes, its drawing kit, its
// timer, key messages through the real message loop, closing, and the dialog
// services. What every platform must show is the conformance suite's
// (tests/Win32ConformanceTest.cpp).
#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/win32/GdiSurface.h"
#include "platform/win32/Win32Handles.h"
#include "resources/resource.h"
#include "tests/GdiBitmap.h"
#include "tests/Win32Program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv {
namespace {

using win32::HfontOf;
using win32::HpenOf;
using namespace test;

// The script is called on every tick; it does nothing until the main window is visible, then
// checks the class and window once and closes it, so the program's own exit code and the destroyed
// window can be checked after RunProgram returns.
TEST(Win32WindowTest, ClassAndWindowAreTheOnesTheProgramAsksFor) {
    bool checked = false;
    HWND seen = nullptr;
    ProgramRun run;
    run.script = [&] {
        const HWND window = MainWindow();
        // Ticks keep arriving after Close is posted, until the loop ends; the flag keeps the
        // checks from running a second time.
        if (window == nullptr || checked) {
            return;
        }
        checked = true;
        seen = window;
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // A fatal assertion returns only from the lambda, so Close is then skipped and the run
        // ends by giving up after kGiveUpTicks.
        ASSERT_TRUE(::GetClassInfoExA(::GetModuleHandleA(nullptr), "Quorvane", &windowClass));
        EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
        EXPECT_EQ(windowClass.cbClsExtra, 0);
        EXPECT_EQ(windowClass.cbWndExtra, 0);
        EXPECT_EQ(windowClass.hbrBackground, ::GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(windowClass.hIcon, ::LoadIconA(nullptr, IDI_APPLICATION));
        EXPECT_EQ(windowClass.hCursor, ::LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(windowClass.lpszMenuName, nullptr);

        EXPECT_EQ(TextOf(window), "Quorvane");
        const auto style = static_cast<DWORD>(::GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
        EXPECT_EQ(::GetMenu(window), nullptr);
        EXPECT_EQ(::GetParent(window), nullptr);
        RECT outer{};
        ::GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, 0);
        EXPECT_EQ(outer.top, 0);
        EXPECT_EQ(outer.right - outer.left, 1000);
        EXPECT_EQ(outer.bottom - outer.top, 700);
        RECT client{};
        ::GetClientRect(window, &client);
        EXPECT_EQ(detectorState.clientWidth, client.right) << "the size notification";
        EXPECT_EQ(detectorState.clientHeight, client.bottom);
        // The period is 5% of the client width, so a client 980 pixels wide gives 49; it only
        // matches once the first repaint has set it.
        EXPECT_EQ(detectorState.pulsePeriod, client.right * 0.05) << "the first repaint has run";
        Close(window);
    };
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(run.gaveUp);
    // The handle is kept outside the script so that it can be tested once the message loop has
    // ended.
    EXPECT_FALSE(::IsWindow(seen)) << "closing destroys the window";
}

// Five pens and two fonts from one description, alive while the window is.
TEST(Win32WindowTest, DrawingKitIsMadeAtCreationAndDeletedAtDestruction) {
    // The kit is copied while the window lives, so its handles can still be tested after the
    // window is destroyed.
    DrawingKit kit;
    ProgramRun run;
    run.script = [&] {
        if (const HWND window = MainWindow()) {
            kit = drawingKit;
            Close(window);
        }
    };
    EXPECT_EQ(RunProgram(run), 0);

    struct PenCase {
        Pen pen;
        COLORREF color;
    };
    // The order here is the order in which the second run collects the live pens, so the two are
    // matched by index below.
    const PenCase pens[] = {{kit.envelopePen, RGB(0, 0, 0)},
                            {kit.peakPen, RGB(255, 0, 0)},
                            {kit.quasiPeakPen, RGB(0, 0, 255)},
                            {kit.averagePen, RGB(255, 0, 255)},
                            {kit.meteredPen, RGB(0, 100, 0)}};
    for (const PenCase& c : pens) {
        EXPECT_NE(c.pen.handle, 0U);
        // GetObjectType answers 0 for a handle that no longer names a GDI object.
        EXPECT_EQ(::GetObjectType(HpenOf(c.pen)), 0U) << "deleted at destruction";
    }
    for (Font font : {kit.titleFont, kit.labelFont}) {
        EXPECT_NE(font.handle, 0U);
        EXPECT_EQ(::GetObjectType(HfontOf(font)), 0U) << "deleted at destruction";
    }

    // The same objects again, looked at while they live.
    std::vector<LOGPEN> livePens;
    std::vector<LOGFONTA> liveFonts;
    // A second whole run of the program, since the kit of the first is gone by now.
    ProgramRun look;
    look.script = [&] {
        const HWND window = MainWindow();
        if (window == nullptr) {
            return;
        }
        for (Pen pen : {drawingKit.envelopePen, drawingKit.peakPen, drawingKit.quasiPeakPen, drawingKit.averagePen,
                        drawingKit.meteredPen}) {
            LOGPEN description{};
            EXPECT_EQ(::GetObjectType(HpenOf(pen)), static_cast<DWORD>(OBJ_PEN));
            ::GetObjectA(HpenOf(pen), sizeof(description), &description);
            livePens.push_back(description);
        }
        for (Font font : {drawingKit.titleFont, drawingKit.labelFont}) {
            LOGFONTA description{};
            ::GetObjectA(HfontOf(font), sizeof(description), &description);
            liveFonts.push_back(description);
        }
        Close(window);
    };
    EXPECT_EQ(RunProgram(look), 0);
    // Exactly one collection is expected: the posted close is handled before the next tick,
    // because a timer message is only made when nothing else waits.
    ASSERT_EQ(livePens.size(), 5U);
    for (std::size_t i = 0; i < livePens.size(); ++i) {
        EXPECT_EQ(livePens[i].lopnStyle, static_cast<UINT>(PS_SOLID)) << i;
        EXPECT_EQ(livePens[i].lopnWidth.x, 2) << i;
        EXPECT_EQ(livePens[i].lopnColor, pens[i].color) << i;
    }
    ASSERT_EQ(liveFonts.size(), 2U);
    const LONG heights[] = {50, 30};
    for (std::size_t i = 0; i < liveFonts.size(); ++i) {
        // The memcmp requires every other LOGFONTA field to be zero, so width, escapement, italic,
        // charset, quality and the rest of the name must all be zero-valued; the value-initialised
        // array keeps the name's terminator.
        LOGFONTA expected{};
        expected.lfHeight = heights[i];
        expected.lfWeight = FW_BOLD;
        std::string("Arial").copy(expected.lfFaceName, LF_FACESIZE - 1);
        EXPECT_EQ(std::memcmp(&liveFonts[i], &expected, sizeof(expected)), 0)
            << "font " << i << ": " << liveFonts[i].lfHeight << ", " << liveFonts[i].lfWeight << ", "
            << liveFonts[i].lfFaceName;
    }
}

// The ticks are watched as the program's loop takes them from the queue; the
// window procedure hands them to default processing.
HWND tickWindow = nullptr;
bool sawTick = false;

// A WH_GETMESSAGE hook sees each message this thread takes from its queue, before it is
// dispatched.
LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && message->message == WM_TIMER && message->hwnd == tickWindow &&
        message->wParam == ID_CLOCK) {
        sawTick = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Win32WindowTest, TimerOneTicksOnTheWindow) {
    sawTick = false;
    // The hook is bound to this thread only, so it sees the program's own loop, which runs on it.
    const HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ProgramRun run;
    run.script = [&] {
        tickWindow = MainWindow();
        // The window is closed only after a tick of ID_CLOCK has been seen; without one the run
        // goes on until it gives up, and gaveUp fails the test.
        if (tickWindow != nullptr && sawTick) {
            Close(tickWindow);
        }
    };
    EXPECT_EQ(RunProgram(run), 0);
    ::UnhookWindowsHookEx(hook);
    EXPECT_TRUE(sawTick);
    EXPECT_FALSE(run.gaveUp);
}

// Key messages go through the program's own loop and window procedure.
TEST(Win32WindowTest, KeyMessagesReachTheKeyboardCommands) {
    int step = 0;
    ProgramRun run;
    run.script = [&] {
        const HWND window = MainWindow();
        if (window == nullptr) {
            return;
        }
        switch (step++) {
        // Posted keys are handled by the loop before the next tick arrives, so step 1 sees their
        // effects.
        case 0:
            ::PostMessageA(window, WM_KEYDOWN, VK_F1, 1);
            ::PostMessageA(window, WM_KEYDOWN, VK_F3, 1);
            ::PostMessageA(window, WM_KEYDOWN, VK_UP, 1);
            ::PostMessageA(window, WM_KEYDOWN, 'A', 1);
            break;
        case 1:
            EXPECT_EQ(detectorState.peakOn, 1);
            EXPECT_EQ(detectorState.averageOn, 1);
            // Up adds one to the pulse width that starts at 1% of the width: a client 980 wide
            // goes from 9.8 to 10.8.
            EXPECT_EQ(detectorState.pulseWidth, detectorState.clientWidth * 0.01 + 1.0);
            Close(window);
            break;
        default:
            break;
        }
    };
    EXPECT_EQ(RunProgram(run), 0);
    // Once the window is closed MainWindow gives null and the script returns before step++, so
    // step stops at 2.
    EXPECT_EQ(step, 2);
}

// SendMessageA runs the window procedure before returning, so each key has taken effect when this
// returns.
void SendKeys(HWND window, std::initializer_list<UINT> keys) {
    for (const UINT key : keys) {
        ::SendMessageA(window, WM_KEYDOWN, key, 1);
    }
}

// The system asks for part of the window when only that part needs paint (a
// corner dragged back on screen, a restore without composition); here a
// strip invalidated through USER32 itself. The repaint resets the pulse for
// the whole window, so it paints all of it: what it leaves is what a repaint
// of the whole client area leaves.
TEST(Win32WindowTest, RepaintOfAStripPaintsTheWholeWindow) {
    struct Strip {
        const char* name;
        RECT area;
    };
    // The rectangles may reach past the client area; InvalidateRect clips them to it.
    const Strip strips[] = {
        {"the left 320 columns", {0, 0, 320, 2000}},
        {"a band across the pulses", {0, 200, 4000, 260}},
        {"one pixel", {500, 300, 501, 301}},
    };
    std::size_t next = 0;
    ProgramRun run;
    run.script = [&] {
        const HWND window = MainWindow();
        if (window == nullptr) {
            return;
        }
        // One strip is tried per tick; the tick after the last one closes the window.
        if (next == std::size(strips)) {
            Close(window);
            return;
        }
        const Strip& strip = strips[next++];
        // F5 and its repaint start each strip from the same screen, whatever the strip before it
        // left.
        SendKeys(window, {VK_F5});
        ::UpdateWindow(window);
        SendKeys(window, {VK_F1, VK_F2, VK_F3, VK_UP, VK_UP, VK_RIGHT});
        const std::vector<std::uint32_t> traced = ClientPixels(window);
        ::InvalidateRect(window, &strip.area, TRUE);
        ::UpdateWindow(window);
        const std::vector<std::uint32_t> afterStrip = ClientPixels(window);
        // Even though Up was pressed twice, the strip's repaint puts the pulse width back to 1% of
        // the width, as a whole repaint would.
        EXPECT_EQ(detectorState.pulseWidth, detectorState.clientWidth * 0.01) << strip.name;
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
        const std::vector<std::uint32_t> afterWhole = ClientPixels(window);
        // Traced and repainted screens must differ by more than 1000 pixels, so the traces were
        // really drawn before the repaint cleared them.
        EXPECT_GT(CountDiffering(traced, afterWhole), 1000U) << strip.name << ": the traces were on the screen";
        EXPECT_EQ(CountDiffering(afterStrip, afterWhole), 0U) << strip.name << ": pixels left from before the repaint";
    };
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_EQ(next, std::size(strips));
    EXPECT_FALSE(run.gaveUp);
}

// How many more GDI objects the process could make: it falls by one for
// every object the process holds. Wine's GetGuiResources is a stub that
// answers 0, so this is how the objects are counted there.
long FreeGdiSlots() {
    // Pens are made until creation fails, then all deleted: the count of pens made is the number
    // of free slots.
    std::vector<HPEN> pens;
    // The cap bounds the time spent when creation never fails.
    while (pens.size() < 200000) {
        const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        if (pen == nullptr) {
            break;
        }
        pens.push_back(pen);
    }
    for (const HPEN pen : pens) {
        ::DeleteObject(pen);
    }
    return static_cast<long>(pens.size());
}

// A thousand key commands take and release their device contexts and select
// the kit's objects in and out; the process holds as many GDI objects after
// them as before.
TEST(Win32WindowTest, KeyCommandsLeaveTheGdiObjectCountAsItWas) {
    const UINT keys[] = {VK_F1, VK_F2, VK_F3, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT, VK_ESCAPE, 'Q', VK_F5};
    DWORD countedBefore = 0;
    DWORD countedAfter = 0;
    long freeBefore = 0;
    long freeAfter = 0;
    int step = 0;
    ProgramRun run;
    run.script = [&] {
        const HWND window = MainWindow();
        if (window == nullptr) {
            return;
        }
        switch (step++) {
        case 0:
            // Under Wine this answers 0 both times, so only the free slots really count the
            // objects there.
            countedBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
            // Measured while the window lives, so the kit's objects are held both before and after
            // the keys.
            freeBefore = FreeGdiSlots();
            // Measuring again on the next tick lets any repaints the keys left pending run first,
            // since the timer message only comes when nothing else waits.
            for (int i = 0; i < 1000; ++i) {
                ::SendMessageA(window, WM_KEYDOWN, keys[i % 10], 1);
            }
            break;
        case 1:
            countedAfter = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
            freeAfter = FreeGdiSlots();
            Close(window);
            break;
        default:
            break;
        }
    };
    EXPECT_EQ(RunProgram(run), 0);
    // With the window gone, its kit is deleted, so at least five more slots are free than while it
    // lived.
    const long freeWithoutProgram = FreeGdiSlots();
    std::printf("GDI objects: %lu counted, %ld slots free before 1000 key commands; %lu counted, %ld free after; "
                "%ld free once the window is gone\n",
                static_cast<unsigned long>(countedBefore), freeBefore, static_cast<unsigned long>(countedAfter),
                freeAfter, freeWithoutProgram);
    EXPECT_EQ(countedAfter, countedBefore);
    EXPECT_EQ(freeAfter, freeBefore);
    EXPECT_GE(freeWithoutProgram - freeBefore, 5) << "the count sees the drawing kit go";
}

// What the dialog procedure saw, kept at namespace scope because the procedure takes no pointer to
// it.
struct DialogVisit {
    HWND owner = nullptr;
    LParam parameter = 0;
    bool ownerDisabled = false;
    std::string text;
    bool okFocused = false;
};

DialogVisit visit;

LResult TestDialogProcedure(Dialog* dialog, unsigned message, WParam wParam, LParam lParam) {
    const HWND hwnd = win32::HwndOf(dialog);
    if (message == WM_INITDIALOG) {
        visit.parameter = lParam;
        // A modal dialog box disables its owner before it sends WM_INITDIALOG, so the owner must
        // already be disabled here.
        visit.ownerDisabled = !::IsWindowEnabled(visit.owner);
        SetWindowTextA(GetDlgItem(dialog, 1000), "supporting text");
        // Returning 0 from WM_INITDIALOG keeps the focus set here instead of letting the system
        // place it.
        SetFocus(GetDlgItem(dialog, IDOK));
        ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        visit.text = TextOf(::GetDlgItem(hwnd, 1000));
        visit.okFocused = ::GetFocus() == ::GetDlgItem(hwnd, IDOK);
        // The 42 given to EndDialog is what DialogBoxParamA returns.
        EndDialog(dialog, 42);
    }
    return 0;
}

TEST(Win32DialogTest, DialogFromTheProgramsResourcesRunsItsProcedureUntilEndDialog) {
    visit = DialogVisit{};
    // A plain visible window serves as the owner, so that its disabling and re-enabling can be
    // seen.
    visit.owner = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(visit.owner, nullptr);
    // Dialog 201 comes from the program's resources; 77 reaches the procedure as the lParam of
    // WM_INITDIALOG.
    const LResult result = DialogBoxParamA(win32::InstanceOf(::GetModuleHandleA(nullptr)), 201,
                                           win32::WindowOf(visit.owner), TestDialogProcedure, 77);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(visit.parameter, 77);
    EXPECT_TRUE(visit.ownerDisabled);
    // Ending the dialog enables its owner again before DialogBoxParamA returns.
    EXPECT_TRUE(::IsWindowEnabled(visit.owner)) << "enabled again when the dialog ends";
    EXPECT_EQ(visit.text, "supporting text");
    EXPECT_TRUE(visit.okFocused);
    ::DestroyWindow(visit.owner);
}

} // namespace
} // namespace qv
