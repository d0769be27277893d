#include "app/MainWindow.h"
#include "model/DetectorState.h"

namespace qv {

// Every repaint starts the pulse parameters afresh from the width; traces and
// their flags are left to the keyboard commands. The system may ask for only
// part of the window (a corner dragged back on screen, a restore without
// composition), but the pulse is reset for all of it, so all of it is
// painted: a part left as it was would show the old pulse beside the new.
void PaintScreen(Window* window) {
    InvalidateRect(window, true);
    DrawingSurface* surface = BeginPaint(window);
    ResetPulseParameters();
    DrawStaticScreen(*surface);
    EndPaint(window, surface);
}

} // namespace qv
