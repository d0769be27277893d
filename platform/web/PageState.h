// What the page around the canvas is told of the display: the smallest
// client area on which its texts stand clear of each other, and the state
// the keys have set after each command and repaint, for the page's address
// and for the keys it plays itself.
#pragma once

namespace qv::web {

// What a report of the display's state follows.
enum class StateReport : int {
    Repaint = 0,          // a repaint of the whole client area
    ResizedRepaint = 1,   // the first repaint after the client area changed size
    Key = 2,              // a key the window took
    KeyBeforeRepaint = 3, // a key the window took after a new size, before its repaint
};

// Tells the page the smallest legible client area; before the display
// shows. Needs the window's drawing objects.
void ShowMinimumClientSize();

// Tells the page the traces that are on, the picture (duty cycle, period as
// a share of the width) and the pulse width and period as whole steps from
// their defaults at this width, and what the report follows: for a key, the
// key and whether the page played it.
void ShowDisplayState(StateReport report, unsigned key = 0, bool played = false);

} // namespace qv::web
