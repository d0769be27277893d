// Tells the program test what the window system reports for the running
// program: where its client area is on the screen, its size, and the system
// font's line height and average character width, and whether it is
// minimised. Prints one line: left top width height lineHeight charWidth
// minimised. With the argument "close" it asks the window to close instead.
// With "closebox CAPTION" it finds the close box of the top-level window of
// that caption, by asking the window what lies under points of its caption
// bar, and prints the close box's centre on the screen and the answer there:
// x y hitTest (20 is the close box). With "invalidate LEFT TOP RIGHT BOTTOM"
// it invalidates that rectangle of the program's client area, as the system
// does for a part of the window that needs paint again.
#include "platform/win32/Win32Handles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int PrintCloseBox(const char* caption) {
    const HWND window = ::FindWindowA(nullptr, caption);
    if (window == nullptr) {
        return 1;
    }
    RECT frame{};
    ::GetWindowRect(window, &frame);
    RECT box{frame.right, frame.bottom, frame.left - 1, frame.top - 1}; // empty until a point is found
    for (LONG y = frame.top; y < frame.top + 40 && y < frame.bottom; ++y) {
        for (LONG x = frame.left; x < frame.right; ++x) {
            if (::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            }
        }
    }
    if (box.right < box.left) {
        std::printf("0 0 0\n");
        return 0;
    }
    const LONG x = (box.left + box.right) / 2;
    const LONG y = (box.top + box.bottom) / 2;
    std::printf("%ld %ld %ld\n", static_cast<long>(x), static_cast<long>(y),
                static_cast<long>(::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y))));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "closebox") == 0) {
        return PrintCloseBox(argv[2]);
    }
    const HWND window = ::FindWindowA("Quorvane", "Quorvane");
    if (window == nullptr) {
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "close") == 0) {
        return ::PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc > 5 && std::strcmp(argv[1], "invalidate") == 0) {
        const RECT area{std::atol(argv[2]), std::atol(argv[3]), std::atol(argv[4]), std::atol(argv[5])};
        return ::InvalidateRect(window, &area, TRUE) ? 0 : 1;
    }
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    const HDC dc = ::GetDC(window);
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    ::ReleaseDC(window, dc);
    std::printf("%ld %ld %ld %ld %ld %ld %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                static_cast<long>(client.right), static_cast<long>(client.bottom),
                static_cast<long>(metrics.tmHeight + metrics.tmExternalLeading),
                static_cast<long>(metrics.tmAveCharWidth), ::IsIconic(window) ? 1 : 0);
    return 0;
}
