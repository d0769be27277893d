#include "app/PageModel.h"

#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "traces/Levels.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Far beyond any step count a client area of the largest size allows.
constexpr double kStepLimit = 1.0e6;

int TracesOn(const DetectorState& s) {
    return (s.peakOn ? kPeakBit : 0) | (s.quasiPeakOn ? kQuasiPeakBit : 0) | (s.averageOn ? kAverageBit : 0);
}

// A row's height above the baseline as a share of the amplitude.
double ShareOfAmplitude(const DetectorLevels& levels, int y) {
    return static_cast<double>(levels.baseline - y) / levels.amplitude;
}

// Each key moves a parameter by exactly one pixel from its default, so the
// distance is a whole number of steps; rounding only absorbs the default's
// own fraction of a pixel.
int StepsBetween(double value, double defaultValue) {
    const double steps = value - defaultValue;
    if (!std::isfinite(steps)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(steps, -kStepLimit, kStepLimit)));
}

struct PageWatch {
    bool outOfStep = false;
};

PageWatch watch;

} // namespace

Readout ReadoutOf(const DetectorState& s, bool outOfStep) {
    Readout readout;
    readout.pulseWidth = s.pulseWidth;
    readout.pulsePeriod = s.pulsePeriod;
    readout.dutyCycle = s.pulsePeriod > 0.0 ? s.pulseWidth / s.pulsePeriod : 0.0;
    readout.drawnWidth = Trunc(s.pulseWidth);
    readout.drawnPeriod = Trunc(s.pulsePeriod);
    readout.hasLevels = HasLevels(s) && s.clientHeight / 2 > 0;
    if (readout.hasLevels) {
        const DetectorLevels levels = ComputeLevels(s, s.clientHeight);
        readout.averageShare = ShareOfAmplitude(levels, levels.yAverage);
        readout.meterShare = ShareOfAmplitude(levels, levels.yMeter);
    }
    readout.tracesOn = TracesOn(s);
    // A client with no pixels shows no trace, so none is out of step: there
    // F5 clears the flags with no repaint to say so.
    readout.outOfStep = outOfStep && s.clientWidth > 0 && s.clientHeight > 0;
    return readout;
}

// F5's repaint follows clearing the flags, so it puts the screen back in
// step; a toggle flips a trace and its flag together and an arrow redraws by
// the flags, so neither changes it.
bool OutOfStepAfterRepaint(const DetectorState& state) { return TracesOn(state) != 0; }

LinkState LinkStateOf(const DetectorState& state) {
    const PulseParameters defaults = DefaultPulse(state.clientWidth);
    return LinkState{TracesOn(state), StepsBetween(state.pulseWidth, defaults.pulseWidth),
                     StepsBetween(state.pulsePeriod, defaults.pulsePeriod)};
}

void NoteRepaint() { watch.outOfStep = OutOfStepAfterRepaint(detectorState); }

Readout ReadoutNow() { return ReadoutOf(detectorState, watch.outOfStep); }

LinkState LinkStateNow() { return LinkStateOf(detectorState); }

Picture PictureNow() { return PictureOf(detectorState); }

KeyPlan PlanPictureNow(const Picture& picture) { return PlanPicture(detectorState.clientWidth, picture); }

KeyPlan PlanStepsNow(int widthSteps, int periodSteps, int tracesOn) {
    return PlanSteps(detectorState.clientWidth, widthSteps, periodSteps, tracesOn);
}

void DrawFreshScreenAt(DrawingSurface& surface, int width, int height) {
    DetectorState state = detectorState;
    state.clientWidth = width;
    state.clientHeight = height;
    DrawFreshScreen(surface, state);
}

} // namespace qv
