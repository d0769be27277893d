// What the page beside the display shows of it, worked out here so that the
// page only words and places it: the readout's values, whether the traces on
// the screen agree with their keys, the state a link records, and the
// smallest client area on which the display's texts stand clear. Each is
// worked out from a detector state it is handed; the ...Now calls hand it the
// window's. Nothing here changes the window's state.
#pragma once

#include "platform/DrawingSurface.h"

#include <string_view>
#include <vector>

namespace qv {

struct DetectorState;

// The traces that are on, one bit each.
inline constexpr int kPeakBit = 1;
inline constexpr int kQuasiPeakBit = 2;
inline constexpr int kAverageBit = 4;

struct Readout {
    double pulseWidth = 0.0;
    double pulsePeriod = 0.0;
    double dutyCycle = 0.0; // w/P, also the exact mean as a share of the amplitude
    // The pulse as drawn, on whole pixels: trunc(w) wide every trunc(P).
    int drawnWidth = 0;
    int drawnPeriod = 0;
    bool hasLevels = false;
    double averageShare = 0.0; // the drawn average line above the baseline, as a share of the amplitude
    double meterShare = 0.0;   // the drawn metered-value line, likewise
    int tracesOn = 0;          // the keys' flags, as bits
    bool outOfStep = false;    // a repaint cleared traces whose flags stayed on
};

// The keys' state as a link records it: the traces on, and the pulse width
// and period as whole key steps from the defaults at the client's width.
struct LinkState {
    int tracesOn = 0;
    int widthSteps = 0;
    int periodSteps = 0;
};

struct ClientSize {
    int width = 0;
    int height = 0;
};

// How a text comes out in a font, as the window draws it: the width of its
// pixels, and the font's metrics.
struct TextMeasure {
    int (*width)(Font font, std::string_view text) = nullptr;
    TextMetrics (*metrics)(Font font) = nullptr;
    Font systemFont;
};

// The picture the display shows, in terms that hold on any screen: the
// share of its period the pulse fills, the period as a share of the client
// width, and the traces on.
struct Picture {
    double dutyCycle = 0.0;
    double periodShare = 0.0;
    int tracesOn = 0;
};

// The keys that take a display just repainted (the default pulse for its
// width, no trace on) to a state, played one after the other as a user
// would press them; and whether a rule stopped a parameter short of what was
// asked, where the keys reach no further on this screen.
struct KeyPlan {
    std::vector<unsigned> keys;
    bool widthStopped = false;
    bool periodStopped = false;
};

Readout ReadoutOf(const DetectorState& state, bool outOfStep);
// A full repaint draws no traces but leaves their flags, so it puts the
// screen out of step whenever a flag is on.
bool OutOfStepAfterRepaint(const DetectorState& state);
LinkState LinkStateOf(const DetectorState& state);
Picture PictureOf(const DetectorState& state);

// To the state nearest the picture that the keys reach on a client
// `clientWidth` pixels wide: the period first, as near its share of the
// width as the rules let it come, then the width, as near the duty cycle at
// that period; then the traces. A share or a duty cycle that is not a
// number keeps its default.
KeyPlan PlanPicture(int clientWidth, const Picture& picture);
// The given number of key steps from the defaults (negative: Down and Left),
// then the traces.
KeyPlan PlanSteps(int clientWidth, int widthSteps, int periodSteps, int tracesOn);

// The smallest client area on which every text the display draws (with all
// traces on) lies inside the area, clear of every other text and of the
// pulse train and its traces. Needs the window's drawing objects.
ClientSize SmallestLegibleClient(const TextMeasure& measure);

// In the window's state. NoteRepaint is told of every repaint of the whole
// client area, which decides whether the readout says out of step.
void NoteRepaint();
Readout ReadoutNow();
LinkState LinkStateNow();
Picture PictureNow();
// The plans above for the client's width now.
KeyPlan PlanPictureNow(const Picture& picture);
KeyPlan PlanStepsNow(int widthSteps, int periodSteps, int tracesOn);
// The screen the window should show now, as DrawFreshScreen, for a client
// area of the given size.
void DrawFreshScreenAt(DrawingSurface& surface, int width, int height);

} // namespace qv
