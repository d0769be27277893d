// Pixels of the painters on the raster surface: the cases every surface
// shares (tests/SurfaceCases.h), and the raster surface's own: colours, when
// held strokes reach the canvas, text, clipping and the changed region.
#include "platform/raster/RasterSurface.h"

#include "model/DetectorState.h"
#include "tests/BlockGlyphs.h"
#include "tests/SurfaceCases.h"
#include "traces/Painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace qv {
namespace {

const RasterPen kBlackPen{2, kBlack};
const RasterPen kRedPen{2, kRed};
const RasterPen kBluePen{2, kBlue};
const RasterPen kMagentaPen{2, kMagenta};
const RasterPen kGreenPen{2, kDarkGreen};
constexpr Font kLabelFont{30};

// The shared surface cases on a raster canvas, with block glyphs for text.
struct RasterTarget {
    RasterTarget(int width, int height) : canvas(width, height) {}
    std::unique_ptr<DrawingSurface> NewSurface() { return std::make_unique<RasterSurface>(canvas, glyphs); }
    std::vector<std::uint32_t> Snapshot() const {
        std::vector<std::uint32_t> pixels(canvas.Index(0, canvas.Height()));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = canvas.Pixels()[i] & 0x00FFFFFFU;
        }
        return pixels;
    }
    std::uint32_t PixelAt(int x, int y) const { return canvas.PixelAt(x, y) & 0x00FFFFFFU; }

    RasterCanvas canvas;
    test::BlockGlyphs glyphs;
    Pen envelope = ToPen(&kBlackPen);
    Pen peak = ToPen(&kRedPen);
    Pen quasiPeak = ToPen(&kBluePen);
    Pen average = ToPen(&kMagentaPen);
    Pen metered = ToPen(&kGreenPen);
    Font label = kLabelFont;
};

class RasterTest : public ::testing::Test {
public:
    void SetUp() override { Prepare(1000, 600); }

    void Prepare(int width, int height) {
        test::ResetStateForClient(width, height);
        canvas.Resize(width, height);
    }

    std::vector<std::uint32_t> Snapshot() const {
        return {canvas.Pixels(), canvas.Pixels() + static_cast<std::ptrdiff_t>(canvas.Width()) * canvas.Height()};
    }

    int Count(std::uint32_t pixel) const {
        int count = 0;
        for (int i = 0; i < canvas.Width() * canvas.Height(); ++i) {
            count += canvas.Pixels()[i] == pixel ? 1 : 0;
        }
        return count;
    }

    // One painter on a surface of its own, as the program paints: the canvas
    // is whole once the surface is done with.
    void Paint(void (RasterTest::*painter)(DrawingSurface&)) {
        RasterSurface surface(canvas, glyphs);
        (this->*painter)(surface);
    }

    void Envelope(DrawingSurface& surface) {
        DrawEnvelope(surface, canvas.Width(), canvas.Height(), ToPen(&kBlackPen));
    }
    void Peak(DrawingSurface& surface) {
        DrawPeakTrace(surface, canvas.Width(), canvas.Height(), ToPen(&kRedPen), kLabelFont);
    }
    void QuasiPeak(DrawingSurface& surface) {
        DrawQuasiPeakTrace(surface, canvas.Width(), canvas.Height(), ToPen(&kBluePen), ToPen(&kGreenPen), kLabelFont,
                           30);
    }
    void Average(DrawingSurface& surface) {
        DrawAverageTrace(surface, canvas.Width(), canvas.Height(), ToPen(&kMagentaPen), kLabelFont);
    }

    test::BlockGlyphs glyphs;
    RasterCanvas canvas;
};

