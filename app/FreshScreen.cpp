#include "app/MainWindow.h"
#include "model/DetectorState.h"

namespace qv {

void DrawFreshScreen(DrawingSurface& surface) {
    DrawStaticScreen(surface);
    detectorState.peakInk = detectorState.quasiPeakInk = detectorState.averageInk = 1;
    DrawActiveDetectors(surface);
}

} // namespace qv
