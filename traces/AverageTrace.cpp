#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "traces/Levels.h"
#include "traces/Painters.h"

namespace qv {

// The mean of the envelope: the amplitude times the duty cycle w/P. With no
// period (a zero-width client at the last repaint) there is no mean; nothing
// is drawn and the ink flag stays.
void DrawAverageTrace(DrawingSurface& surface, int width, int height, Pen pen, Font font) {
    if (!HasLevels(detectorState)) {
        return;
    }
    const int yAvg = ComputeLevels(detectorState, height).yAverage;

    surface.SelectObject(pen);
    surface.SetROP2(RasterOp::NotXorPen);
    surface.MoveToEx(width / 4, yAvg);
    surface.LineTo(width / 4 - Trunc(-5.0 * detectorState.pulsePeriod), yAvg);

    surface.SelectObject(font);
    surface.SetTextColor(detectorState.averageInk ? kMagenta : kWhite);
    surface.SetTextAlign(TextAlign::Right);
    DrawLabel(surface, width / 5, (3 * height) / 4 - (height / 2) / 2, "Average");
    detectorState.averageInk = !detectorState.averageInk;
}

} // namespace qv
