// The conformance suite (tests/ConformanceCases.h) over the Windows program
// on the real USER32, under Wine in the cross build: keys are posted to the
// window's queue and taken by a message loop, the boxes are USER32's own
// message box and dialog, answered through their buttons and their keys.
#include "platform/win32/Win32Platform.h"
#include "resources/resource.h"
#include "tests/ConformanceCases.h"
#include "tests/Win32Program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace test::conformance;
using test::ClientPixels;
using test::Close;
using test::CountDiffering;
using test::FreshRender;
using test::MainWindow;
using test::OwnWindow;
using test::ProgramRun;
using test::RunProgram;
using test::TextOf;

// Posted to the thread behind typed keys: once it is taken, so are they.
constexpr UINT kKeysTaken = WM_APP + 1;
constexpr const char* kSeenBox = "QuorvaneSeenBox";

// Takes the thread's messages as the program's loop does until `done`; false
// if the loop ended first, whose quit message is put back for the program.
bool TakeMessagesUntil(const std::function<bool(const MSG&)>& done) {
    MSG message{};
    do {
        const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    } while (!done(message));
    return true;
}

bool NeedsPaint(HWND window) { return ::GetUpdateRect(window, nullptr, FALSE) != FALSE; }

std::string Plain(std::string label) {
    std::erase(label, '&');
    return label;
}

// The box's buttons as the user sees them; the default one says so when
// asked what keys it wants.
BoxLooks LooksOf(HWND box) {
    BoxLooks looks{TextOf(::GetDlgItem(box, 0xFFFF)), TextOf(box), {}, ""};
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto& seen = *reinterpret_cast<BoxLooks*>(parameter);
            char name[16] = {};
            ::GetClassNameA(child, name, sizeof(name));
            const auto style = static_cast<DWORD>(::GetWindowLongA(child, GWL_STYLE));
            if (std::string(name) != "Button" || (style & WS_VISIBLE) == 0) {
                return TRUE;
            }
            seen.buttons.push_back(Plain(TextOf(child)));
            if ((::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
                seen.defaultButton = seen.buttons.back();
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&looks));
    return looks;
}

BoxSeen SeenOf(HWND box) {
    const HWND program = OwnWindow("Quorvane", "Quorvane");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), program) << "the box is owned by the program's window";
    return BoxSeen{LooksOf(box), program != nullptr && ::IsWindowVisible(program)};
}

// A click's command goes to the box from the button; a key goes to the box's
// focus, where the box's own loop reads it as a dialog's key.
void Give(HWND box, Answer answer) {
    const auto click = [box](int id) {
        ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
    };
    const auto type = [box](WPARAM key) {
        const HWND focus = ::GetFocus();
        ::PostMessageA(focus != nullptr && ::IsChild(box, focus) ? focus : box, WM_KEYDOWN, key, 1);
    };
    switch (answer) {
    case Answer::Retry:
        click(IDRETRY);
        break;
    case Answer::Cancel:
        click(IDCANCEL);
        break;
    case Answer::Enter:
        type(VK_RETURN);
        break;
    case Answer::Escape:
        type(VK_ESCAPE);
        break;
    }
}

// The dialog's edit control, read through USER32 and GDI.
class Win32ShownText final : public ShownText {
public:
    explicit Win32ShownText(HWND edit) : edit_(edit) {
        text_.resize(static_cast<std::size_t>(::GetWindowTextLengthA(edit)) + 1);
        text_.resize(static_cast<std::size_t>(::GetWindowTextA(edit, text_.data(), static_cast<int>(text_.size()))));
    }
    std::vector<std::string> Lines() const override {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end = text_.find("\r\n"); end != std::string::npos; end = text_.find("\r\n", from)) {
            lines.push_back(text_.substr(from, end - from));
            from = end + 2;
        }
        lines.push_back(text_.substr(from));
        return lines;
    }
    std::string Family() const override {
        char face[LF_FACESIZE] = {};
        InFont([&](HDC dc) { ::GetTextFaceA(dc, LF_FACESIZE, face); });
        return face;
    }
    double Width(const std::string& text) const override {
        SIZE size{};
        InFont([&](HDC dc) { ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size); });
        return size.cx;
    }
    // The control's row of the line's first character and of the line break
    // after its last.
    bool Wraps(const std::string& line) const override {
        const std::size_t at = text_.find(line + "\r\n");
        if (at == std::string::npos) {
            return true;
        }
        const auto rowOf = [this](std::size_t index) {
            return ::SendMessageA(edit_, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0);
        };
        return rowOf(at) != rowOf(at + line.size());
    }

