// Which of the page's keys reach the window, which a box takes, and which the
// browser must not act on: decided here, once, for the keyboard and the
// on-screen keys alike. The page asks synchronously from its keydown handler
// (Module._qv_route_key), so it can keep a key from the browser at once.
#pragma once

namespace qv::web {

// What the page does with a key: any combination of these.
inline constexpr int kKeyToWindow = 1;     // queue it as a key-down for the window
inline constexpr int kKeyFromBrowser = 2;  // call preventDefault: the browser must not act on it
inline constexpr int kKeyCancelsBox = 4;   // the open box's cancel command (Escape)
inline constexpr int kKeyDefaultOfBox = 8; // the open box's default button (Enter)

int RouteKey(unsigned virtualKey, bool altHeld);

// What the routing depends on, told by the calls that change it.
void NoteDisplayShown();
void NoteBoxShown();
void NoteBoxClosed();
void NoteEnded();

} // namespace qv::web
