// Exact geometry of the static screen and the painters, on the recording
// surface.
#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "app/PageModel.h"
#include "tests/NamedCases.h"
#include "tests/RecordingSurface.h"
#include "traces/Levels.h"
#include "traces/Painters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::RecordedStroke;
using test::RecordingSurface;

constexpr Pen kEnvelopePen{101};
constexpr Pen kPeakPen{102};
constexpr Pen kQuasiPeakPen{103};
constexpr Pen kAveragePen{104};
constexpr Pen kMeteredPen{105};
constexpr Font kTitleFont{50};
constexpr Font kLabelFont{30};

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        detectorState = DetectorState{};
        drawingKit =
            DrawingKit{kEnvelopePen, kPeakPen, kQuasiPeakPen, kAveragePen, kMeteredPen, kTitleFont, kLabelFont};
        surface.fontMetrics[kLabelFont.handle] = TextMetrics{30, 0, 15};
        surface.fontMetrics[kTitleFont.handle] = TextMetrics{50, 0, 25};
    }

    static void Repaint(int width, int height) {
        OnSizeNotification(width, height);
        ResetPulseParameters();
    }

    RecordingSurface surface;
};

// The pulse trains and their worked points. The expected points are written
// out from the formulas by hand: a train starts at (W/4, (3H)/4), each pulse
// rises H/2, holds trunc(w), falls, and the next starts trunc(P) further on.
struct TrainCase {
    const char* name;
    int width;
    int height;
    double pulseWidth; // 0: the repaint's default, W * 0.01
    std::vector<Point> expected;
};

void PrintTo(const TrainCase& c, std::ostream* out) { *out << c.name; }

class EnvelopeTest : public GeometryTest, public ::testing::WithParamInterface<TrainCase> {};

TEST_P(EnvelopeTest, FivePulsesFromAQuarterOfTheWidth) {
    const TrainCase& c = GetParam();
    Repaint(c.width, c.height);
    if (c.pulseWidth > 0) {
        detectorState.pulseWidth = c.pulseWidth;
    }
    DrawEnvelope(surface, c.width, c.height, kEnvelopePen);
    ASSERT_EQ(surface.strokes.size(), 1U);
    EXPECT_EQ(surface.strokes[0].points, c.expected);
    EXPECT_EQ(surface.strokes[0].pen, kEnvelopePen);
    EXPECT_EQ(surface.strokes[0].op, RasterOp::NotXorPen);
    EXPECT_TRUE(surface.stockPen) << "the stock black pen is selected afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeTest,
    ::testing::Values(
        TrainCase{"Default1000x600", 1000, 600, 0, {{250, 450}, {250, 150}, {260, 150}, {260, 450}, {300, 450},
                                                    {300, 150}, {310, 150}, {310, 450}, {350, 450}, {350, 150},
                                                    {360, 150}, {360, 450}, {400, 450}, {400, 150}, {410, 150},
                                                    {410, 450}, {450, 450}, {450, 150}, {460, 150}, {460, 450},
                                                    {500, 450}}},
        // trunc(9.92) = 9 and trunc(49.6) = 49: pulses start at 248, 297, 346, 395, 444.
        TrainCase{"Fractional992x673", 992, 673, 0, {{248, 504}, {248, 168}, {257, 168}, {257, 504}, {297, 504},
                                                     {297, 168}, {306, 168}, {306, 504}, {346, 504}, {346, 168},
                                                     {355, 168}, {355, 504}, {395, 504}, {395, 168}, {404, 168},
                                                     {404, 504}, {444, 504}, {444, 168}, {453, 168}, {453, 504},
                                                     {493, 504}}},
        // (3 * 555) / 4 = 416 and 555 / 2 = 277: the tops are at 139.
        TrainCase{"HeightThreeModFour1000x555", 1000, 555, 0, {{250, 416}, {250, 139}, {260, 139}, {260, 416},
                                                               {300, 416}, {300, 139}, {310, 139}, {310, 416},
                                                               {350, 416}, {350, 139}, {360, 139}, {360, 416},
                                                               {400, 416}, {400, 139}, {410, 139}, {410, 416},
                                                               {450, 416}, {450, 139}, {460, 139}, {460, 416},
                                                               {500, 416}}},
        // Below one pixel the top of each pulse collapses to a vertical line.
        TrainCase{"CollapsedPulse", 1000, 600, 0.5, {{250, 450}, {250, 150}, {250, 150}, {250, 450}, {300, 450},
                                                     {300, 150}, {300, 150}, {300, 450}, {350, 450}, {350, 150},
                                                     {350, 150}, {350, 450}, {400, 450}, {400, 150}, {400, 150},
                                                     {400, 450}, {450, 450}, {450, 150}, {450, 150}, {450, 450},
                                                     {500, 450}}}),
    test::CaseName());

