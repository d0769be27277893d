// The Windows program run whole in a test, WinMain and its message loop on
// the real USER32 (under Wine in the cross build), and what a test reads
// back from its windows: the Windows tests and the conformance suite's
// Windows driver share these.
#pragma once

#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/win32/GdiSurface.h"
#include "platform/win32/Win32Handles.h"
#include "tests/GdiBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

inline constexpr int kGiveUpTicks = 500; // 10 s of 20 ms ticks

// The tests run side by side in one Wine session, where each process's
// window is visible to the others: only this thread's windows are ours.
inline HWND OwnWindow(const char* className, const char* caption) {
    struct Search {
        const char* className;
        const char* caption;
        HWND found;
    } search{className, caption, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(parameter);
            char name[64] = {};
            char text[64] = {};
            ::GetClassNameA(window, name, sizeof(name));
            ::GetWindowTextA(window, text, sizeof(text));
            if (std::strcmp(name, wanted->className) != 0 || std::strcmp(text, wanted->caption) != 0) {
                return TRUE;
            }
            wanted->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND MainWindow() {
    const HWND window = OwnWindow("Quorvane", "Quorvane");
    return window != nullptr && ::IsWindowVisible(window) ? window : nullptr;
}

inline HWND MessageBoxWindow() { return OwnWindow("#32770", "Quorvane"); }

inline std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Runs the whole program, WinMain and its message loop, with a script called
// on every tick of a thread timer, which the program's own loops (and the
// message box's) dispatch. A script that never finishes is cut short: the
// program is closed, so a failure cannot hang the run. A script may run a
// message loop of its own; the ticks that loop dispatches skip the script.
struct ProgramRun {
    std::function<void()> script;
    int ticks = 0;
    bool gaveUp = false;
    bool inScript = false;
};

inline ProgramRun* currentRun = nullptr;

inline void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ProgramRun& run = *currentRun;
    if (++run.ticks < kGiveUpTicks) {
        if (!run.inScript) {
            run.inScript = true;
            run.script();
            run.inScript = false;
        }
        return;
    }
    run.gaveUp = true;
    if (const HWND box = MessageBoxWindow()) {
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    }
    if (const HWND window = OwnWindow("Quorvane", "Quorvane")) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

inline int RunProgram(ProgramRun& run) {
    detectorState = DetectorState{};
    currentRun = &run;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, Tick);
    const HINSTANCE module = ::GetModuleHandleA(nullptr);
    const int exitCode = WinMain(win32::InstanceOf(module), SW_SHOWNORMAL);
    ::KillTimer(nullptr, timer);
    ::UnregisterClassA("Quorvane", module);
    currentRun = nullptr;
    return exitCode;
}

inline void Close(HWND window) { ::PostMessageA(window, WM_CLOSE, 0, 0); }

// The client area's pixels as the window's device context gives them back.
inline std::vector<std::uint32_t> ClientPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    GdiBitmap copy(client.right, client.bottom);
    const HDC dc = ::GetDC(window);
    ::BitBlt(copy.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    return copy.Snapshot();
}

// What the screen must look like: the static screen and the traces whose on
// flags are set, drawn afresh on white at the parameters now in force.
inline std::vector<std::uint32_t> FreshRender(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    GdiBitmap bitmap(client.right, client.bottom);
    const DetectorState saved = detectorState;
    {
        win32::GdiSurface surface(bitmap.Dc());
        DrawStaticScreen(surface);
        detectorState.peakInk = detectorState.quasiPeakInk = detectorState.averageInk = 1;
        DrawActiveDetectors(surface);
    }
    detectorState = saved;
    return bitmap.Snapshot();
}

inline std::size_t CountDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) {
        return std::max(a.size(), b.size());
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

} // namespace qv::test
