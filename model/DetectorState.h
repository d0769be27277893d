// The one process-wide record that drives the display, and the rules by which
// the arrow keys may change it. Every quantity is a distance in pixels.
#pragma once

namespace qv {

struct DetectorState {
    int clientWidth = 0;
    int clientHeight = 0;
    double pulseWidth = 0.0;
    double pulsePeriod = 0.0;
    double dischargeTau = 0.0;
    int peakOn = 0;
    int quasiPeakOn = 0;
    int averageOn = 0;
    int peakInk = 1;
    int quasiPeakInk = 1;
    int averageInk = 1;
    int lineHeight = 0;
    int charWidth = 0;
};

extern DetectorState detectorState;

// The pulse a repaint starts from on a client `clientWidth` pixels wide.
struct PulseParameters {
    double pulseWidth;
    double pulsePeriod;
    double dischargeTau;
};
PulseParameters DefaultPulse(int clientWidth);

// Each of these acts on the process-wide state; the overloads act on the
// state they are handed, for code that works out a state apart from the
// screen (what a link's keys reach, a layout at a trial size).
void ResetPulseParameters();
void ResetPulseParameters(DetectorState& state);
// The client area has a new size; the pulse waits for the next repaint.
void OnSizeNotification(int width, int height);
void ResetFlags();
void ResetFlags(DetectorState& state);

void WidenPulse();
void NarrowPulse();
void LengthenPeriod();
void ShortenPeriod();
void WidenPulse(DetectorState& state);
void NarrowPulse(DetectorState& state);
void LengthenPeriod(DetectorState& state);
void ShortenPeriod(DetectorState& state);

} // namespace qv
