// The keys that lead a display to a state, worked out on a copy of the state
// with the rules themselves, so that a plan never asks for a step the rules
// refuse.
#include "app/PageModel.h"
#include "model/DetectorState.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

// Far beyond any step count a client area of the largest size allows.
constexpr double kStepLimit = 1.0e6;

using Rule = void (*)(DetectorState&);

struct Parameter {
    unsigned moreKey;
    unsigned lessKey;
    Rule more;
    Rule less;
    double DetectorState::*field;
};

constexpr Parameter kWidth{Vk::Up, Vk::Down, WidenPulse, NarrowPulse, &DetectorState::pulseWidth};
constexpr Parameter kPeriod{Vk::Right, Vk::Left, LengthenPeriod, ShortenPeriod, &DetectorState::pulsePeriod};

int NearestSteps(double steps) {
    if (!std::isfinite(steps)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(steps, -kStepLimit, kStepLimit)));
}

// Presses the parameter's key `count` times (its other key for a negative
// count) until a press moves nothing; says whether one did.
bool Press(DetectorState& trial, const Parameter& parameter, int count, std::vector<unsigned>& keys) {
    for (int i = 0; i < std::abs(count); ++i) {
        const double before = trial.*parameter.field;
        (count > 0 ? parameter.more : parameter.less)(trial);
        if (trial.*parameter.field == before) {
            return true;
        }
        keys.push_back(count > 0 ? parameter.moreKey : parameter.lessKey);
    }
    return false;
}

DetectorState Repainted(int clientWidth) {
    DetectorState state;
    state.clientWidth = clientWidth;
    ResetPulseParameters(state);
    return state;
}

// A longer period goes first and a shorter one last, so the width never
// waits on the period: each rule holds on the way if it holds at the end.
KeyPlan Play(int clientWidth, int widthSteps, int periodSteps, int tracesOn) {
    KeyPlan plan;
    DetectorState trial = Repainted(clientWidth);
    if (periodSteps > 0) {
        plan.periodStopped = Press(trial, kPeriod, periodSteps, plan.keys);
    }
    plan.widthStopped = Press(trial, kWidth, widthSteps, plan.keys);
    if (periodSteps < 0) {
        plan.periodStopped = Press(trial, kPeriod, periodSteps, plan.keys);
    }
    const unsigned toggles[] = {Vk::F1, Vk::F2, Vk::F3};
    const int bits[] = {kPeakBit, kQuasiPeakBit, kAverageBit};
    for (int i = 0; i < 3; ++i) {
        if ((tracesOn & bits[i]) != 0) {
            plan.keys.push_back(toggles[i]);
        }
    }
    return plan;
}

double ShareWithin(double share, double fallback) {
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : fallback;
}

} // namespace

Picture PictureOf(const DetectorState& state) {
    Picture picture;
    picture.dutyCycle = state.pulsePeriod > 0.0 ? state.pulseWidth / state.pulsePeriod : 0.0;
    picture.periodShare = state.clientWidth > 0 ? state.pulsePeriod / state.clientWidth : 0.0;
    picture.tracesOn = LinkStateOf(state).tracesOn;
    return picture;
}

// The width's steps are counted from the period the keys reach, so that a
// period the rules stop short still gets the duty cycle asked for.
KeyPlan PlanPicture(int clientWidth, const Picture& picture) {
    const PulseParameters defaults = DefaultPulse(clientWidth);
    const double periodShare = ShareWithin(picture.periodShare, defaults.pulsePeriod / std::max(clientWidth, 1));
    const int periodSteps = NearestSteps(periodShare * clientWidth - defaults.pulsePeriod);
    DetectorState trial = Repainted(clientWidth);
    std::vector<unsigned> periodKeys;
    Press(trial, kPeriod, periodSteps, periodKeys);
    const double defaultDuty = defaults.pulsePeriod > 0.0 ? defaults.pulseWidth / defaults.pulsePeriod : 0.0;
    const double dutyCycle = ShareWithin(picture.dutyCycle, defaultDuty);
    const int widthSteps = NearestSteps(dutyCycle * trial.pulsePeriod - defaults.pulseWidth);
    return Play(clientWidth, widthSteps, periodSteps, picture.tracesOn);
}

KeyPlan PlanSteps(int clientWidth, int widthSteps, int periodSteps, int tracesOn) {
    return Play(clientWidth, widthSteps, periodSteps, tracesOn);
}

} // namespace qv
