// What the page around the canvas needs from the display: the smallest
// client area on which its texts stand clear of each other, and the state
// the keys have set, for the page's address.
#pragma once

namespace qv::web {

struct ClientSize {
    int width = 0;
    int height = 0;
};

// The smallest client area on which every text the display draws (with all
// traces on) lies inside the area, clear of every other text and of the
// pulse train and its traces. Found by laying the display out at trial
// sizes with the fonts it draws with; needs the window's drawing objects.
ClientSize MinimumClientSize();

// Tells the page the smallest client area; before the display shows.
void ShowMinimumClientSize();

// Tells the page the traces that are on and the pulse width and period as
// whole steps from their defaults at this width; after a key or a repaint.
void ShowKeyState(bool afterKey);

} // namespace qv::web