// The peak trace is the envelope's train, xor-ed in red, with a label that
// alternates between red and white from call to call.
TEST_F(GeometryTest, PeakTraceDrawsTheEnvelopesTrainAndItsLabelAlternatesColour) {
    Repaint(1000, 600);
    DrawEnvelope(surface, 1000, 600, kEnvelopePen);
    DrawPeakTrace(surface, 1000, 600, kPeakPen, kLabelFont);
    DrawPeakTrace(surface, 1000, 600, kPeakPen, kLabelFont);

    ASSERT_EQ(surface.strokes.size(), 3U);
    EXPECT_EQ(surface.strokes[1].points, surface.strokes[0].points);
    EXPECT_EQ(surface.strokes[1].op, RasterOp::XorPen);
    EXPECT_EQ(surface.strokes[1].pen, kPeakPen);
    ASSERT_EQ(surface.texts.size(), 2U);
    for (const auto& label : surface.texts) {
        EXPECT_EQ(label.text, "Peak");
        EXPECT_EQ(label.x, 200);
        EXPECT_EQ(label.y, 150);
        EXPECT_EQ(label.align, TextAlign::Right);
        EXPECT_EQ(label.font, kLabelFont);
    }
    EXPECT_EQ(surface.texts[0].color, kRed);
    EXPECT_EQ(surface.texts[1].color, kWhite);
    EXPECT_EQ(detectorState.peakInk, 1);
    EXPECT_TRUE(surface.stockPen);
}

// A fresh program draws each label in colour the first time, and so does the
// first toggle after a reset, whatever the labels were left at before it.
TEST_F(GeometryTest, FreshAndResetStatesDrawEveryLabelInColour) {
    auto drawAll = [this] {
        surface.texts.clear();
        DrawPeakTrace(surface, 1000, 600, kPeakPen, kLabelFont);
        DrawQuasiPeakTrace(surface, 1000, 600, kQuasiPeakPen, kMeteredPen, kLabelFont, 30);
        DrawAverageTrace(surface, 1000, 600, kAveragePen, kLabelFont);
        std::vector<Color> colours;
        for (const auto& label : surface.texts) {
            colours.push_back(label.color);
        }
        return colours;
    };
    const std::vector<Color> inColour{kRed, kBlue, kDarkGreen, kMagenta};
    Repaint(1000, 600);
    EXPECT_EQ(drawAll(), inColour) << "a fresh state";
    detectorState.peakOn = detectorState.quasiPeakOn = detectorState.averageOn = 1;
    ResetFlags();
    EXPECT_EQ(detectorState.peakOn + detectorState.quasiPeakOn + detectorState.averageOn, 0);
    EXPECT_EQ(drawAll(), inColour) << "after a reset, with every label last drawn in colour";
}

