// What the page shows beside the display, worked out by the core from a
// detector state: the readout, whether the screen is in step with the keys,
// the state a link records, and the smallest legible client area.
#include "app/DrawingKit.h"
#include "app/PageModel.h"
#include "model/DetectorState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace qv {
namespace {

// A state as the window holds it after a repaint at this size and the keys given.
DetectorState After(int width, int height, int widthSteps, int periodSteps, int tracesOn = 0) {
    DetectorState state;
    state.clientWidth = width;
    state.clientHeight = height;
    ResetPulseParameters(state);
    state.pulseWidth += widthSteps;
    state.pulsePeriod += periodSteps;
    state.peakOn = (tracesOn & kPeakBit) != 0;
    state.quasiPeakOn = (tracesOn & kQuasiPeakBit) != 0;
    state.averageOn = (tracesOn & kAverageBit) != 0;
    return state;
}

TEST(ReadoutTest, ValuesOfTheStateGiven) {
    // 12 / 52 = 0.230769...; the average line at 450 - trunc(12 * 300 / 52) = 381, 69 px above the baseline.
    const Readout wider = ReadoutOf(After(1000, 600, 2, 2, kPeakBit | kAverageBit), true);
    EXPECT_DOUBLE_EQ(wider.pulseWidth, 12.0);
    EXPECT_DOUBLE_EQ(wider.pulsePeriod, 52.0);
    EXPECT_DOUBLE_EQ(wider.dutyCycle, 12.0 / 52.0);
    EXPECT_TRUE(wider.hasLevels);
    EXPECT_DOUBLE_EQ(wider.averageShare, 69.0 / 300.0);
    EXPECT_EQ(wider.tracesOn, 5);
    EXPECT_TRUE(wider.outOfStep) << "passed through as given";

    const Readout empty = ReadoutOf(After(0, 0, 0, 0), false);
    EXPECT_EQ(empty.dutyCycle, 0.0) << "no period, no quotient";
    EXPECT_FALSE(empty.hasLevels);

    const Readout flat = ReadoutOf(After(1000, 1, 0, 0), false);
    EXPECT_DOUBLE_EQ(flat.dutyCycle, 0.2);
    EXPECT_FALSE(flat.hasLevels) << "a client one pixel high has no amplitude";
}

TEST(ReadoutTest, ARepaintPutsTheScreenOutOfStepOnlyWithATraceOn) {
    EXPECT_FALSE(OutOfStepAfterRepaint(After(1000, 600, 0, 0)));
    for (const int traces : {kPeakBit, kQuasiPeakBit, kAverageBit, 7}) {
        EXPECT_TRUE(OutOfStepAfterRepaint(After(1000, 600, 0, 0, traces))) << traces;
    }
}

TEST(ReadoutTest, TheWindowsReadoutFollowsItsRepaints) {
    detectorState = After(1000, 600, 0, 0, kQuasiPeakBit);
    NoteRepaint();
    EXPECT_TRUE(ReadoutNow().outOfStep);
    detectorState.quasiPeakOn = 0;
    EXPECT_TRUE(ReadoutNow().outOfStep) << "only a repaint puts it back in step";
    NoteRepaint();
    EXPECT_FALSE(ReadoutNow().outOfStep);
    detectorState = DetectorState{};
}

TEST(LinkStateTest, StepsFromTheDefaultsOfTheWidth) {
    struct Case {
        const char* name;
        DetectorState state;
        int tracesOn, widthSteps, periodSteps;
    };
    DetectorState notANumber = After(1000, 600, 0, 0);
    notANumber.pulseWidth = std::nan("");
    DetectorState huge = After(1000, 600, 0, 0);
    huge.pulsePeriod = 1e300;
    const Case cases[] = {
        {"defaults", After(1000, 600, 0, 0), 0, 0, 0},
        {"Up three times, Right twice, peak and average on", After(1000, 600, 3, 2, 5), 5, 3, 2},
        {"Left five times", After(1000, 600, 0, -5, 2), 2, 0, -5},
        // 9.92 + 3 = 12.92 and 49.6 - 1 = 48.6: whole steps from fractional defaults.
        {"fractional defaults at 992", After(992, 673, 3, -1), 0, 3, -1},
        {"a width that is not a number", notANumber, 0, 0, 0},
        {"a period beyond any screen", huge, 0, 0, 1000000},
    };
    for (const Case& c : cases) {
        const LinkState link = LinkStateOf(c.state);
        EXPECT_EQ(link.tracesOn, c.tracesOn) << c.name;
        EXPECT_EQ(link.widthSteps, c.widthSteps) << c.name;
        EXPECT_EQ(link.periodSteps, c.periodSteps) << c.name;
    }
}

// Block fonts: every character is half the font's cell height wide; a font
// handle is its cell height, the system font's 16.
int BlockWidth(Font font, std::string_view text) {
    return static_cast<int>(text.size()) * static_cast<int>(font.handle) / 2;
}
TextMetrics BlockMetrics(Font font) {
    const int cell = static_cast<int>(font.handle);
    return TextMetrics{cell, 0, cell / 2};
}

// Worked out apart from the program. Width: the credit line (45 characters of
// 8 px) ends 10 px from the right edge, so starts at W - 370, and must stand
// 8 px clear of the centred title (225 px, right edge W/2 + 113): W - W/2 >= 491,
// so W = 981. Height: the top instruction line, H - 6 * 16, must clear the
// train's box, whose bottom is (3H)/4 + 2: H = 389.
TEST(LegibilityTest, SmallestClientOnWhichEveryTextStandsClear) {
    const DrawingKit saved = drawingKit;
    drawingKit.titleFont = Font{50};
    drawingKit.labelFont = Font{30};
    detectorState = After(1500, 900, 4, -3, 7);
    const DetectorState before = detectorState;

    const ClientSize size = SmallestLegibleClient(TextMeasure{BlockWidth, BlockMetrics, Font{16}});
    EXPECT_EQ(size.width, 981);
    EXPECT_EQ(size.height, 389);
    EXPECT_EQ(detectorState.pulseWidth, before.pulseWidth) << "the window's state is left alone";
    EXPECT_EQ(detectorState.clientWidth, before.clientWidth);
    EXPECT_EQ(detectorState.peakInk, before.peakInk);
    EXPECT_EQ(detectorState.lineHeight, before.lineHeight);
    drawingKit = saved;
    detectorState = DetectorState{};
}

} // namespace
} // namespace qv
