// Keeps the Windows tests' Wine session open while they run. Wine closes a
// desktop about a second after the last program leaves it, and the session
// soon after its last program exits; a test program that starts while they
// close can die before printing a line. This program joins the desktop, says
// "ready", and stays until the tests' cleanup ends the session, or for an hour
// if nothing does.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int main() {
    if (::GetDesktopWindow() == nullptr) {
        std::printf("no desktop\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    ::Sleep(60 * 60 * 1000);
    return 0;
}