TEST_F(GeometryTest, StaticScreenLayout) {
    Repaint(1000, 600);
    surface.systemMetrics = TextMetrics{16, 0, 8};
    DrawStaticScreen(surface);

    const auto* title = surface.FindText("Lindrossa");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 500);
    EXPECT_EQ(title->y, 5);
    EXPECT_EQ(title->align, TextAlign::Center);
    EXPECT_EQ(title->font, kTitleFont);
    EXPECT_EQ(title->color, kBlack);

    ASSERT_GE(surface.texts.size(), 2U);
    const auto& credit = surface.texts[1];
    EXPECT_EQ(credit.x, 990);
    EXPECT_EQ(credit.y, 5);
    EXPECT_EQ(credit.align, TextAlign::Right);
    EXPECT_TRUE(credit.systemFont);
    EXPECT_EQ(credit.color, kBlack);

    struct Line {
        const char* text;
        int x;
        int y;
    };
    const Line lines[] = {
        {"Press up arrow to increase pulse width", 8, 504},
        {"Press down arrow to decrease pulse width", 8, 520},
        {"Press right arrow to increase pulse period", 8, 536},
        {"Press left arrow to decrease pulse period", 8, 552},
        {"Press F1 for peak detector on/off", 500, 504},
        {"Press F2 for quasi-peak detector on/off", 500, 520},
        {"Press F3 for average detector on/off", 500, 536},
        {"Press F4 for supporting text", 500, 552},
        {"Press F5 to reset program", 500, 568},
    };
    for (const Line& line : lines) {
        const auto* text = surface.FindText(line.text);
        ASSERT_NE(text, nullptr) << line.text;
        EXPECT_EQ(text->x, line.x) << line.text;
        EXPECT_EQ(text->y, line.y) << line.text;
        EXPECT_EQ(text->color, kRed) << line.text;
        EXPECT_EQ(text->align, TextAlign::LeftTop) << line.text;
        EXPECT_TRUE(text->systemFont) << line.text;
    }
    EXPECT_EQ(surface.texts.size(), 11U);

    ASSERT_EQ(surface.strokes.size(), 1U);
    EXPECT_EQ(surface.strokes[0].points.front(), (Point{250, 450}));
    EXPECT_EQ(surface.font, kLabelFont) << "the label font is left selected";
    EXPECT_EQ(detectorState.lineHeight, 30) << "the label font's metrics are kept";
    EXPECT_EQ(detectorState.charWidth, 15);
}

// The title, the credit and the nine instruction lines at odd widths and
// with a font whose lines are spaced by its height plus external leading.
// Worked out by hand (tools/faults/rows.py prints them): the title centres
// on trunc(W/2), the right column starts there too, and the n-th line from
// the bottom is at H - n (height + leading).
struct StaticCase {
    const char* name;
    int width;
    int height;
    TextMetrics system;
    int titleX;
    int creditX;
    int leftX;
    int rightX;
    int rows[5]; // the lines 6, 5, 4, 3 and 2 from the bottom
};

void PrintTo(const StaticCase& c, std::ostream* out) { *out << c.name; }

class StaticScreenTest : public GeometryTest, public ::testing::WithParamInterface<StaticCase> {};

TEST_P(StaticScreenTest, TitleCreditAndInstructionLines) {
    const StaticCase& c = GetParam();
    Repaint(c.width, c.height);
    surface.systemMetrics = c.system;
    surface.fontMetrics[kLabelFont.handle] = TextMetrics{30, 3, 15};
    DrawStaticScreen(surface);

    ASSERT_EQ(surface.texts.size(), 11U) << "the title, the credit and nine instruction lines";
    const auto& title = surface.texts[0];
    EXPECT_EQ(title.text, "Lindrossa");
    EXPECT_EQ(title.x, c.titleX);
    EXPECT_EQ(title.y, 5);
    EXPECT_EQ(title.align, TextAlign::Center);
    EXPECT_EQ(title.font, kTitleFont);
    EXPECT_EQ(title.color, kBlack);
    const auto& credit = surface.texts[1];
    EXPECT_EQ(credit.x, c.creditX);
    EXPECT_EQ(credit.y, 5);
    EXPECT_EQ(credit.align, TextAlign::Right);
    EXPECT_TRUE(credit.systemFont);
    EXPECT_EQ(credit.color, kBlack);

    struct Line {
        const char* text;
        bool right;
        int row; // index into c.rows
    };
    const Line lines[] = {
        {"Press up arrow to increase pulse width", false, 0},
        {"Press down arrow to decrease pulse width", false, 1},
        {"Press right arrow to increase pulse period", false, 2},
        {"Press left arrow to decrease pulse period", false, 3},
        {"Press F1 for peak detector on/off", true, 0},
        {"Press F2 for quasi-peak detector on/off", true, 1},
        {"Press F3 for average detector on/off", true, 2},
        {"Press F4 for supporting text", true, 3},
        {"Press F5 to reset program", true, 4},
    };
    for (const Line& line : lines) {
        const auto* text = surface.FindText(line.text);
        ASSERT_NE(text, nullptr) << line.text;
        EXPECT_EQ(text->x, line.right ? c.rightX : c.leftX) << line.text;
        EXPECT_EQ(text->y, c.rows[line.row]) << line.text;
        EXPECT_EQ(text->align, TextAlign::LeftTop) << line.text;
        EXPECT_TRUE(text->systemFont) << line.text;
        EXPECT_EQ(text->color, kRed) << line.text;
    }
    EXPECT_EQ(detectorState.lineHeight, 33) << "the label font's height plus its external leading";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaticScreenTest,
    ::testing::Values(
        StaticCase{"OddWidthLeading1001x601", 1001, 601, {16, 2, 8}, 500, 991, 8, 500, {493, 511, 529, 547, 565}},
        StaticCase{"OddWidthLeading993x602", 993, 602, {13, 2, 7}, 496, 983, 7, 496, {512, 527, 542, 557, 572}},
        // 777 / 2 = 388; lines 15 + 1 apart: 503 - 6 * 16 = 407 and on.
        StaticCase{"OddWidthLeading777x503", 777, 503, {15, 1, 6}, 388, 767, 6, 388, {407, 423, 439, 455, 471}}),
    test::CaseName());

