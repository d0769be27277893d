// How the readout beside the canvas presents the detector levels.
#pragma once

#include "traces/Levels.h"

namespace qv::web {

// A row's height above the baseline as a share of the amplitude.
inline double ShareOfAmplitude(const DetectorLevels& levels, int y) {
    return static_cast<double>(levels.baseline - y) / levels.amplitude;
}

} // namespace qv::web
