// Keeps the Windows tests' Wine session open while they run. Wine closes a
// desktop about a second after the last program leaves it, and the session
// soon after its last program exits; a test program that starts while they
// close can die before printing a line. This program joins the desktop, shows
// and destroys a window of its own, says "ready", and stays until the tests'
// cleanup ends the session, or for an hour if nothing does.
//
// The window is there because the first test program to show one on a new
// desktop was seen, on a busy machine, to print its verdict and then never
// exit; the keeper now takes that first place.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

namespace {

void TakeMessages() {
    MSG message{};
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

bool ShowAndDestroyAWindow() {
    const HWND window = ::CreateWindowExA(0, "STATIC", "Quorvane session", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                          nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        return false;
    }
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    TakeMessages();
    ::DestroyWindow(window);
    TakeMessages();
    return true;
}

} // namespace

int main() {
    if (::GetDesktopWindow() == nullptr) {
        std::printf("no desktop\n");
        return 1;
    }
    if (!ShowAndDestroyAWindow()) {
        std::printf("no window on the desktop\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    ::Sleep(60 * 60 * 1000);
    return 0;
}
