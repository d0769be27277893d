#include "app/PageModel.h"
#include "platform/web/PageState.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, qv_show_key_state, (int peak, int quasiPeak, int average, int widthSteps, int periodSteps, int afterKey),
      { QvPage.showKeyState(peak, quasiPeak, average, widthSteps, periodSteps, afterKey); });
// clang-format on

namespace qv::web {

void ShowKeyState(bool afterKey) {
    const LinkState state = LinkStateNow();
    qv_show_key_state((state.tracesOn & kPeakBit) != 0, (state.tracesOn & kQuasiPeakBit) != 0,
                      (state.tracesOn & kAverageBit) != 0, state.widthSteps, state.periodSteps, afterKey ? 1 : 0);
}

} // namespace qv::web
