/*
 * Draws what a repaint puts up before any trace: the centred title, the right-aligned credit line,
 * the red instructions in two columns counted up from the bottom edge, and the envelope. The font
 * is measured into the state twice. The first time is with the system font, to space the
 * instruction rows. The second is after the label font is selected; that font stays selected, and
 * its metrics stay in the state for the trace painters that draw over this screen.
 */
#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "app/Version.h"
#include "model/DetectorState.h"
#include "traces/Painters.h"

namespace qv {

namespace {

struct InstructionLine {
    const char* text;
    bool rightColumn;
    // Rows above the bottom edge, in system-font line heights: with a line height of 16, a count
    // of 6 puts the text at y = height - 96.
    int linesFromBottom;
};

constexpr InstructionLine kInstructions[] = {
    {"Press up arrow to increase pulse width", false, 6},
    {"Press down arrow to decrease pulse width", false, 5},
    {"Press right arrow to increase pulse period", false, 4},
    {"Press left arrow to decrease pulse period", false, 3},
    {"Press F1 for peak detector on/off", true, 6},
    {"Press F2 for quasi-peak detector on/off", true, 5},
    {"Press F3 for average detector on/off", true, 4},
    {"Press F4 for supporting text", true, 3},
    {"Press F5 to reset program", true, 2},
};

void MeasureFont(DetectorState& state, DrawingSurface& surface) {
    const TextMetrics metrics = surface.GetTextMetricsA();
    state.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    state.charWidth = metrics.tmAveCharWidth;
}

} // namespace

void DrawStaticScreen(DetectorState& state, DrawingSurface& surface) {
    const int width = state.clientWidth;
    const int height = state.clientHeight;

    surface.SelectObject(drawingKit.titleFont);
    surface.SetTextAlign(TextAlign::Center);
    DrawLabel(surface, width / 2, 5, "Lindrossa");

    surface.SelectObject(StockObject::SystemFont);
    surface.SetTextAlign(TextAlign::Right);
    DrawLabel(surface, width - 10, 5, "Quorvane " QUORVANE_VERSION " - detectors of an EMC receiver");

    surface.SetTextColor(kRed);
    surface.SetTextAlign(TextAlign::LeftTop);
    // Measured while the system font is selected, since the rows are spaced by its line height and
    // the left column is indented by its average character width.
    MeasureFont(state, surface);
    const int lineHeight = state.lineHeight;
    for (const InstructionLine& line : kInstructions) {
        const int x = line.rightColumn ? width / 2 : state.charWidth;
        DrawLabel(surface, x, height - line.linesFromBottom * lineHeight, line.text);
    }

    DrawEnvelope(state, surface, width, height, drawingKit.envelopePen);

    surface.SelectObject(drawingKit.labelFont);
    // Measured again so the state's line height is the label font's, which the quasi-peak painter
    // is later handed.
    MeasureFont(state, surface);
}

void DrawStaticScreen(DrawingSurface& surface) { DrawStaticScreen(detectorState, surface); }

} // namespace qv
