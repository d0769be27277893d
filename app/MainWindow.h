// The program's entry, its one window and the window's keyboard commands.
#pragma once

#include "platform/WindowSystem.h"

namespace qv {

struct DetectorState;

inline constexpr unsigned ID_CLOCK = 1;

// The module WinMain was started with; the dialog template is among its resources.
extern Instance* programInstance;

int WinMain(Instance* instance, int showState);
LResult MainWndProc(Window* window, unsigned message, WParam wParam, LParam lParam);

void PaintScreen(Window* window);
void OnKeyDown(Window* window, unsigned virtualKey);
void DrawActiveDetectors(DrawingSurface& surface);
void DrawActiveDetectors(DetectorState& state, DrawingSurface& surface);

// The static screen without acquiring a surface: the repaint's drawing, for
// the repaint itself and for anything that renders the screen elsewhere. It
// measures the fonts into the state's line height and character width.
void DrawStaticScreen(DrawingSurface& surface);
void DrawStaticScreen(DetectorState& state, DrawingSurface& surface);

// What the window shows in the state given: the static screen, the envelope
// and the traces whose on flags are set, in colour, at the state's
// parameters, as a repaint and the commands that put those traces on leave
// it. The state itself is left as it is. The search for the smallest legible
// client lays the screen out with it; the tests, the benchmarks and the
// browser's test build hold the window's pixels against it.
void DrawFreshScreen(DrawingSurface& surface, const DetectorState& state);
void DrawFreshScreen(DrawingSurface& surface); // in the process-wide state

} // namespace qv
