// The Qt program as a user meets it: its window, first paint, resizes, close
// and the timer's failure path, on the offscreen platform.
#include "app/DrawingKit.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "platform/qt/QtFonts.h"
#include "platform/raster/RasterSurface.h"
#include "tests/QtProgram.h"

#include <QFontInfo>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qv {
namespace {

using test::FindMainWindow;
using test::RunProgram;
using test::Settle;

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }
bool IsInk(QRgb pixel) { return (pixel & 0xFFFFFFU) != 0xFFFFFFU; }

int CountIn(const QImage& image, QRect area, bool (*test)(QRgb)) {
    int count = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Where the default envelope must be inked and where not, for one client
// size, worked out by hand from the rules: the train starts at W/4, the pulse
// tops lie at H/4 and the baseline at (3H)/4, the pulse is 1 % of W and the
// period 5 % of it.
struct EnvelopeProbes {
    QSize client;
    std::vector<QPoint> ink;
    std::vector<QPoint> blank;
};

// 800 x 500: train at x = 200, tops at y = 125, baseline at y = 375, pulse 8,
// period 40. Each pulse: its rising edge half-way up (x0, 250), its top
// (x0 + 4, 125), the top past its falling edge (x0 + 10, 125, blank) and the
// baseline after it (x0 + 24, 375); past the fifth period the train has ended.
const EnvelopeProbes k800x500{QSize(800, 500),
                              {{200, 250},
                               {204, 125},
                               {224, 375},
                               {240, 250},
                               {244, 125},
                               {264, 375},
                               {280, 250},
                               {284, 125},
                               {304, 375},
                               {320, 250},
                               {324, 125},
                               {344, 375},
                               {360, 250},
                               {364, 125},
                               {384, 375}},
                              {{210, 125}, {250, 125}, {290, 125}, {330, 125}, {370, 125}, {403, 375}}};

// 996 x 696, the client area of the 1000 x 700 window under the test
// platform's frame: train at x = 249, tops at y = 174, baseline at y = 522,
// pulse 9 (of 9.96), period 49 (of 49.8); the same probes as above.
const EnvelopeProbes k996x696{QSize(996, 696),
                              {{249, 348},
                               {253, 174},
                               {278, 522},
                               {298, 348},
                               {302, 174},
                               {327, 522},
                               {347, 348},
                               {351, 174},
                               {376, 522},
                               {396, 348},
                               {400, 174},
                               {425, 522},
                               {445, 348},
                               {449, 174},
                               {474, 522}},
                              {{260, 174}, {309, 174}, {358, 174}, {407, 174}, {456, 174}, {497, 522}}};

void ExpectEnvelope(const QImage& image, const EnvelopeProbes& probes) {
    ASSERT_EQ(image.size(), probes.client);
    for (const QPoint p : probes.ink) {
        EXPECT_EQ(image.pixel(p) & 0xFFFFFFU, 0U) << "ink at " << p.x() << "," << p.y();
    }
    for (const QPoint p : probes.blank) {
        EXPECT_EQ(image.pixel(p) & 0xFFFFFFU, 0xFFFFFFU) << "blank at " << p.x() << "," << p.y();
    }
}

// The two fonts the display asks for: the labels' and the title's.
TEST(QtFontTest, ArialBoldResolvesToLiberationSansBoldWithTheCellAskedFor) {
    const FontDescription label{30, 700, "Arial"};
    const FontDescription title{50, 700, "Arial"};
    for (const FontDescription& description : {label, title}) {
        const QFont font = qt::MatchFont(description);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QString("Liberation Sans")) << "install fonts-liberation";
        EXPECT_EQ(info.style(), QFont::StyleNormal);
        EXPECT_GE(info.weight(), static_cast<int>(QFont::Bold));
        const int cell = QFontMetrics(font).height();
        EXPECT_LE(cell, description.height);
        EXPECT_GE(cell, description.height - 2);
        QFont larger(font);
        larger.setPixelSize(font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), description.height) << "the largest size whose cell fits";
    }
}

