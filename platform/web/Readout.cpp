// The readout beside the canvas: the display's own model, in the numbers the
// painters draw with. The levels come from the painters' own computation.
#include "platform/web/Readout.h"

#include "model/DetectorState.h"
#include "platform/web/Page.h"
#include "platform/web/WebWindow.h"

namespace qv::web {

void UpdateReadout() {
    const DetectorState& s = detectorState;
    const bool hasLevels = HasLevels(s) && s.clientHeight / 2 > 0;
    double averageShare = 0.0;
    double meterShare = 0.0;
    if (hasLevels) {
        const DetectorLevels levels = ComputeLevels(s, s.clientHeight);
        averageShare = ShareOfAmplitude(levels, levels.yAverage);
        meterShare = ShareOfAmplitude(levels, levels.yMeter);
    }
    const double dutyCycle = s.pulsePeriod > 0.0 ? s.pulseWidth / s.pulsePeriod : 0.0;
    page::ShowReadout(s.pulseWidth, s.pulsePeriod, dutyCycle, hasLevels, averageShare, meterShare);
}

} // namespace qv::web
