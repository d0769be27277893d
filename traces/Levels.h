// The levels of the detector lines: where the painters draw the average line,
// the start of each quasi-peak discharge and the metered value, in pixels.
// The painters draw at these rows, and the page's readout reports them, so
// both come from this one computation.
#pragma once

#include "model/DetectorState.h"

namespace qv {

struct DetectorLevels {
    double amplitude; // A: the pulse amplitude, H/2
    double off;       // P - w: the off-time between two pulses
    int top;          // H/4: the row of the pulse tops
    int baseline;     // (3H)/4: the envelope's zero level
    int yAverage;     // the average line: the amplitude times the duty cycle w/P
    int yStart;       // the quasi-peak level at the start of each pulse
    int yMeter;       // the metered value of the quasi-peak output
};

// With no period or no discharge time constant (a zero-width client at the
// last repaint) the levels are not numbers; the painters then draw nothing.
bool HasLevels(const DetectorState& state);

// The levels for a client `height` pixels high, at the state's pulse width,
// period and time constant. Only meaningful when HasLevels(state).
DetectorLevels ComputeLevels(const DetectorState& state, int height);

// The average line's row, as its painter draws it.
// Only meaningful with a period.
int AverageRow(const DetectorState& state, int height);

} // namespace qv