// A text's run is the whole cell, its ink set on the baseline the cell's
// ascent down: the top of a capital where the toolkit says capitals reach,
// and a descender below the baseline.
TEST(QtFontTest, GlyphRunsFillTheCellFromItsTop) {
    const FontDescription label{30, 700, "Arial"};
    const Font font = pixel::NewFont(label);
    const QFontMetrics metrics(qt::MatchFont(label));
    const GlyphRun& run = pixel::Glyphs().Render(font, "Hg");
    ASSERT_EQ(run.height, metrics.height());
    int top = run.height;
    int bottom = -1;
    for (int y = 0; y < run.height; ++y) {
        for (int x = 0; x < run.width; ++x) {
            if (run.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width) + x] > 127) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_NEAR(top, metrics.ascent() - metrics.capHeight(), 1) << "the capital's top";
    EXPECT_GT(bottom, metrics.ascent()) << "the descender below the baseline";
    pixel::DeleteFont(font);
}

TEST(QtWindowTest, FirstPaintDrawsTheStaticScreenAndResetsThePulse) {
    int width = 0;
    int height = 0;
    QSize outer;
    const int exitCode = RunProgram([&] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        Settle();
        EXPECT_EQ(window->windowTitle(), QString("Quorvane"));
        EXPECT_TRUE(window->isVisible());
        width = window->width();
        height = window->height();
        outer = window->frameGeometry().size();
        EXPECT_EQ(detectorState.clientWidth, width);
        EXPECT_EQ(detectorState.clientHeight, height);
        EXPECT_EQ(detectorState.pulseWidth, width * 0.01);
        EXPECT_EQ(detectorState.pulsePeriod, width * 0.05);
        EXPECT_EQ(detectorState.dischargeTau, width * 0.125);

        const QImage& image = window->Image();
        ASSERT_EQ(image.size(), window->size());
        EXPECT_GT(CountIn(image, QRect(width / 2 - 120, 5, 240, 50), IsInk), 200) << "the heading";
        EXPECT_GT(CountIn(image, QRect(width - 300, 5, 290, 16), IsInk), 20) << "the credit line";
        const int line = 16;
        for (int row = 2; row <= 6; ++row) {
            EXPECT_GT(CountIn(image, QRect(width / 2, height - row * line, 300, line), IsRed), 10)
                << "right column, " << row << " lines from the bottom";
        }
        for (int row = 3; row <= 6; ++row) {
            EXPECT_GT(CountIn(image, QRect(0, height - row * line, 300, line), IsRed), 10)
                << "left column, " << row << " lines from the bottom";
        }
        ExpectEnvelope(image, k996x696);
        EXPECT_GE(detectorState.lineHeight, 28) << "the label font is measured last";
        EXPECT_EQ(pixel::LiveDrawingObjects(), 7);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(outer, QSize(1000, 700)) << "the outer size the window asks for";
    EXPECT_LT(width, 1000) << "the client area is the outer size less the frame";
    EXPECT_EQ(pixel::LiveDrawingObjects(), 0) << "closing frees the drawing kit";
    EXPECT_EQ(FindMainWindow(), nullptr);
}

// What the program creates on its window: five pens two pixels wide in the
// display's colours, and bold Arial for the title (a cell of 50) and the
// trace labels (30). The screen tests compare with renders that use the same
// kit, so only this checks it.
TEST(QtWindowTest, TheProgramsPensAndFonts) {
    const int exitCode = RunProgram([] {
        ASSERT_NE(FindMainWindow(), nullptr);
        struct PenCase {
            const char* name;
            Pen pen;
            Color color;
        };
        const PenCase pens[] = {
            {"envelope", drawingKit.envelopePen, kBlack},   {"peak", drawingKit.peakPen, kRed},
            {"quasi-peak", drawingKit.quasiPeakPen, kBlue}, {"average", drawingKit.averagePen, kMagenta},
            {"metered", drawingKit.meteredPen, kDarkGreen},
        };
        for (const PenCase& c : pens) {
            ASSERT_NE(c.pen.handle, 0U) << c.name;
            EXPECT_EQ(PenOf(c.pen).width, 2) << c.name;
            EXPECT_EQ(PenOf(c.pen).color, c.color) << c.name;
        }
        // A font is what it draws: the kit's and one made from the description
        // it should have render the same mask.
        const auto rendered = [](Font font) {
            const GlyphRun& run = pixel::Glyphs().Render(font, "Quasi-peak");
            return std::make_pair(pixel::Glyphs().Metrics(font).tmHeight, run.coverage);
        };
        const auto renderedAs = [&rendered](const FontDescription& description) {
            const Font font = pixel::NewFont(description);
            const auto run = rendered(font);
            pixel::DeleteFont(font);
            return run;
        };
        ASSERT_NE(drawingKit.titleFont.handle, 0U);
        ASSERT_NE(drawingKit.labelFont.handle, 0U);
        EXPECT_EQ(rendered(drawingKit.titleFont), renderedAs(FontDescription{50, 700, "Arial"}));
        EXPECT_EQ(rendered(drawingKit.labelFont), renderedAs(FontDescription{30, 700, "Arial"}));
    });
    EXPECT_EQ(exitCode, 0);
}

TEST(QtWindowTest, ResizeRepaintsEverythingAtTheNewWidthsDefaults) {
    RunProgram([] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        Settle();
        detectorState.peakOn = 1;
        detectorState.pulseWidth = 20;
        window->resize(800, 500);
        Settle();
        EXPECT_EQ(detectorState.clientWidth, 800);
        EXPECT_EQ(detectorState.clientHeight, 500);
        EXPECT_EQ(detectorState.pulseWidth, 8.0);
        EXPECT_EQ(detectorState.pulsePeriod, 40.0);
        EXPECT_EQ(detectorState.peakOn, 1) << "a repaint leaves the on flags";
        ExpectEnvelope(window->Image(), k800x500);
    });
}

