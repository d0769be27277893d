#include "traces/Levels.h"

#include "model/Numeric.h"

#include <cassert>
#include <cmath>

namespace qv {

// The mean of the envelope: the amplitude H/2 times the duty cycle w/P,
// above the baseline (3H)/4.
int AverageRow(const DetectorState& state, int height) {
    const double amplitude = static_cast<double>(height / 2);
    return (3 * height) / 4 - Trunc(state.pulseWidth * amplitude / state.pulsePeriod);
}

bool HasLevels(const DetectorState& state) { return state.pulsePeriod > 0.0 && state.dischargeTau > 0.0; }

// yStart takes H/2 + H/4 as its baseline, which may lie a pixel off (3H)/4,
// and divides by the exponential rather than multiplying by exp(-x): both as
// the curve has always been drawn. The metered value is the time-average of a
// curve that holds at the top during the pulse and falls linearly to yStart
// over the off-time.
DetectorLevels ComputeLevels(const DetectorState& state, int height) {
    assert(HasLevels(state) && "the levels divide by the period and the time constant");
    const double w = state.pulseWidth;
    const double period = state.pulsePeriod;
    DetectorLevels levels{};
    levels.amplitude = static_cast<double>(height / 2);
    levels.off = period - w;
    levels.top = height / 4;
    levels.baseline = (3 * height) / 4;
    levels.yAverage = AverageRow(state, height);
    levels.yStart = height / 2 - Trunc(levels.amplitude / std::exp(levels.off / state.dischargeTau)) + height / 4;
    const double factor = 1.0 - levels.off / (2.0 * period);
    levels.yMeter = levels.yStart - Trunc(factor * static_cast<double>(levels.yStart - levels.top));
    return levels;
}

} // namespace qv
