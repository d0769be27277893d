#include "model/DetectorState.h"
#include "platform/web/PageState.h"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, qv_show_key_state, (int peak, int quasiPeak, int average, int widthSteps, int periodSteps, int afterKey),
      { QvPage.showKeyState(peak, quasiPeak, average, widthSteps, periodSteps, afterKey); });
// clang-format on

namespace qv::web {

namespace {

// Far beyond any step count a client area of the largest size allows.
constexpr double kStepLimit = 1.0e6;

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

} // namespace

void ShowKeyState(bool afterKey) {
    const DetectorState now = detectorState;
    ResetPulseParameters();
    const DetectorState defaults = detectorState;
    detectorState = now;
    qv_show_key_state(now.peakOn != 0, now.quasiPeakOn != 0, now.averageOn != 0,
                      StepsBetween(now.pulseWidth, defaults.pulseWidth),
                      StepsBetween(now.pulsePeriod, defaults.pulsePeriod), afterKey ? 1 : 0);
}

} // namespace qv::web