private:
    void InFont(const std::function<void(HDC)>& use) const {
        const HDC dc = ::GetDC(edit_);
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(edit_, WM_GETFONT, 0, 0)));
        use(dc);
        ::SelectObject(dc, old);
        ::ReleaseDC(edit_, dc);
    }

    HWND edit_;
    std::string text_;
};

struct Win32Driver {
    static void RunAt(int width, int height, const std::function<void()>& script) {
        bool ran = false;
        ProgramRun run;
        run.script = [&] {
            const HWND window = MainWindow();
            if (window == nullptr || ran) {
                return;
            }
            ran = true;
            RECT outer{0, 0, width, height};
            ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(window, GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(::GetWindowLongA(window, GWL_EXSTYLE)));
            ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                           SWP_NOMOVE | SWP_NOZORDER);
            if (TakeMessagesUntil([window](const MSG&) { return !NeedsPaint(window); })) {
                RECT client{};
                ::GetClientRect(window, &client);
                EXPECT_EQ(client.right, width);
                EXPECT_EQ(client.bottom, height);
                script();
            }
            Close(window);
        };
        EXPECT_EQ(RunProgram(run), 0);
        EXPECT_TRUE(ran) << "the window was shown";
        EXPECT_FALSE(run.gaveUp);
    }

    // The keys are posted to the window's queue at once, as the system posts
    // keys typed faster than the program takes them; the loop then takes them
    // one by one, each with whatever it sends or posts, and the repaints the
    // system makes once the queue is empty.
    static void TypeAtOnce(const std::vector<unsigned>& virtualKeys) {
        const HWND window = MainWindow();
        ASSERT_NE(window, nullptr);
        for (const unsigned key : virtualKeys) {
            ::PostMessageA(window, WM_KEYDOWN, key, 1);
        }
        ::PostThreadMessageA(::GetCurrentThreadId(), kKeysTaken, 0, 0);
        bool taken = false;
        ASSERT_TRUE(TakeMessagesUntil([&](const MSG& message) {
            taken = taken || (message.hwnd == nullptr && message.message == kKeysTaken);
            return taken && !NeedsPaint(window);
        })) << "the program ended while its keys were taken";
    }

    static Display Look() {
        const HWND window = MainWindow();
        RECT client{};
        ::GetClientRect(window, &client);
        return Display{Client{client.right, client.bottom},
                       TraceFlags{detectorState.peakOn, detectorState.quasiPeakOn, detectorState.averageOn},
                       detectorState.pulseWidth, detectorState.pulsePeriod,
                       CountDiffering(ClientPixels(window), FreshRender(window))};
    }

    static TimerRun RefuseTimers(int failures, const std::vector<Answer>& answers) {
        win32::FailNextTimerCreations(failures);
        TimerRun seen{{}, false, -1};
        std::size_t next = 0;
        ProgramRun run;
        run.script = [&] {
            const HWND box = test::MessageBoxWindow();
            if (box != nullptr && ::GetPropA(box, kSeenBox) == nullptr) {
                ::SetPropA(box, kSeenBox, box);
                seen.boxes.push_back(SeenOf(box));
                Give(box, next < answers.size() ? answers[next++] : Answer::Cancel);
                return;
            }
            const HWND window = MainWindow();
            if (box == nullptr && window != nullptr) {
                seen.windowShown = true;
                Close(window);
            }
        };
        seen.exitCode = RunProgram(run);
        EXPECT_FALSE(run.gaveUp);
        // The window a Cancel left hidden goes, as it would with the process.
        if (const HWND hidden = OwnWindow("Quorvane", "Quorvane")) {
            ::DestroyWindow(hidden);
            MSG quit{};
            EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                << "the window's destruction posted the quit message";
            ::UnregisterClassA("Quorvane", ::GetModuleHandleA(nullptr));
        }
        win32::FailNextTimerCreations(0);
        return seen;
    }

    static void ReadSupportText(const std::function<void(const ShownText&)>& read) {
        bool asked = false;
        bool readIt = false;
        ProgramRun run;
        run.script = [&] {
            const HWND window = MainWindow();
            if (window == nullptr) {
                return;
            }
            if (!asked) {
                asked = true;
                ::PostMessageA(window, WM_KEYDOWN, VK_F4, 1);
                return;
            }
            const HWND dialog = OwnWindow("#32770", SUPPORT_DIALOG_CAPTION);
            if (dialog != nullptr && !readIt) {
                readIt = true;
                read(Win32ShownText(::GetDlgItem(dialog, IDC_SUPPORT_TEXT)));
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
            } else if (dialog == nullptr && readIt) {
                Close(window);
            }
        };
        EXPECT_EQ(RunProgram(run), 0);
        EXPECT_FALSE(run.gaveUp);
    }
};

} // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32Conformance, ConformanceTest, Win32Driver);
} // namespace test

} // namespace qv
