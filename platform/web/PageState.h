// What the page around the canvas is told of the display: the smallest
// client area on which its texts stand clear of each other, and the state
// the keys have set, for the page's address.
#pragma once

namespace qv::web {

// Tells the page the smallest legible client area; before the display
// shows. Needs the window's drawing objects.
void ShowMinimumClientSize();

// Tells the page the traces that are on and the pulse width and period as
// whole steps from their defaults at this width; after a key or a repaint.
void ShowKeyState(bool afterKey);

} // namespace qv::web
