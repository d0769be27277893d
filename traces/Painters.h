// The four trace painters. Each reads the pulse parameters and its ink flag
// from the detector state, and each call toggles: it draws what is absent and
// removes what is present, because lines go down with self-inverting raster
// operations and labels alternate between colour and white. The window draws
// with the process-wide state; a layout or a fresh render at another size
// hands the painters a state of its own.
#pragma once

#include "model/DetectorState.h"
#include "platform/DrawingSurface.h"

#include <string_view>

namespace qv {

void DrawEnvelope(const DetectorState& state, DrawingSurface& surface, int width, int height, Pen pen);
void DrawPeakTrace(DetectorState& state, DrawingSurface& surface, int width, int height, Pen pen, Font font);
void DrawQuasiPeakTrace(DetectorState& state, DrawingSurface& surface, int width, int height, Pen qpPen,
                        Pen meteredPen, Font font, int lineHeight);
void DrawAverageTrace(DetectorState& state, DrawingSurface& surface, int width, int height, Pen pen, Font font);

inline void DrawEnvelope(DrawingSurface& surface, int width, int height, Pen pen) {
    DrawEnvelope(detectorState, surface, width, height, pen);
}
inline void DrawPeakTrace(DrawingSurface& surface, int width, int height, Pen pen, Font font) {
    DrawPeakTrace(detectorState, surface, width, height, pen, font);
}
inline void DrawQuasiPeakTrace(DrawingSurface& surface, int width, int height, Pen qpPen, Pen meteredPen, Font font,
                               int lineHeight) {
    DrawQuasiPeakTrace(detectorState, surface, width, height, qpPen, meteredPen, font, lineHeight);
}
inline void DrawAverageTrace(DrawingSurface& surface, int width, int height, Pen pen, Font font) {
    DrawAverageTrace(detectorState, surface, width, height, pen, font);
}

// Draws a fixed label with its length.
inline void DrawLabel(DrawingSurface& surface, int x, int y, std::string_view text) {
    surface.TextOutA(x, y, text.data(), static_cast<int>(text.size()));
}

} // namespace qv
