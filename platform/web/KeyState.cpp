// The display's state for the page, and the core's key plans for the keys
// the page plays: a link's, and those that take the display back to its
// picture after a resize.
#include "app/PageModel.h"
#include "platform/web/PageState.h"

#include <emscripten/emscripten.h>
#include <vector>

// clang-format off
EM_JS(void, qv_show_display_state,
      (int tracesOn, double duty, double share, int widthSteps, int periodSteps, int report, int key, int played),
      { QvPage.showDisplayState(tracesOn, duty, share, widthSteps, periodSteps, report, key, played); });
// clang-format on

namespace qv::web {

void ShowDisplayState(StateReport report, unsigned key, bool played) {
    const Picture picture = PictureNow();
    const LinkState steps = LinkStateNow();
    qv_show_display_state(picture.tracesOn, picture.dutyCycle, picture.periodShare, steps.widthSteps, steps.periodSteps,
                          static_cast<int>(report), static_cast<int>(key), played ? 1 : 0);
}

namespace {

// A plan as the page reads it: the number of keys, whether the width and
// the period stopped short, then the keys; valid until the next plan.
const int* ForPage(const KeyPlan& plan) {
    static std::vector<int> words;
    words.assign({static_cast<int>(plan.keys.size()), plan.widthStopped ? 1 : 0, plan.periodStopped ? 1 : 0});
    words.insert(words.end(), plan.keys.begin(), plan.keys.end());
    return words.data();
}

} // namespace

} // namespace qv::web

namespace {

constexpr int kAllTraces = qv::kPeakBit | qv::kQuasiPeakBit | qv::kAverageBit;

} // namespace

// The page asks for these synchronously, as it asks for a key's routing.
extern "C" {

EMSCRIPTEN_KEEPALIVE const int* qv_plan_picture(double dutyCycle, double periodShare, int tracesOn) {
    return qv::web::ForPage(qv::PlanPictureNow(qv::Picture{dutyCycle, periodShare, tracesOn & kAllTraces}));
}

EMSCRIPTEN_KEEPALIVE const int* qv_plan_steps(int widthSteps, int periodSteps, int tracesOn) {
    return qv::web::ForPage(qv::PlanStepsNow(widthSteps, periodSteps, tracesOn & kAllTraces));
}

} // extern "C"
