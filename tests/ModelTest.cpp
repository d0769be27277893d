#include "model/DetectorState.h"
#include "model/Numeric.h"
#include "tests/NamedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace qv {
namespace {

class DetectorStateTest : public ::testing::Test {
protected:
    void SetUp() override { detectorState = DetectorState{}; }

    static void ResizeAndRepaint(int width, int height) {
        OnSizeNotification(width, height);
        ResetPulseParameters();
    }
};

TEST(TruncTest, TruncatesTowardZeroAndSaturatesWhatHasNoIntegerValue) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {217.84, 217},
        {-217.84, -217},
        {0.99, 0},
        {-0.99, 0},
        {2147483647.9, 2147483647},
        {-2147483648.9, INT32_MIN},
        {1e300, INT32_MAX},
        {-1e300, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trunc(c.value), c.expected) << c.value;
    }
}

TEST_F(DetectorStateTest, RepaintDerivesThePulseParametersFromTheWidth) {
    ResizeAndRepaint(1000, 600);
    EXPECT_EQ(detectorState.pulseWidth, 10.0);
    EXPECT_EQ(detectorState.pulsePeriod, 50.0);
    EXPECT_EQ(detectorState.dischargeTau, 125.0);

    ResizeAndRepaint(992, 673);
    EXPECT_DOUBLE_EQ(detectorState.pulseWidth, 9.92);
    EXPECT_DOUBLE_EQ(detectorState.pulsePeriod, 49.6);
    EXPECT_DOUBLE_EQ(detectorState.dischargeTau, 124.0);
}

// Each rule is held down far longer than it can move, from the defaults of
// the given width (or from a prepared pulse), and must stop where its test
// says.
struct RuleCase {
    const char* name;
    int width;
    double startPulse; // 0: the default
    void (*rule)();
    double expectedPulse;
    double expectedPeriod;
    double startPeriod; // 0: the default
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class RuleTest : public DetectorStateTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, StopsAtItsLimit) {
    const RuleCase& c = GetParam();
    ResizeAndRepaint(c.width, 600);
    if (c.startPulse > 0) {
        detectorState.pulseWidth = c.startPulse;
    }
    if (c.startPeriod > 0) {
        detectorState.pulsePeriod = c.startPeriod;
    }
    for (int i = 0; i < 200; ++i) {
        c.rule();
    }
    EXPECT_EQ(detectorState.pulseWidth, c.expectedPulse);
    EXPECT_EQ(detectorState.pulsePeriod, c.expectedPeriod);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleTest,
    ::testing::Values(RuleCase{"NarrowStaysAtTheMinimum", 1000, 0, NarrowPulse, 10, 50, 0},
                      RuleCase{"WidenStopsAt91HundredthsOfThePeriod", 1000, 0, WidenPulse, 45, 50, 0},
                      RuleCase{"LengthenStopsAtFiveEighthsOfTheWidth", 1000, 0, LengthenPeriod, 10, 125, 0},
                      RuleCase{"ShortenStopsWhereThePulseNoLongerFits", 1000, 0, ShortenPeriod, 10, 11, 0},
                      RuleCase{"NarrowFromAWidePulse", 1000, 30, NarrowPulse, 10, 50, 0},
                      RuleCase{"ZeroWidthWidenCannotStep", 0, 0, WidenPulse, 0, 0, 0},
                      RuleCase{"ZeroWidthLengthenCannotStep", 0, 0, LengthenPeriod, 0, 0, 0},
                      RuleCase{"ZeroWidthShortenCannotStep", 0, 0, ShortenPeriod, 0, 0, 0},
                      RuleCase{"ZeroWidthNarrowCannotStep", 0, 0, NarrowPulse, 0, 0, 0},
                      // 5W/8 = 625.625 truncates to 625: the period stops at
                      // 50.05 + 74, as one more step makes 5P = 625.25.
                      RuleCase{"LengthenStopsAtTheTruncatedBound1001", 1001, 0, LengthenPeriod, 10.01,
                               124.05000000000001, 0},
                      // 0.91 * 100 is exactly 91 in doubles: a pulse of 91
                      // fits a period of 100, and the rules must reach both.
                      RuleCase{"WidenReachesExactly91HundredthsOfThePeriod", 2000, 0, WidenPulse, 91, 100, 0},
                      RuleCase{"ShortenReachesExactly91HundredthsOfThePeriod", 2000, 91, ShortenPeriod, 91, 100, 101}),
    test::CaseName());

// A step that fails is taken back by the opposite step, so the value after
// a refused step is the old value plus and minus 1.0, not the saved value.
TEST_F(DetectorStateTest, RefusedStepIsUndoneByTheOppositeStep) {
    ResizeAndRepaint(7, 600);
    const double before = detectorState.pulseWidth;
    NarrowPulse();
    EXPECT_NE(detectorState.pulseWidth, before) << "0.07 - 1 + 1 is not 0.07 in doubles";
    EXPECT_EQ(detectorState.pulseWidth, (before - 1.0) + 1.0);
}

// The narrow test reads the current width, not the width of the last repaint.
TEST_F(DetectorStateTest, NarrowTestUsesTheCurrentClientWidth) {
    ResizeAndRepaint(1000, 600);
    detectorState.pulseWidth = 12;
    OnSizeNotification(500, 600);
    NarrowPulse();
    NarrowPulse();
    NarrowPulse();
    EXPECT_EQ(detectorState.pulseWidth, 9.0) << "the minimum is now 5, not 10";
}

} // namespace
} // namespace qv