// The three traces' labels at heights of each remainder mod 4, where
// (3H)/4 - H/2 and H/4 part, and with a label font 19 pixels apart. Worked
// out by hand (tools/faults/rows.py prints them).
TEST_F(GeometryTest, LabelRowsAtEachHeightModFour) {
    struct Case {
        int height;
        int peak, quasiPeak, metered, average;
    };
    const Case cases[] = {
        {600, 150, 225, 244, 300},
        {601, 150, 225, 244, 300},
        {602, 150, 225, 244, 301},
        {603, 151, 225, 244, 302},
    };
    for (const Case& c : cases) {
        detectorState = DetectorState{};
        surface.texts.clear();
        Repaint(1001, c.height);
        DrawPeakTrace(surface, 1001, c.height, kPeakPen, kLabelFont);
        DrawQuasiPeakTrace(surface, 1001, c.height, kQuasiPeakPen, kMeteredPen, kLabelFont, 19);
        DrawAverageTrace(surface, 1001, c.height, kAveragePen, kLabelFont);
        ASSERT_EQ(surface.texts.size(), 4U) << c.height;
        const int rows[] = {c.peak, c.quasiPeak, c.metered, c.average};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(surface.texts[i].x, 200) << c.height << " " << surface.texts[i].text;
            EXPECT_EQ(surface.texts[i].y, rows[i]) << c.height << " " << surface.texts[i].text;
        }
    }
}

// The quasi-peak curve and its metered line, worked out by hand. At 1000 x 600
// with w = 10, P = 50, tau = 125: off = 40, A = 300, n = 40, and
// 300 / exp(0.32) = 217.84, so the curve starts at 300 - 217 + 150 = 233; the
// meter is at 233 - trunc(0.6 * 83) = 184. At a height of 555, H/2 + H/4 is 415
// where (3H)/4 is 416: A = 277, 277 / exp(0.32) = 201.14, so the start is
// 277 - 201 + 138 = 214 (215 from (3H)/4), and the meter 214 - trunc(0.6 * 76)
// = 169.
// The discharge divides by exp(x), as written. Multiplying by exp(-x) instead
// truncates to the same pixel for every width up to 8192, amplitude up to 4096,
// start level and discharge step (a search of all of them found none apart),
// so no case here can tell the two forms apart.
struct QuasiPeakCase {
    const char* name;
    int width;
    int height;
    std::vector<Point> head;      // the start, the first charge and hold, three discharge points
    Point firstPulseEnd;          // the last discharge point of the first pulse, point 22
    std::vector<Point> nextPulse; // the second pulse's charge and hold, points 23 and 24
    Point last;
    int meterY;
    int meterRight; // W/4 plus five periods
    int labelY;
    int lineHeight; // of the label font, between the two labels
};

void PrintTo(const QuasiPeakCase& c, std::ostream* out) { *out << c.name; }

class QuasiPeakTest : public GeometryTest, public ::testing::WithParamInterface<QuasiPeakCase> {};