TEST_F(RasterTest, TracesOnWhiteTakeTheirPensColours) {
    RasterSurface surface(canvas, glyphs);
    QuasiPeak(surface);
    Average(surface);
    EXPECT_EQ(canvas.PixelAt(258, 150), ToPixel(kBlue)) << "the hold of the first pulse";
    EXPECT_EQ(canvas.PixelAt(400, 184), ToPixel(kDarkGreen)) << "the metered line";
    EXPECT_EQ(canvas.PixelAt(400, 390), ToPixel(kMagenta)) << "the average line";
    EXPECT_EQ(canvas.PixelAt(190, 240), ToPixel(kBlue)) << "the quasi-peak label";
    EXPECT_EQ(canvas.PixelAt(195, 262), ToPixel(kDarkGreen)) << "the metered-value label";
    EXPECT_EQ(canvas.PixelAt(190, 310), ToPixel(kMagenta)) << "the average label";
}

// Each pixel of one stroke is toggled once, so the envelope's corners are
// solid (a collapsed pulse is among the shared cases).
TEST_F(RasterTest, StrokesHaveNoHolesAtTheirJoints) {
    {
        RasterSurface surface(canvas, glyphs);
        Envelope(surface);
    }
    const Point corners[] = {{250, 150}, {260, 150}, {260, 450}, {300, 450}, {249, 149}, {259, 449}};
    for (const Point p : corners) {
        EXPECT_EQ(canvas.PixelAt(p.x, p.y), ToPixel(kBlack)) << p.x << "," << p.y;
    }
}

// Tall upright lines are put off to the end of their stroke: whatever ends
// it puts them on the canvas, while the surface is still in use.
TEST_F(RasterTest, AStrokeIsWhollyOnTheCanvasOnceItEnds) {
    struct Case {
        const char* name;
        void (*end)(DrawingSurface&);
    };
    const Case cases[] = {
        {"a move", [](DrawingSurface& s) { s.MoveToEx(0, 0); }},
        {"a pen", [](DrawingSurface& s) { s.SelectObject(ToPen(&kRedPen)); }},
        {"a font", [](DrawingSurface& s) { s.SelectObject(kLabelFont); }},
        {"a stock object", [](DrawingSurface& s) { s.SelectObject(StockObject::BlackPen); }},
        {"a raster op", [](DrawingSurface& s) { s.SetROP2(RasterOp::XorPen); }},
        {"text", [](DrawingSurface& s) { s.TextOutA(500, 500, "x", 1); }},
    };
    for (const Case& c : cases) {
        canvas.Resize(canvas.Width(), canvas.Height());
        RasterSurface surface(canvas, glyphs);
        surface.SelectObject(ToPen(&kBlackPen));
        surface.MoveToEx(100, 20);
        surface.LineTo(100, 380);
        surface.LineTo(200, 380);
        surface.LineTo(200, 20);
        c.end(surface);
        for (const int y : {20, 200, 380}) {
            EXPECT_EQ(canvas.PixelAt(100, y), ToPixel(kBlack)) << c.name << ", row " << y;
            EXPECT_EQ(canvas.PixelAt(200, y), ToPixel(kBlack)) << c.name << ", row " << y;
        }
    }
}

// Xor strokes commute, so their uprights may wait longer: for text, for a
// copy stroke, which must land on top of them, or for the end of the surface.
TEST_F(RasterTest, XorStrokesAreWhollyOnTheCanvasBeforeTextOrACopyStroke) {
    struct Case {
        const char* name;
        void (*then)(DrawingSurface&);
        std::uint32_t crossing; // the pixel where the copy stroke, if any, crosses
    };
    const Case cases[] = {
        {"text", [](DrawingSurface& s) { s.TextOutA(500, 500, "x", 1); }, ToPixel(kBlack)},
        {"a copy stroke",
         [](DrawingSurface& s) {
             s.SelectObject(ToPen(&kRedPen));
             s.SetROP2(RasterOp::CopyPen);
             s.MoveToEx(50, 200);
             s.LineTo(150, 200);
             s.MoveToEx(0, 0);
         },
         ToPixel(kRed)},
    };
    for (const Case& c : cases) {
        canvas.Resize(canvas.Width(), canvas.Height());
        RasterSurface surface(canvas, glyphs);
        surface.SelectObject(ToPen(&kBlackPen));
        surface.SetROP2(RasterOp::NotXorPen);
        surface.MoveToEx(100, 20);
        surface.LineTo(100, 380);
        c.then(surface);
        EXPECT_EQ(canvas.PixelAt(100, 100), ToPixel(kBlack)) << c.name;
        EXPECT_EQ(canvas.PixelAt(100, 200), c.crossing) << c.name;
    }
}

