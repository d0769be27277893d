#include "platform/web/PageKeys.h"

#include "platform/WindowSystem.h"

#include <emscripten/emscripten.h>

namespace qv::web {

namespace {

struct KeyRouting {
    bool displayShown = false;
    bool ended = false;
    int boxesOpen = 0;
};

KeyRouting& Routing() {
    static KeyRouting routing;
    return routing;
}

// F5 would reload the page, F1 open help, F3 open find, and the arrows scroll.
bool IsFunctionKeyOfTheDisplay(unsigned key) { return key >= Vk::F1 && key <= Vk::F5; }
bool IsArrow(unsigned key) { return key >= Vk::Left && key <= Vk::Down; }

// While a box is open its keys are its own, as on the desktop, where the
// owner window is disabled; Escape and Enter reach the box even when the
// focus has left it for the page, so the browser never closes the box behind
// the program's back. The function keys are still kept from the browser.
int RouteKeyInBox(unsigned key) {
    if (key == Vk::Escape) {
        return kKeyCancelsBox | kKeyFromBrowser;
    }
    if (key == Vk::Return) {
        return kKeyDefaultOfBox | kKeyFromBrowser;
    }
    return IsFunctionKeyOfTheDisplay(key) ? kKeyFromBrowser : 0;
}

} // namespace

// A key with Alt held is a system key, not a key-down for the window
// procedure, and stays the browser's; so does every key once the program has
// ended. A key the page cannot name (0) goes nowhere.
int RouteKey(unsigned virtualKey, bool altHeld) {
    const KeyRouting& routing = Routing();
    if (altHeld || routing.ended || virtualKey == 0) {
        return 0;
    }
    if (routing.boxesOpen > 0) {
        return RouteKeyInBox(virtualKey);
    }
    const int kept = IsFunctionKeyOfTheDisplay(virtualKey) || IsArrow(virtualKey) ? kKeyFromBrowser : 0;
    return kept | (routing.displayShown ? kKeyToWindow : 0);
}

void NoteDisplayShown() { Routing().displayShown = true; }
void NoteBoxShown() { ++Routing().boxesOpen; }
void NoteBoxClosed() {
    if (Routing().boxesOpen > 0) {
        --Routing().boxesOpen;
    }
}
void NoteEnded() { Routing().ended = true; }

} // namespace qv::web

extern "C" EMSCRIPTEN_KEEPALIVE int qv_route_key(int virtualKey, int altHeld) {
    return virtualKey > 0 ? qv::web::RouteKey(static_cast<unsigned>(virtualKey), altHeld != 0) : 0;
}