TEST_P(QuasiPeakTest, CurveMeteredLineAndLabels) {
    const QuasiPeakCase& c = GetParam();
    Repaint(c.width, c.height);
    DrawQuasiPeakTrace(surface, c.width, c.height, kQuasiPeakPen, kMeteredPen, kLabelFont, c.lineHeight);

    ASSERT_EQ(surface.strokes.size(), 2U);
    const RecordedStroke& curve = surface.strokes[0];
    EXPECT_EQ(curve.pen, kQuasiPeakPen);
    EXPECT_EQ(curve.op, RasterOp::NotXorPen);
    ASSERT_EQ(curve.points.size(), 111U) << "per pulse a charge, a hold and 20 discharge points";
    EXPECT_EQ(std::vector<Point>(curve.points.begin(), curve.points.begin() + 6), c.head);
    EXPECT_EQ(curve.points[22], c.firstPulseEnd);
    EXPECT_EQ(std::vector<Point>(curve.points.begin() + 23, curve.points.begin() + 25), c.nextPulse);
    EXPECT_EQ(curve.points.back(), c.last);

    const RecordedStroke& meter = surface.strokes[1];
    EXPECT_EQ(meter.pen, kMeteredPen);
    EXPECT_EQ(meter.op, RasterOp::NotXorPen);
    EXPECT_EQ(meter.points, (std::vector<Point>{{c.head.front().x, c.meterY}, {c.meterRight, c.meterY}}))
        << "five periods from W/4";

    ASSERT_EQ(surface.texts.size(), 2U);
    EXPECT_EQ(surface.texts[0].text, "Quasi-peak");
    EXPECT_EQ(surface.texts[0].x, c.width / 5);
    EXPECT_EQ(surface.texts[0].y, c.labelY);
    EXPECT_EQ(surface.texts[0].color, kBlue);
    EXPECT_EQ(surface.texts[0].font, kLabelFont);
    EXPECT_EQ(surface.texts[1].text, "(metered value)");
    EXPECT_EQ(surface.texts[1].x, c.width / 5);
    EXPECT_EQ(surface.texts[1].y, c.labelY + c.lineHeight);
    EXPECT_EQ(surface.texts[1].color, kDarkGreen);
    EXPECT_TRUE(surface.texts[1].systemFont);
    EXPECT_EQ(surface.texts[1].align, TextAlign::Right);
    EXPECT_EQ(detectorState.quasiPeakInk, 0);
    EXPECT_EQ(surface.pen, kMeteredPen) << "the metered pen is left selected";
    EXPECT_TRUE(surface.systemFont);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuasiPeakTest,
    ::testing::Values(QuasiPeakCase{"Default1000x600",
                                    1000,
                                    600,
                                    {{250, 233}, {255, 150}, {260, 150}, {261, 153}, {263, 158}, {265, 162}},
                                    {299, 231},
                                    {{304, 150}, {310, 150}},
                                    {499, 231},
                                    184,
                                    500,
                                    225,
                                    30},
                      QuasiPeakCase{"HeightThreeModFour1000x555",
                                    1000,
                                    555,
                                    {{250, 214}, {255, 138}, {260, 138}, {261, 141}, {263, 145}, {265, 149}},
                                    {299, 213},
                                    {{304, 138}, {310, 138}},
                                    {499, 213},
                                    169,
                                    500,
                                    207,
                                    30},
                      // w = 9.92, P = 49.6, off = 39.68: the holds end at
                      // W/4 + trunc(i P) + 9, which parts from W/4 + 49 i + 9
                      // from the third pulse on; the discharge takes the
                      // odd steps below trunc(40.18) = 40; five periods are
                      // trunc(248.0) = 248, not 5 * 49. A label font of 19.
                      QuasiPeakCase{"FractionalPeriod992x673",
                                    992,
                                    673,
                                    {{248, 261}, {253, 168}, {257, 168}, {258, 171}, {260, 177}, {262, 182}},
                                    {296, 259},
                                    {{301, 168}, {306, 168}},
                                    {494, 259},
                                    206,
                                    496,
                                    252,
                                    19},
                      // off = 40.96 rounds to 41, an odd count: the last
                      // discharge step is 39, not 41.
                      QuasiPeakCase{"OddOffTime1024x555",
                                    1024,
                                    555,
                                    {{256, 214}, {261, 138}, {266, 138}, {267, 141}, {269, 145}, {271, 149}},
                                    {305, 211},
                                    {{310, 138}, {317, 138}},
                                    {509, 211},
                                    169,
                                    512,
                                    207,
                                    30}),
    test::CaseName());

