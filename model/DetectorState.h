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

void ResetPulseParameters();
// The client area has a new size; the pulse waits for the next repaint.
void OnSizeNotification(int width, int height);
void ResetFlags();

void WidenPulse();
void NarrowPulse();
void LengthenPeriod();
void ShortenPeriod();

} // namespace qv
