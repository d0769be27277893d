#include "model/DetectorState.h"

namespace qv {

DetectorState detectorState;

namespace {

// The five periods of the train must fit in 5/8 of the width; as the train
// starts at a quarter of it, it then ends within 7/8 of the width.
bool TrainTooLong(const DetectorState& s) { return static_cast<double>((5 * s.clientWidth) / 8) < 5.0 * s.pulsePeriod; }

} // namespace

PulseParameters DefaultPulse(int clientWidth) {
    const double width = clientWidth;
    return PulseParameters{width * 0.01, width * 0.05, width * 0.125};
}

void ResetPulseParameters(DetectorState& state) {
    const PulseParameters pulse = DefaultPulse(state.clientWidth);
    state.pulseWidth = pulse.pulseWidth;
    state.pulsePeriod = pulse.pulsePeriod;
    state.dischargeTau = pulse.dischargeTau;
}

void ResetPulseParameters() { ResetPulseParameters(detectorState); }

void OnSizeNotification(int width, int height) {
    detectorState.clientWidth = width;
    detectorState.clientHeight = height;
}

void ResetFlags(DetectorState& state) {
    state.peakOn = 0;
    state.quasiPeakOn = 0;
    state.averageOn = 0;
    state.peakInk = 1;
    state.quasiPeakInk = 1;
    state.averageInk = 1;
}

void ResetFlags() { ResetFlags(detectorState); }

// Each rule steps first and tests the stepped value; a failed test is undone
// by the opposite step, not by restoring a saved value.
void WidenPulse(DetectorState& s) {
    s.pulseWidth += 1.0;
    if (TrainTooLong(s) || 0.91 * s.pulsePeriod < s.pulseWidth) {
        s.pulseWidth -= 1.0;
    }
}

void NarrowPulse(DetectorState& s) {
    s.pulseWidth -= 1.0;
    if (s.pulseWidth < s.clientWidth * 0.01) {
        s.pulseWidth += 1.0;
    }
}

void LengthenPeriod(DetectorState& s) {
    s.pulsePeriod += 1.0;
    if (TrainTooLong(s)) {
        s.pulsePeriod -= 1.0;
    }
}

// The same limit as the widen rule's 0.91 P < w, written the other way round
// as the rule has always been: the two part only for a NaN, which no width
// reaches.
void ShortenPeriod(DetectorState& s) {
    s.pulsePeriod -= 1.0;
    if (!(s.pulseWidth <= 0.91 * s.pulsePeriod)) {
        s.pulsePeriod += 1.0;
    }
}

void WidenPulse() { WidenPulse(detectorState); }
void NarrowPulse() { NarrowPulse(detectorState); }
void LengthenPeriod() { LengthenPeriod(detectorState); }
void ShortenPeriod() { ShortenPeriod(detectorState); }

} // namespace qv