// The average line at (3H)/4 - trunc(w * A / P), the product formed before the
// division. At 992 x 460, w * A / P is 46 exactly while w * (A / P) is
// 45.99999999999999; at 992 x 520 it is 51.99999999999999 while the other
// form is 52; at a height of 555, (3H)/4 is 416, not H/2 + H/4 = 415.
struct AverageCase {
    const char* name;
    int width;
    int height;
    double pulseWidth; // 0: the repaint's default
    int expectedY;
    int right; // W/4 plus five periods
    int labelY;
};

void PrintTo(const AverageCase& c, std::ostream* out) { *out << c.name; }

class AverageTest : public GeometryTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageTest, LineAtTheMeanLevel) {
    const AverageCase& c = GetParam();
    Repaint(c.width, c.height);
    if (c.pulseWidth > 0) {
        detectorState.pulseWidth = c.pulseWidth;
    }
    DrawAverageTrace(surface, c.width, c.height, kAveragePen, kLabelFont);
    ASSERT_EQ(surface.strokes.size(), 1U);
    EXPECT_EQ(surface.strokes[0].points, (std::vector<Point>{{c.width / 4, c.expectedY}, {c.right, c.expectedY}}));
    EXPECT_EQ(surface.strokes[0].op, RasterOp::NotXorPen);
    ASSERT_EQ(surface.texts.size(), 1U);
    EXPECT_EQ(surface.texts[0].text, "Average");
    EXPECT_EQ(surface.texts[0].x, c.width / 5);
    EXPECT_EQ(surface.texts[0].y, c.labelY);
    EXPECT_EQ(surface.texts[0].color, kMagenta);
    EXPECT_EQ(surface.texts[0].align, TextAlign::Right);
}

INSTANTIATE_TEST_SUITE_P(Cases, AverageTest,
                         ::testing::Values(AverageCase{"Default1000x600", 1000, 600, 0, 390, 500, 300},
                                           AverageCase{"WidestPulse1000x600", 1000, 600, 45, 180, 500, 300},
                                           AverageCase{"HeightThreeModFour1000x555", 1000, 555, 0, 361, 500, 278},
                                           AverageCase{"ProductIsWhole992x460", 992, 460, 0, 299, 496, 230},
                                           AverageCase{"ProductFallsShort992x520", 992, 520, 0, 339, 496, 260},
                                           // Five periods are 250.5: the line ends at 250 + 250.
                                           AverageCase{"HalfPixelTrain1002x460", 1002, 460, 0, 299, 500, 230}),
                         test::CaseName());

// With a zero-width client at the last repaint there is no period and no time
// constant: the painters draw nothing and keep their ink flags.
TEST_F(GeometryTest, ZeroWidthClientDrawsNoDetectorTrace) {
    Repaint(0, 0);
    DrawQuasiPeakTrace(surface, 0, 0, kQuasiPeakPen, kMeteredPen, kLabelFont, 30);
    DrawAverageTrace(surface, 0, 0, kAveragePen, kLabelFont);
    EXPECT_TRUE(surface.strokes.empty());
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(detectorState.quasiPeakInk, 1);
    EXPECT_EQ(detectorState.averageInk, 1);
}

// The keys can take the period to 0 while the time constant of the last
// repaint stays: at a zero-width client before its repaint, Down takes the
// pulse to 0, and then Left takes the period down to 0 as well. There is no
// mean and no curve then either.
TEST_F(GeometryTest, NoPeriodLeftByTheKeysDrawsNoDetectorTrace) {
    Repaint(1000, 600);
    OnSizeNotification(0, 0);
    for (int i = 0; i < 20; ++i) {
        NarrowPulse();
    }
    for (int i = 0; i < 60; ++i) {
        ShortenPeriod();
    }
    ASSERT_EQ(detectorState.pulseWidth, 0.0);
    ASSERT_EQ(detectorState.pulsePeriod, 0.0);
    ASSERT_EQ(detectorState.dischargeTau, 125.0);
    DrawQuasiPeakTrace(surface, 0, 0, kQuasiPeakPen, kMeteredPen, kLabelFont, 30);
    DrawAverageTrace(surface, 0, 0, kAveragePen, kLabelFont);
    EXPECT_TRUE(surface.strokes.empty());
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(detectorState.quasiPeakInk, 1);
    EXPECT_EQ(detectorState.averageInk, 1);
}

