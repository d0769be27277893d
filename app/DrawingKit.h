// The drawing objects of the display: five pens and two fonts, made when the
// window is created and deleted when it is destroyed. They are handles of the
// drawing-surface interface; only the application code (window creation,
// the static screen, the key commands) selects them.
#pragma once

#include "platform/DrawingSurface.h"

namespace qv {

// The drawing objects, alive from window creation to window destruction.
struct DrawingKit {
    Pen envelopePen;
    Pen peakPen;
    Pen quasiPeakPen;
    Pen averagePen;
    Pen meteredPen;
    Font titleFont;
    Font labelFont;
};

extern DrawingKit drawingKit;

// The labels' font, Arial Bold, asked for by the height of its character
// cell: the title's and the other labels'.
inline constexpr const char* kLabelFace = "Arial";
inline constexpr int kLabelWeight = 700;
inline constexpr int kTitleFontHeight = 50;
inline constexpr int kLabelFontHeight = 30;

} // namespace qv