// Minimised, the client area has no pixels; repaint and every key command run
// on it without fault.
TEST(QtWindowTest, ZeroSizeClientAreaIsHarmless) {
    RunProgram([] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        Settle();
        window->Send(Msg::Size, 0, 0);
        InvalidateRect(window, true);
        Settle();
        EXPECT_EQ(detectorState.clientWidth, 0);
        EXPECT_EQ(detectorState.pulsePeriod, 0.0);
        for (unsigned key : {Vk::F1, Vk::F2, Vk::F3, Vk::Up, Vk::Down, Vk::Left, Vk::Right, Vk::F5}) {
            window->Send(Msg::KeyDown, key, 1);
        }
        Settle();
        EXPECT_EQ(detectorState.pulseWidth, 0.0);
    });
}

// The window system holds the window to the largest client area whose pixels
// it can keep; asking for more is not an error.
TEST(QtWindowTest, HugeSizesAreHeldToTheLargestClientArea) {
    RunProgram([] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        Settle();
        window->resize(100000, 70000);
        Settle();
        EXPECT_EQ(window->width(), pixel::kMaxClientSide);
        EXPECT_EQ(window->height(), pixel::kMaxClientSide);
        EXPECT_EQ(detectorState.clientWidth, pixel::kMaxClientSide);
        EXPECT_EQ(window->Image().size(), window->size());
        window->resize(300, 200);
        Settle();
        EXPECT_EQ(detectorState.clientWidth, 300);
    });
}

// The window closed while the timer's message box is up (a session that
// logs out at start-up) cancels the box: the program ends as Cancel ends it.
TEST(QtWindowTest, ClosingTheWindowUnderTheTimerBoxCancelsIt) {
    detectorState = DetectorState{};
    pixel::FailNextTimerCreations(1);
    bool closed = false;
    QTimer::singleShot(5, [&] {
        ASSERT_NE(test::OpenBox<QMessageBox>(), nullptr);
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        window->close();
        closed = true;
    });
    EXPECT_EQ(WinMain(nullptr, Sw::ShowDefault), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(test::OpenBox(), nullptr);
    Message quit;
    EXPECT_FALSE(GetMessageA(quit)) << "destruction posted the quit message";
    EXPECT_EQ(FindMainWindow(), nullptr);
    EXPECT_EQ(pixel::LiveDrawingObjects(), 0);
}

// The window procedure takes the width from the size message's low half and
// the height from its high half; the pulse waits for the repaint.
TEST(QtWindowProcedureTest, SizeMessageTakesTheTwoHalvesAndLeavesThePulseAlone) {
    detectorState = DetectorState{};
    detectorState.pulseWidth = 10.0;
    detectorState.pulsePeriod = 50.0;
    EXPECT_EQ(MainWndProc(nullptr, Msg::Size, 0, MakeLParam(0x1234, 0xFFFF)), 0);
    EXPECT_EQ(detectorState.clientWidth, 0x1234);
    EXPECT_EQ(detectorState.clientHeight, 0xFFFF);
    EXPECT_EQ(detectorState.pulseWidth, 10.0);
    EXPECT_EQ(detectorState.pulsePeriod, 50.0);
}

} // namespace
} // namespace qv