TEST_F(RasterTest, CopyPenIgnoresTheOldPixelAndTextIgnoresTheRasterOp) {
    RasterSurface surface(canvas, glyphs);
    surface.SelectObject(ToPen(&kRedPen));
    surface.SetROP2(RasterOp::CopyPen);
    surface.MoveToEx(10, 10);
    surface.LineTo(50, 10);
    surface.MoveToEx(10, 10);
    surface.LineTo(50, 10);
    surface.SetROP2(RasterOp::XorPen); // ends the copy stroke, which puts it on the canvas
    EXPECT_EQ(canvas.PixelAt(30, 10), ToPixel(kRed));

    surface.SetTextColor(kBlue);
    surface.TextOutA(100, 100, "AB", 2);
    EXPECT_EQ(canvas.PixelAt(101, 105), ToPixel(kBlue));
    surface.SetTextColor(kWhite);
    surface.TextOutA(100, 100, "AB", 2);
    EXPECT_EQ(canvas.PixelAt(101, 105), ToPixel(kWhite));
}

TEST_F(RasterTest, TextAlignmentPlacesTheReferencePoint) {
    struct Case {
        TextAlign align;
        int firstInkX; // three characters, 18 pixels wide, reference at x = 100
    };
    const Case cases[] = {{TextAlign::LeftTop, 100}, {TextAlign::Right, 82}, {TextAlign::Center, 91}};
    for (const Case& c : cases) {
        canvas.Resize(200, 40);
        RasterSurface surface(canvas, glyphs);
        surface.SetTextAlign(c.align);
        surface.TextOutA(100, 10, "abc", 3);
        EXPECT_EQ(canvas.PixelAt(c.firstInkX - 1, 15), ToPixel(kWhite)) << static_cast<int>(c.align);
        EXPECT_EQ(canvas.PixelAt(c.firstInkX, 15), ToPixel(kBlack)) << static_cast<int>(c.align);
        EXPECT_EQ(canvas.PixelAt(c.firstInkX + 17, 15), ToPixel(kWhite)) << "the blank column ends the text";
    }
}

