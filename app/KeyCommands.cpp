#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "dialog/SupportTextDialog.h"
#include "model/DetectorState.h"
#include "resources/resource.h"
#include "traces/Painters.h"

namespace qv {

namespace {

void DrawEnvelopeAndDetectors(DrawingSurface& surface) {
    DrawEnvelope(surface, detectorState.clientWidth, detectorState.clientHeight, drawingKit.envelopePen);
    DrawActiveDetectors(surface);
}

// Everything on screen is drawn once more to take it off, the rule runs, and
// everything is drawn again at the new parameters: both passes run even when
// the rule took its step back.
void RedrawCycle(Window* window, void (*rule)()) {
    DrawingSurface* surface = GetDC(window);
    DrawEnvelopeAndDetectors(*surface);
    rule();
    DrawEnvelopeAndDetectors(*surface);
    surface->SetROP2(RasterOp::CopyPen);
    ReleaseDC(window, surface);
}

void Peak(DetectorState& state, DrawingSurface& surface) {
    DrawPeakTrace(state, surface, state.clientWidth, state.clientHeight, drawingKit.peakPen, drawingKit.labelFont);
}

void QuasiPeak(DetectorState& state, DrawingSurface& surface) {
    DrawQuasiPeakTrace(state, surface, state.clientWidth, state.clientHeight, drawingKit.quasiPeakPen,
                       drawingKit.meteredPen, drawingKit.labelFont, state.lineHeight);
}

void Average(DetectorState& state, DrawingSurface& surface) {
    DrawAverageTrace(state, surface, state.clientWidth, state.clientHeight, drawingKit.averagePen,
                     drawingKit.labelFont);
}

// What a toggle key sets on the surface before its painter runs.
enum class FirstRasterOp { None, NotXor };

// F1 to F3 draw their trace once, which shows it or takes it off; the on flag
// records which. The quasi-peak and average keys set not-xor first although
// their painters set it again: the keys are kept as they have always been,
// and the painters do not rely on what a caller set.
void ToggleTrace(Window* window, void (*trace)(DetectorState&, DrawingSurface&), int& on, FirstRasterOp first) {
    DrawingSurface* surface = GetDC(window);
    if (first == FirstRasterOp::NotXor) {
        surface->SetROP2(RasterOp::NotXorPen);
    }
    trace(detectorState, *surface);
    on = !on;
    surface->SetROP2(RasterOp::CopyPen);
    ReleaseDC(window, surface);
}

// Runs modally: the command returns once OK has closed the dialog.
void ShowSupportText(Window* window) {
    DialogBoxParamA(programInstance, IDD_SUPPORT_TEXT, window, SupportTextDlgProc, 0);
}

// The flags go back to a clean screen, and the whole area is repainted. The
// surface is taken and released without drawing: the command has always held
// the window's surface while it invalidates, and the repaint does the drawing.
// The repaint comes at once, not when the queue is next empty: a key typed
// behind F5 would otherwise draw its trace first and see the repaint wipe it
// while its flag stayed on. It comes once the surface is released, so the
// repaint's own surface is not a second one taken while the first is held.
void ResetDisplay(Window* window) {
    DrawingSurface* surface = GetDC(window);
    ResetFlags();
    InvalidateRect(window, true);
    ReleaseDC(window, surface);
    UpdateWindow(window);
}

} // namespace

void DrawActiveDetectors(DetectorState& state, DrawingSurface& surface) {
    if (state.peakOn) {
        Peak(state, surface);
    }
    if (state.quasiPeakOn) {
        QuasiPeak(state, surface);
    }
    if (state.averageOn) {
        Average(state, surface);
    }
}

void DrawActiveDetectors(DrawingSurface& surface) { DrawActiveDetectors(detectorState, surface); }

void OnKeyDown(Window* window, unsigned virtualKey) {
    switch (virtualKey) {
    case Vk::Up:
        RedrawCycle(window, WidenPulse);
        break;
    case Vk::Down:
        RedrawCycle(window, NarrowPulse);
        break;
    case Vk::Right:
        RedrawCycle(window, LengthenPeriod);
        break;
    case Vk::Left:
        RedrawCycle(window, ShortenPeriod);
        break;
    case Vk::F1:
        ToggleTrace(window, Peak, detectorState.peakOn, FirstRasterOp::None);
        break;
    case Vk::F2:
        ToggleTrace(window, QuasiPeak, detectorState.quasiPeakOn, FirstRasterOp::NotXor);
        break;
    case Vk::F3:
        ToggleTrace(window, Average, detectorState.averageOn, FirstRasterOp::NotXor);
        break;
    case Vk::F4:
        ShowSupportText(window);
        break;
    case Vk::F5:
        ResetDisplay(window);
        break;
    default:
        break;
    }
}

} // namespace qv
