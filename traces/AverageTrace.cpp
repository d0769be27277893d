#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "traces/Levels.h"
#include "traces/Painters.h"

namespace qv {

// With no period (a zero-width client at the last repaint) there is no
// mean; nothing is drawn and the ink flag stays.
void DrawAverageTrace(DetectorState& state, DrawingSurface& surface, int width, int height, Pen pen, Font font) {
    if (!(state.pulsePeriod > 0.0)) {
        return;
    }
    const int yAvg = AverageRow(state, height);

    surface.SelectObject(pen);
    surface.SetROP2(RasterOp::NotXorPen);
    surface.MoveToEx(width / 4, yAvg);
    surface.LineTo(width / 4 - Trunc(-5.0 * state.pulsePeriod), yAvg);

    surface.SelectObject(font);
    surface.SetTextColor(state.averageInk ? kMagenta : kWhite);
    surface.SetTextAlign(TextAlign::Right);
    DrawLabel(surface, width / 5, (3 * height) / 4 - (height / 2) / 2, "Average");
    state.averageInk = !state.averageInk;
}

} // namespace qv
