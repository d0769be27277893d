// What the page shows beside the display, worked out by the core from a
// detector state: the readout, whether the screen is in step with the keys,
// the state a link records, and the smallest legible client area.
#include "app/DrawingKit.h"
#include "app/PageModel.h"
#include "model/DetectorState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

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

    // At 1366 the default pulse is 13.66 px every 68.3 px, drawn 13 px every 68 px.
    const Readout fractional = ReadoutOf(After(1366, 768, 0, 0), false);
    EXPECT_DOUBLE_EQ(fractional.dutyCycle, 0.2);
    EXPECT_EQ(fractional.drawnWidth, 13);
    EXPECT_EQ(fractional.drawnPeriod, 68);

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

TEST(ReadoutTest, AClientWithNoPixelsIsNeverOutOfStep) {
    const std::pair<int, int> sizes[] = {{0, 0}, {1000, 0}, {0, 600}};
    for (const auto& [width, height] : sizes) {
        EXPECT_FALSE(ReadoutOf(After(width, height, 0, 0, kPeakBit), true).outOfStep) << width << " x " << height;
    }
    EXPECT_TRUE(ReadoutOf(After(1, 1, 0, 0, kPeakBit), true).outOfStep) << "one pixel can be";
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

namespace qv {
namespace {

constexpr unsigned kLeft = 0x25, kUp = 0x26, kRight = 0x27, kF1 = 0x70, kF3 = 0x72;

// A plan's keys as runs: {key, how many times} in order.
std::vector<std::pair<unsigned, int>> Runs(const std::vector<unsigned>& keys) {
    std::vector<std::pair<unsigned, int>> runs;
    for (const unsigned key : keys) {
        if (!runs.empty() && runs.back().first == key) {
            ++runs.back().second;
        } else {
            runs.emplace_back(key, 1);
        }
    }
    return runs;
}

using RunList = std::vector<std::pair<unsigned, int>>;

TEST(KeyPlanTest, StepsFromTheDefaultsInAnOrderEveryRuleAllows) {
    struct Case {
        const char* name;
        int clientWidth, widthSteps, periodSteps, tracesOn;
        RunList keys;
        bool widthStopped, periodStopped;
    };
    const Case cases[] = {
        {"a longer period goes first", 1000, 3, 2, kPeakBit | kAverageBit,
         {{kRight, 2}, {kUp, 3}, {kF1, 1}, {kF3, 1}}, false, false},
        {"a shorter period goes last", 1000, 2, -3, 0, {{kUp, 2}, {kLeft, 3}}, false, false},
        // w = 10 + 35 = 45 <= 0.91 * 50; 46 is not.
        {"the widest pulse at 1000", 1000, 40, 0, 0, {{kUp, 35}}, true, false},
        // P = 50 - 39 = 11: 10 <= 0.91 * 11 = 10.01; at 10 it is not.
        {"the shortest period at 1000", 1000, 0, -45, 0, {{kLeft, 39}}, false, true},
        // 5 * 126 = 630 > (5 * 1000) / 8 = 625.
        {"the longest period at 1000", 1000, 0, 80, 0, {{kRight, 75}}, false, true},
        {"no narrower than the default", 1000, -2, 0, 0, {}, true, false},
        {"a zero-width client takes no step", 0, 3, 3, kAverageBit, {{kF3, 1}}, true, true},
    };
    for (const Case& c : cases) {
        const KeyPlan plan = PlanSteps(c.clientWidth, c.widthSteps, c.periodSteps, c.tracesOn);
        EXPECT_EQ(Runs(plan.keys), c.keys) << c.name;
        EXPECT_EQ(plan.widthStopped, c.widthStopped) << c.name;
        EXPECT_EQ(plan.periodStopped, c.periodStopped) << c.name;
    }
}

TEST(KeyPlanTest, APictureComesOutTheSameOnEveryScreen) {
    // 12 / 52 of the period, the period 52 / 1000 of the width.
    const Picture picture = PictureOf(After(1000, 600, 2, 2, kQuasiPeakBit));
    EXPECT_DOUBLE_EQ(picture.dutyCycle, 12.0 / 52.0);
    EXPECT_DOUBLE_EQ(picture.periodShare, 0.052);
    EXPECT_EQ(picture.tracesOn, kQuasiPeakBit);

    struct Case {
        const char* name;
        int clientWidth;
        Picture picture;
        RunList keys;
        bool widthStopped;
    };
    const Case cases[] = {
        // P* = 43.3: 7 steps down from 50; w* = 0.26 * 43 = 11.18: one step up from 10.
        {"26 % every 4.33 % at 1000", 1000, {0.26, 0.0433, 0}, {{kUp, 1}, {kLeft, 7}}, false},
        // P stays 42.2; w* = 0.756 * 42.2 = 31.90: 23 steps up from 8.44.
        {"75.6 % every 5 % at 844", 844, {0.756, 0.05, kAverageBit}, {{kUp, 23}, {kF3, 1}}, false},
        // P* = 0.052 * 3840 = 199.68: 8 steps up from 192 to 200; w* = 0.2308 * 200 = 46.15: 8 up from 38.4.
        {"the picture above at 3840", 3840, picture, {{kRight, 8}, {kUp, 8}, {0x71, 1}}, false},
        // P* = 0.052 * 390 = 20.28: one step up from 19.5; w* = 0.2308 * 20.5 = 4.73: one up from 3.9.
        {"the picture above at 390", 390, picture, {{kRight, 1}, {kUp, 1}, {0x71, 1}}, false},
        // w* = 0.95 * 50 = 47.5 is past 0.91 * 50: the widest the rules allow, 45.
        {"wider than the rules allow", 1000, {0.95, 0.05, 0}, {{kUp, 35}}, true},
        {"a share that is not a number keeps the default period", 1000, {0.2, std::nan(""), 0}, {}, false},
        // P* = 0.06 * 1000 = 60: 10 steps up; the default 20 % of 60 is 12: 2 up from 10.
        {"a duty cycle that is not a number keeps the default", 1000, {std::nan(""), 0.06, 0}, {{kRight, 10}, {kUp, 2}},
         false},
        {"a share beyond the width is the longest period", 1000, {0.2, 1e300, 0}, {{kRight, 75}, {kUp, 15}}, false},
    };
    for (const Case& c : cases) {
        const KeyPlan plan = PlanPicture(c.clientWidth, c.picture);
        EXPECT_EQ(Runs(plan.keys), c.keys) << c.name;
        EXPECT_EQ(plan.widthStopped, c.widthStopped) << c.name;
    }
}

} // namespace
} // namespace qv
