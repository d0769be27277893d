// What the randomised tests may expect of the program between events: which
// rules hold, and when the screen must be a fresh render of the state; and
// the window procedure they run it with, which tracks what that depends on.
#pragma once

#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/pixelwindow/PixelFonts.h"

#include <algorithm>

namespace qv::test {

// What the window procedure did since the program started. A width that
// changes and comes back before a repaint is not unchanged: the rules may
// have stepped against the other width meanwhile.
struct Tracker {
    int paints = 0;
    bool widthChangedSincePaint = true;
};

inline Tracker tracker;

// The program's window procedure, watched.
inline LResult TrackingProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    const int widthBefore = detectorState.clientWidth;
    const LResult result = MainWndProc(window, message, wParam, lParam);
    if (message == Msg::Size && detectorState.clientWidth != widthBefore) {
        tracker.widthChangedSincePaint = true;
    }
    if (message == Msg::Paint) {
        ++tracker.paints;
        tracker.widthChangedSincePaint = false;
    }
    return result;
}

inline bool AnyTraceOn() { return detectorState.peakOn || detectorState.quasiPeakOn || detectorState.averageOn; }

// The rule that the state breaks, or nullptr. Only meaningful while the width
// is the one of the last repaint: the rules step against that width. A
// refused step is undone by the opposite step, which can land one rounding
// step below where it started (0.22 - 1 + 1 is 0.21999999999999997), so the
// lower bounds hold to within that rounding. Below a width of 8 the train's
// 5/8 of the width truncates below five of the shortest periods the rules
// allow, so the bound is the larger of the two.
inline const char* BrokenRule(const DetectorState& s) {
    constexpr double kRounding = 1e-9;
    const double trainBound = std::max(static_cast<double>((5 * s.clientWidth) / 8), 5.0 * (s.clientWidth * 0.05));
    if (!(s.clientWidth * 0.01 <= s.pulseWidth + kRounding)) {
        return "the pulse is narrower than 1 % of the width";
    }
    if (!(s.pulseWidth <= 0.91 * s.pulsePeriod)) {
        return "the pulse is wider than 0.91 of the period";
    }
    if (!(5.0 * s.pulsePeriod <= trainBound + kRounding)) {
        return "the five pulses reach past 5/8 of the width";
    }
    return nullptr;
}

// Labels are opaque, and are taken off by drawing them again in white, which
// also whitens whatever lies under them; a label drawn covers what lies under
// it. So the screen is a fresh render only while no label lies on anything
// else; otherwise a label taken off leaves a white box on the text, another
// label or a trace until the next repaint, as on the real platform. From a
// height of 280 on they lie clear of the title and the instruction lines. The
// label font's cells of "Peak", "Quasi-peak" and "Average" and the system
// font's cell of "(metered value)" under "Quasi-peak" lie apart from a height
// of some 370 pixels. The labels end at W/5, and the traces' 2-pixel pens
// reach one column left of W/4, so below a width of 20 the two can meet.
inline bool LabelsClear() {
    const int width = detectorState.clientWidth;
    const int height = detectorState.clientHeight;
    const int labelCell = pixel::Glyphs().Metrics(drawingKit.labelFont).tmHeight;
    const int systemCell = pixel::Glyphs().Metrics(pixel::Glyphs().SystemFont()).tmHeight;
    const int peakTop = (3 * height) / 4 - height / 2;
    const int quasiPeakTop = height / 4 + (height / 2) / 4;
    const int meteredTop = quasiPeakTop + detectorState.lineHeight;
    const int averageTop = (3 * height) / 4 - (height / 2) / 2;
    return height >= 280 && peakTop + labelCell <= quasiPeakTop && meteredTop + systemCell <= averageTop &&
           width / 5 < width / 4;
}

} // namespace qv::test
