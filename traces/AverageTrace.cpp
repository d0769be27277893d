#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "traces/Levels.h"
#include "traces/Painters.h"

namespace qv {

// The mean of the envelope: the amplitude H/2 times the duty cycle w/P,
// above the baseline (3H)/4.
int AverageRow(const DetectorState& state, int height) {
    const double amplitude = static_cast<double>(height / 2);
    return (3 * height) / 4 - Trunc(state.pulseWidth * amplitude / state.pulsePeriod);
}

// With no period (a zero-width client at the last repaint) there is no
// mean; nothing is drawn and the ink flag stays.
void DrawAverageTrace(DrawingSurface& surface, int width, int height, Pen pen, Font font) {
    if (!(detectorState.pulsePeriod > 0.0)) {
        return;
    }
    const int yAvg = AverageRow(detectorState, height);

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