// The widest pulse the rules allow, the longest period, and client sizes from
// nothing to the largest a size notification can carry: every painter runs
// and its points stay where the formulas put them (the sanitizer build turns
// any undefined conversion into a failure).
TEST_F(GeometryTest, ExtremeParametersStayDefined) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 2}, {7, 600}, {1000, 0}, {1000, 600}, {4096, 4096}, {65535, 65535}};
    using Rule = void (*)();
    const Rule rules[] = {WidenPulse, LengthenPeriod};
    for (const auto& size : sizes) {
        for (const Rule rule : rules) {
            detectorState = DetectorState{};
            Repaint(size[0], size[1]);
            for (int i = 0; i < 10000; ++i) {
                rule();
            }
            surface.strokes.clear();
            DrawEnvelope(surface, size[0], size[1], kEnvelopePen);
            DrawPeakTrace(surface, size[0], size[1], kPeakPen, kLabelFont);
            DrawQuasiPeakTrace(surface, size[0], size[1], kQuasiPeakPen, kMeteredPen, kLabelFont, 30);
            DrawAverageTrace(surface, size[0], size[1], kAveragePen, kLabelFont);
            // The quasi-peak charge always takes 5 pixels, even past a tiny period.
            const int right = size[0] / 4 + static_cast<int>(5.0 * detectorState.pulsePeriod) + 6;
            for (const RecordedStroke& stroke : surface.strokes) {
                for (const Point p : stroke.points) {
                    EXPECT_GE(p.x, size[0] / 4) << size[0] << " x " << size[1];
                    EXPECT_LE(p.x, right) << size[0] << " x " << size[1];
                    EXPECT_GE(p.y, 0) << size[0] << " x " << size[1];
                    EXPECT_LE(p.y, (3 * size[1]) / 4) << size[0] << " x " << size[1];
                }
            }
        }
    }
}

// The levels the painters draw at and the page's readout reports, worked out
// by hand from the formulas of the average and quasi-peak traces; the
// readout gives a line's height above the baseline (3H)/4 as a share of the
// amplitude H/2.
TEST(LevelsTest, WorkedLevelsAndTheirShareOfTheAmplitude) {
    struct Case {
        const char* name;
        int height;
        double pulse, period, tau;
        int yAverage, yStart, yMeter;
        double averageShare, meterShare;
    };
    const Case cases[] = {
        // 300/exp(0.32) = 217.8: yStart = 300 - 217 + 150; yMeter = 233 - trunc(0.6 * 83).
        {"defaults at 1000 x 600", 600, 10, 50, 125, 390, 233, 184, 60.0 / 300, 266.0 / 300},
        // off = 5: 300/exp(0.04) = 288.2; yMeter = 162 - trunc(0.95 * 12) = 151.
        {"widest pulse at 1000 x 600", 600, 45, 50, 125, 180, 162, 151, 270.0 / 300, 299.0 / 300},
        // (3 * 673)/4 = 504 = 336 + 168; 336/exp(39.68/124) = 243.98; yMeter = 261 - trunc(0.6 * 93).
        {"defaults at 992 x 673", 673, 9.92, 49.6, 124, 437, 261, 206, 67.0 / 336, 298.0 / 336},
    };
    for (const Case& c : cases) {
        DetectorState state;
        state.clientHeight = c.height;
        state.pulseWidth = c.pulse;
        state.pulsePeriod = c.period;
        state.dischargeTau = c.tau;
        ASSERT_TRUE(HasLevels(state)) << c.name;
        const DetectorLevels levels = ComputeLevels(state, c.height);
        EXPECT_EQ(levels.yAverage, c.yAverage) << c.name;
        EXPECT_EQ(levels.yStart, c.yStart) << c.name;
        EXPECT_EQ(levels.yMeter, c.yMeter) << c.name;
        const Readout readout = ReadoutOf(state, false);
        ASSERT_TRUE(readout.hasLevels) << c.name;
        EXPECT_DOUBLE_EQ(readout.averageShare, c.averageShare) << c.name;
        EXPECT_DOUBLE_EQ(readout.meterShare, c.meterShare) << c.name;
    }
    EXPECT_FALSE(HasLevels(DetectorState{})) << "a zero-width client has no period";
}

} // namespace
} // namespace qv
