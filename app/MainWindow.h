// The program's entry, its one window and the window's keyboard commands.
#pragma once

#include "platform/WindowSystem.h"

namespace qv {

inline constexpr unsigned ID_CLOCK = 1;

// The module WinMain was started with; the dialog template is among its resources.
extern Instance* programInstance;

int WinMain(Instance* instance, int showState);
LResult MainWndProc(Window* window, unsigned message, WParam wParam, LParam lParam);

void PaintScreen(Window* window);
void OnKeyDown(Window* window, unsigned virtualKey);
void DrawActiveDetectors(DrawingSurface& surface);

// The static screen without acquiring a surface: the repaint's drawing, for
// the repaint itself and for anything that renders the screen elsewhere.
void DrawStaticScreen(DrawingSurface& surface);

// What the window should show now: the static screen, the envelope and the
// traces whose on flags are set, in colour, at the parameters now in force,
// as a repaint and the commands that put those traces on leave it (the
// traces' inks as those commands leave them). The tests, the benchmarks and
// the browser's test build hold the window's pixels against it.
void DrawFreshScreen(DrawingSurface& surface);

} // namespace qv