// A fill sets the rectangle's pixels, clipped to the canvas, and no others:
// runs of whole rows and of parts of rows, in a colour whose four bytes are
// alike (white) and in one whose bytes differ.
TEST(RasterCanvasTest, FillSetsTheClippedRectangleAndNothingElse) {
    struct Case {
        const char* name;
        Rect area;
        Color color;
        std::uint32_t pixel;
        Rect expected;
    };
    const Case cases[] = {
        {"part of some rows, red", {1, 1, 4, 3}, kRed, 0xFFFF0000U, {1, 1, 4, 3}},
        {"whole rows, red", {0, 2, 6, 4}, kRed, 0xFFFF0000U, {0, 2, 6, 4}},
        {"whole rows, white", {-3, 1, 9, 3}, kWhite, 0xFFFFFFFFU, {0, 1, 6, 3}},
        {"part of some rows, white", {4, -2, 5, 2}, kWhite, 0xFFFFFFFFU, {4, 0, 5, 2}},
        {"past the canvas", {7, 0, 9, 5}, kRed, 0xFFFF0000U, {}},
        {"empty", {2, 2, 2, 4}, kRed, 0xFFFF0000U, {}},
    };
    constexpr std::uint32_t kGrey = 0xFF123456U;
    for (const Case& c : cases) {
        RasterCanvas canvas(6, 5);
        std::fill_n(canvas.Pixels(), 6 * 5, kGrey);
        canvas.Fill(c.area, c.color);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inside =
                    x >= c.expected.left && x < c.expected.right && y >= c.expected.top && y < c.expected.bottom;
                ASSERT_EQ(canvas.PixelAt(x, y), inside ? c.pixel : kGrey) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// One row of 256 pixels whose coverage is its x, rendered once and kept, as
// a window's fonts keep their labels.
class CoverageRamp final : public GlyphSource {
public:
    Font SystemFont() override { return Font{1}; }
    TextMetrics Metrics(Font) override { return {1, 0, 256}; }
    const GlyphRun& Render(Font, std::string_view) override {
        if (run_.coverage.empty()) {
            run_.width = 256;
            run_.height = 1;
            for (int a = 0; a < 256; ++a) {
                run_.coverage.push_back(static_cast<std::uint8_t>(a));
            }
        }
        return run_;
    }

private:
    GlyphRun run_;
};

// Each channel is the ink's weighted by the coverage over white, to the
// nearest value with halves up.
TEST(RasterTextTest, PartialCoverageBlendsTheInkOverWhite) {
    CoverageRamp ramp;
    RasterCanvas canvas(256, 1);
    RasterSurface surface(canvas, ramp);
    for (const Color ink : {kBlack, kRed, kDarkGreen, Rgb(12, 201, 77)}) {
        surface.SetTextColor(ink);
        surface.TextOutA(0, 0, "x", 1);
        for (int a = 0; a < 256; ++a) {
            auto expected = [a](std::uint32_t value) {
                const double mixed = (static_cast<double>(value) * a + 255.0 * (255 - a)) / 255.0;
                return static_cast<std::uint32_t>(std::floor(mixed + 0.5));
            };
            const std::uint32_t pen = ToPixel(ink);
            const std::uint32_t want = 0xFF000000U | expected((pen >> 16) & 0xFFU) << 16 |
                                       expected((pen >> 8) & 0xFFU) << 8 | expected(pen & 0xFFU);
            ASSERT_EQ(canvas.PixelAt(a, 0), want) << "ink " << std::hex << ink << std::dec << ", coverage " << a;
        }
    }
}

TEST_F(RasterTest, ClippedSurfaceTouchesNothingOutsideItsArea) {
    const Rect area{300, 100, 400, 500};
    const auto before = Snapshot();
    {
        RasterSurface surface(canvas, glyphs, area);
        Envelope(surface);
        Peak(surface);
        QuasiPeak(surface);
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            if (!inside) {
                ASSERT_EQ(canvas.PixelAt(x, y), before[canvas.Index(x, y)]) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(canvas.PixelAt(300, 150), ToPixel(kRed)) << "inside, the peak trace is drawn";
}

// The surface says where its drawing changed the canvas, so a window can
// show just that: every changed pixel lies in the region, which stays a few
// rectangles within the surface's area.
TEST_F(RasterTest, TheChangedRegionCoversEveryChangedPixel) {
    struct Case {
        const char* name;
        Rect clip;
        void (*draw)(RasterTest&, DrawingSurface&);
    };
    const Rect whole{0, 0, 1000, 600};
    const Case cases[] = {
        {"the envelope", whole, [](RasterTest& t, DrawingSurface& s) { t.Envelope(s); }},
        {"every trace", whole,
         [](RasterTest& t, DrawingSurface& s) {
             t.Peak(s);
             t.QuasiPeak(s);
             t.Average(s);
         }},
        {"an arrow key's cycle", whole,
         [](RasterTest& t, DrawingSurface& s) {
             for (int pass = 0; pass < 2; ++pass) {
                 t.Envelope(s);
                 t.Peak(s);
                 t.QuasiPeak(s);
                 t.Average(s);
                 detectorState.pulseWidth += pass == 0 ? 7.0 : 0.0;
             }
         }},
        {"a clipped repaint", Rect{300, 100, 400, 500},
         [](RasterTest& t, DrawingSurface& s) {
             t.Envelope(s);
             t.QuasiPeak(s);
         }},
        {"a stroke off the canvas and an open one", whole,
         [](RasterTest&, DrawingSurface& s) {
             s.SelectObject(ToPen(&kRedPen));
             s.MoveToEx(-50, -70);
             s.LineTo(40, 900);
             s.LineTo(2000, 580);
             s.MoveToEx(990, 10);
             s.LineTo(1200, 12);
         }},
        {"a copy stroke and text", whole,
         [](RasterTest&, DrawingSurface& s) {
             s.SelectObject(ToPen(&kGreenPen));
             s.MoveToEx(600, 500);
             s.LineTo(640, 20);
             s.SetTextAlign(TextAlign::Center);
             s.TextOutA(0, 590, "label", 5);
         }},
    };
    for (const Case& c : cases) {
        Prepare(1000, 600);
        Paint(&RasterTest::Envelope);
        const auto before = Snapshot();
        ChangedRegion changed;
        {
            RasterSurface surface(canvas, glyphs, c.clip);
            c.draw(*this, surface);
            changed = surface.Changed();
        }
        EXPECT_LE(changed.Size(), ChangedRegion::kMostRects) << c.name;
        for (const Rect& r : changed) {
            EXPECT_EQ(Intersect(r, c.clip), r) << c.name << ": a rectangle outside the surface's area";
        }
        int changedPixels = 0;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                if (canvas.PixelAt(x, y) == before[canvas.Index(x, y)]) {
                    continue;
                }
                ++changedPixels;
                const bool covered = std::any_of(changed.begin(), changed.end(), [&](const Rect& r) {
                    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
                });
                ASSERT_TRUE(covered) << c.name << ": pixel " << x << "," << y << " changed outside the region";
            }
        }
        EXPECT_GT(changedPixels, 0) << c.name;
    }
}

// What an arrow key shows is the pulse train and the labels, a small part
// of the window, not the whole client area.
TEST_F(RasterTest, AnArrowKeysRegionIsASmallPartOfTheWindow) {
    Prepare(1000, 700);
    long long area = 0;
    {
        RasterSurface surface(canvas, glyphs);
        for (int pass = 0; pass < 2; ++pass) {
            Envelope(surface);
            Peak(surface);
            QuasiPeak(surface);
            Average(surface);
        }
        for (const Rect& r : surface.Changed()) {
            area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        }
    }
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 1000 * 700 / 6);
}

// Guards the stroke's arithmetic at the ends of the int range (a line whose
// spans are 2^32 wide must neither overflow nor lose its place on the
// canvas) and a surface over a canvas with no pixels (a minimised window).
// The first surface ends before the canvas is resized: a canvas may not
// change under a live surface, which the stroke painter asserts.
TEST_F(RasterTest, LinesFarOutsideTheCanvasAndAnEmptyCanvasAreHarmless) {
    {
        RasterSurface surface(canvas, glyphs);
        surface.SelectObject(ToPen(&kBlackPen));
        surface.MoveToEx(INT32_MIN, INT32_MIN);
        surface.LineTo(INT32_MAX, INT32_MAX);
        surface.LineTo(INT32_MIN, 300);
        surface.TextOutA(INT32_MAX, INT32_MAX, "x", 1);
        surface.TextOutA(INT32_MIN, 0, "x", 1);
    }
    // The first line is the diagonal y = x; the second leaves the canvas a
    // billion rows below it, and the text lies wholly outside. The 2 x 2 brush
    // at (x, x) covers columns x - 1 and x of rows x - 1 and x, so row y holds
    // columns y - 1 to y + 1: 2 pixels in row 0, 3 in each of rows 1 to 599.
    EXPECT_EQ(Count(ToPixel(kBlack)), 2 + 599 * 3);
    for (const int y : {0, 1, 300, 599}) {
        EXPECT_EQ(canvas.PixelAt(y + 1, y), ToPixel(kBlack)) << "row " << y;
        EXPECT_EQ(canvas.PixelAt(y + 2, y), ToPixel(kWhite)) << "row " << y;
    }

    canvas.Resize(0, 0);
    {
        RasterSurface empty(canvas, glyphs);
        Envelope(empty);
        Peak(empty);
        empty.TextOutA(0, 0, "x", 1);
        EXPECT_TRUE(empty.Changed().Empty());
    }
    EXPECT_EQ(canvas.Width() * canvas.Height(), 0);
}

} // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Raster, SurfaceTest, RasterTarget);
} // namespace test

} // namespace qv
