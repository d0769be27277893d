// The readout beside the canvas: the display's own model, in the numbers the
// painters draw with. The levels come from the painters' own computation.
#include "platform/web/Readout.h"

#include "model/DetectorState.h"
#include "platform/web/Page.h"
#include "platform/web/WebWindow.h"

namespace qv::web {

namespace {

int TracesOn(const DetectorState& s) {
    return (s.peakOn ? page::kPeakOn : 0) | (s.quasiPeakOn ? page::kQuasiPeakOn : 0) |
           (s.averageOn ? page::kAverageOn : 0);
}

// A full repaint draws no traces but leaves their flags, so it puts the
// screen out of step whenever a flag is on (after a resize); F5's repaint
// follows clearing the flags and puts it back. A toggle flips a trace and its
// flag together and an arrow redraws by the flags, so neither changes it.
bool outOfStep = false;

} // namespace

void UpdateReadout(bool repainted) {
    const DetectorState& s = detectorState;
    if (repainted) {
        outOfStep = TracesOn(s) != 0;
    }
    page::Readout readout;
    readout.pulseWidth = s.pulseWidth;
    readout.pulsePeriod = s.pulsePeriod;
    readout.dutyCycle = s.pulsePeriod > 0.0 ? s.pulseWidth / s.pulsePeriod : 0.0;
    readout.hasLevels = HasLevels(s) && s.clientHeight / 2 > 0;
    if (readout.hasLevels) {
        const DetectorLevels levels = ComputeLevels(s, s.clientHeight);
        readout.averageShare = ShareOfAmplitude(levels, levels.yAverage);
        readout.meterShare = ShareOfAmplitude(levels, levels.yMeter);
    }
    readout.tracesOn = TracesOn(s);
    readout.outOfStep = outOfStep;
    page::ShowReadout(readout);
}

} // namespace qv::web
