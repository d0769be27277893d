/*
 * Renders what a repaint followed by putting on the flagged traces would show, working on a copy
 * so the given state stays untouched.
 */
#include "app/MainWindow.h"
#include "model/DetectorState.h"

namespace qv {

void DrawFreshScreen(DrawingSurface& surface, const DetectorState& state) {
    DetectorState drawn = state;
    DrawStaticScreen(drawn, surface);
    drawn.peakInk = drawn.quasiPeakInk = drawn.averageInk = 1;
    DrawActiveDetectors(drawn, surface);
}

void DrawFreshScreen(DrawingSurface& surface) { DrawFreshScreen(surface, detectorState); }

} // namespace qv
