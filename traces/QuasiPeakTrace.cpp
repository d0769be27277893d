#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "traces/Levels.h"
#include "traces/Painters.h"

#include <cmath>

namespace qv {

namespace {

// Starts at yStart, charges to the top in 5 pixels, holds to the end of the
// pulse, then decays with the discharge time constant over the off-time
// rounded to whole pixels, drawn at odd offsets only.
void DrawCurve(const DetectorState& s, DrawingSurface& surface, const DetectorLevels& levels, int x0, int height) {
    const int n = Trunc(levels.off + 0.5);
    surface.MoveToEx(x0, levels.yStart);
    Point c = surface.GetCurrentPositionEx();
    for (int i = 0; i < 5; ++i) {
        surface.LineTo(c.x + 5, levels.top);
        surface.LineTo(x0 + Trunc(i * s.pulsePeriod) + Trunc(s.pulseWidth), levels.top);
        c = surface.GetCurrentPositionEx();
        for (int j = 1; j < n; j += 2) {
            surface.LineTo(c.x + j, c.y + height / 2 - Trunc(levels.amplitude / std::exp(j / s.dischargeTau)));
        }
        c = surface.GetCurrentPositionEx();
    }
}

void DrawMeteredLine(const DetectorState& state, DrawingSurface& surface, const DetectorLevels& levels, int x0) {
    surface.MoveToEx(x0, levels.yMeter);
    const Point c = surface.GetCurrentPositionEx();
    surface.LineTo(c.x - Trunc(-5.0 * state.pulsePeriod), c.y);
}

} // namespace

// With no period or no time constant (a zero-width client at the last
// repaint) there is no curve: nothing is drawn and the ink flag stays, so
// the next call is still this call's inverse.
void DrawQuasiPeakTrace(DetectorState& state, DrawingSurface& surface, int width, int height, Pen qpPen,
                        Pen meteredPen, Font font, int lineHeight) {
    if (!HasLevels(state)) {
        return;
    }
    const DetectorLevels levels = ComputeLevels(state, height);
    const int x0 = width / 4;

    surface.SelectObject(qpPen);
    surface.SetROP2(RasterOp::NotXorPen);
    DrawCurve(state, surface, levels, x0, height);

    surface.SelectObject(meteredPen);
    DrawMeteredLine(state, surface, levels, x0);

    const int ink = state.quasiPeakInk;
    const int labelTop = height / 4 + (height / 2) / 4;
    surface.SelectObject(font);
    surface.SetTextColor(ink ? kBlue : kWhite);
    surface.SetTextAlign(TextAlign::Right);
    DrawLabel(surface, width / 5, labelTop, "Quasi-peak");
    surface.SelectObject(StockObject::SystemFont);
    surface.SetTextColor(ink ? kDarkGreen : kWhite);
    DrawLabel(surface, width / 5, labelTop + lineHeight, "(metered value)");
    state.quasiPeakInk = !ink;
}

} // namespace qv
