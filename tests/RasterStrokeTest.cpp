// Strokes on the raster surface against a brute-force reference: the brush
// stamped at every pixel of each segment's centre line, every pixel it covers
// marked, and each marked pixel changed once by the raster operation.
#include "platform/raster/RasterSurface.h"
#include "tests/BlockGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr Color kInk = Rgb(200, 30, 90);
const Rect kWhole{0, 0, kWidth, kHeight};
// A clip that lies inside the canvas on all four sides, so strokes drawn under it are cut on every
// edge as well as by the canvas.
const Rect kInner{9, 7, 50, 41};

// One polyline and how to draw it. Tests that give only points and width get an xor stroke over
// the whole canvas from these defaults.
struct Stroke {
    std::vector<Point> points;
    int width = 2;
    RasterOp op = RasterOp::XorPen;
    Rect clip = kWhole;
};

// Spells out every input of a stroke in a failure message, so a failing random stroke can be
// copied back into a fixed case.
std::string Describe(const Stroke& stroke) {
    std::ostringstream out;
    out << "width " << stroke.width << ", op " << static_cast<int>(stroke.op) << ", clip " << stroke.clip.left << ","
        << stroke.clip.top << "-" << stroke.clip.right << "," << stroke.clip.bottom << ", points";
    for (const Point p : stroke.points) {
        out << " (" << p.x << "," << p.y << ")";
    }
    return out.str();
}

// Red grows with x and green with y, so every pixel of the 64 x 48 canvas is distinct. A write in
// the wrong place therefore shows, and xor and not-xor results depend on the pixel they replace.
std::vector<std::uint32_t> Background() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.push_back(ToPixel(Rgb(x * 4, y * 5, (x * y) & 0xFF)));
        }
    }
    return pixels;
}

// The reference raster op for one pixel. Xor and not-xor change only the low 24 bits and set the
// top byte, and each undoes itself. For not-xor, ~(pen ^ ~(pen ^ old)) is old again. The
// second-pass check in ExpectLikeReference relies on this.
std::uint32_t Apply(RasterOp op, std::uint32_t old) {
    const std::uint32_t pen = ToPixel(kInk);
    switch (op) {
    case RasterOp::XorPen:
        return 0xFF000000U | ((pen ^ old) & 0x00FFFFFFU);
    case RasterOp::NotXorPen:
        return 0xFF000000U | (~(pen ^ old) & 0x00FFFFFFU);
    case RasterOp::CopyPen:
        // Copy, and any op value not listed, falls through to the plain pen pixel.
        break;
    }
    return pen;
}

// Brute-force stroke: stamp a width x width square at every centre-line pixel of each segment,
// collect the covered pixels in a mask, then apply the op once per masked pixel. Overlaps at
// joints, retraced segments and crossings therefore count once.
std::vector<std::uint32_t> Reference(std::vector<std::uint32_t> pixels, const Stroke& stroke) {
    std::vector<bool> marked(pixels.size());
    // Places the square's top-left corner relative to the centre pixel. Width 1 gives offsets 0;
    // width 2 gives -1 and 0; width 3 gives -1 to 1. An even brush reaches one pixel further up
    // and left than down and right.
    const int low = -(stroke.width / 2);
    // Starts at the second point, so a stroke of one point stamps nothing.
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
        const Point a = stroke.points[i - 1];
        const Point b = stroke.points[i];
        const long long dx = b.x - a.x;
        const long long dy = b.y - a.y;
        // The segment's length in pixels along its major axis. A zero-length segment has 0 steps
        // and stamps its one point once.
        const long long steps = std::max(std::llabs(dx), std::llabs(dy));
        for (long long k = 0; k <= steps; ++k) {
            auto along = [&](long long d) { // k * d / steps rounded half up, for either sign of d
                // The long long arithmetic keeps 2 * k * |d| in range for the far-off cases, where
                // k and |d| reach about 200000. With d = 3, steps = 10 and k = 5: (30 + 10) / 20 =
                // 2, so 1.5 rounds to 2. d = -3 gives -2, so the minor axis is rounded
                // symmetrically and the steps == 0 guard avoids dividing by zero.
                const long long offset = steps == 0 ? 0 : (2 * k * std::llabs(d) + steps) / (2 * steps);
                return d < 0 ? -offset : offset;
            };
            // The major axis moves one pixel per k. On an exact diagonal x counts as major, and
            // both axes then move by k anyway.
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const long long cx = xMajor ? a.x + (dx < 0 ? -k : k) : a.x + along(dx);
            const long long cy = xMajor ? a.y + along(dy) : a.y + (dy < 0 ? -k : k);
            for (int oy = low; oy < low + stroke.width; ++oy) {
                for (int ox = low; ox < low + stroke.width; ++ox) {
                    const long long x = cx + ox;
                    const long long y = cy + oy;
                    // Only pixels inside the stroke's clip are marked. Every clip used here lies
                    // within the canvas, so the index stays in range even for points far outside
                    // it.
                    if (x >= stroke.clip.left && x < stroke.clip.right && y >= stroke.clip.top &&
                        y < stroke.clip.bottom) {
                        marked[static_cast<std::size_t>(y * kWidth + x)] = true;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (marked[i]) {
            pixels[i] = Apply(stroke.op, pixels[i]);
        }
    }
    return pixels;
}

class RasterStrokeTest : public ::testing::Test {
public:
    void SetUp() override { canvas.Resize(kWidth, kHeight); }

    // Writes as many pixels as it is given. Callers pass a full Background(), which has exactly
    // the canvas's kWidth * kHeight pixels.
    void Load(const std::vector<std::uint32_t>& pixels) { std::copy(pixels.begin(), pixels.end(), canvas.Pixels()); }
    std::vector<std::uint32_t> Pixels() const {
        return {canvas.Pixels(), canvas.Pixels() + static_cast<std::ptrdiff_t>(kWidth) * kHeight};
    }

    // Reads points[0] without a check, so a stroke needs at least one point. Every stroke in these
    // tests has one. The stroke is left open for whatever the caller does next.
    static void Trace(DrawingSurface& surface, const Stroke& stroke) {
        surface.MoveToEx(stroke.points[0].x, stroke.points[0].y);
        for (std::size_t i = 1; i < stroke.points.size(); ++i) {
            surface.LineTo(stroke.points[i].x, stroke.points[i].y);
        }
    }

    // One stroke on a fresh surface, ended by the surface's destruction.
    void Draw(const Stroke& stroke) {
        const RasterPen pen{stroke.width, kInk};
        RasterSurface surface(canvas, glyphs, stroke.clip);
        surface.SelectObject(ToPen(&pen));
        surface.SetROP2(stroke.op);
        Trace(surface, stroke);
    }

    // The stroke changes exactly the reference's pixels, and a second pass
    // of xor or not-xor restores the background.
    void ExpectLikeReference(const Stroke& stroke, const std::string& name) {
        // The reference is computed from the same background that is loaded, so both sides start
        // from identical pixels.
        const std::vector<std::uint32_t> background = Background();
        const std::vector<std::uint32_t> expected = Reference(background, stroke);
        Load(background);
        Draw(stroke);
        const std::vector<std::uint32_t> drawn = Pixels();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Stops at the first mismatch rather than flooding the log. It reports whether the
            // reference changed that pixel, which separates a missing stamp from a stray one.
            if (drawn[i] != expected[i]) {
                ADD_FAILURE() << name << ": first wrong pixel " << i % kWidth << "," << i / kWidth << " ("
                              << (expected[i] == background[i] ? "should be untouched" : "should change") << ") in "
                              << Describe(stroke);
                return;
            }
        }
        // A copy stroke cannot be undone by drawing it again, so only xor and not-xor get the
        // second pass. It starts from the drawn pixels and must give back the background exactly.
        if (stroke.op != RasterOp::CopyPen) {
            Draw(stroke);
            EXPECT_TRUE(Pixels() == background) << name << ": the second pass left a trace, " << Describe(stroke);
        }
    }

    test::BlockGlyphs glyphs;
    RasterCanvas canvas;
};

// Each of the 23 shapes runs with 4 widths, 3 ops and 2 clips, giving 552 comparisons.
TEST_F(RasterStrokeTest, ShapesThatTestTheUnionMatchTheReference) {
    struct Case {
        const char* name;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"a single horizontal", {{5, 20}, {58, 20}}},
        {"a single pixel", {{30, 30}, {30, 30}}},
        {"a pulse", {{10, 40}, {10, 10}, {20, 10}, {20, 40}, {30, 40}}},
        {"a collapsed pulse", {{10, 40}, {10, 10}, {10, 10}, {10, 40}, {30, 40}}},
        {"a pulse one pixel wide", {{10, 40}, {10, 10}, {11, 10}, {11, 40}, {30, 40}}},
        {"pulses a pixel apart", {{10, 40}, {10, 10}, {11, 10}, {11, 40}, {12, 40}, {12, 10}, {13, 10}, {13, 40}}},
        {"uprights of staggered heights side by side",
         {{10, 40}, {10, 10}, {11, 10}, {11, 30}, {12, 30}, {12, 20}, {13, 20}, {13, 45}, {14, 45}, {14, 5}}},
        {"up and down one column", {{25, 40}, {25, 5}, {25, 40}}},
        {"back and forth along a row", {{5, 20}, {50, 20}, {12, 20}, {40, 21}}},
        {"a trace drawn right to left", {{60, 30}, {50, 10}, {40, 35}, {30, 12}, {20, 12}, {10, 40}}},
        {"a steep rise into a shallow fall", {{10, 45}, {15, 5}, {40, 9}, {41, 20}, {43, 24}, {45, 27}}},
        {"short decaying steps", {{10, 5}, {11, 14}, {13, 20}, {15, 24}, {17, 27}, {19, 29}, {21, 30}, {23, 31}}},
        {"a steep fall through many joints",
         {{10, 2}, {12, 8}, {14, 13}, {16, 19}, {17, 24}, {19, 30}, {20, 36}, {22, 44}}},
        {"a steep rise through many joints",
         {{10, 45}, {11, 38}, {13, 31}, {14, 25}, {16, 18}, {17, 12}, {19, 6}, {20, 2}}},
        {"a steep zigzag down one column", {{20, 2}, {22, 8}, {20, 14}, {22, 20}, {20, 26}, {22, 32}, {20, 38}}},
        {"short steep zigzags", {{20, 2}, {21, 5}, {20, 8}, {21, 11}, {20, 14}, {18, 17}, {19, 20}}},
        {"a steep fall turning into a rise", {{10, 5}, {12, 15}, {14, 25}, {16, 15}, {18, 5}, {19, 8}}},
        {"diagonals crossing", {{5, 5}, {45, 45}, {45, 5}, {5, 45}}},
        {"a star about one point", {{30, 24}, {50, 30}, {30, 24}, {10, 40}, {30, 24}, {33, 0}, {30, 24}}},
        {"zero-length segments between", {{5, 5}, {5, 5}, {20, 9}, {20, 9}, {20, 9}, {35, 30}}},
        {"wholly outside", {{-30, -10}, {-5, -20}, {-3, 90}}},
        {"across the corners", {{-20, -15}, {80, 60}, {-10, 70}}},
        {"far off the canvas", {{-100000, 24}, {100000, 25}, {30, -100000}}},
    };
    for (const Case& c : cases) {
        // Width 5 adds an odd brush wider than any step of the shortest segments.
        for (const int width : {1, 2, 3, 5}) {
            for (const RasterOp op : {RasterOp::CopyPen, RasterOp::XorPen, RasterOp::NotXorPen}) {
                for (const Rect clip : {kWhole, kInner}) {
                    ExpectLikeReference({c.points, width, op, clip}, c.name);
                }
            }
        }
    }
}

// Seeded, so a failure repeats. Traces run left to right, as the display's
// do; walks wander and turn back; scatters jump across and beyond the canvas;
// falls and rises are chains of short steep steps, as the quasi-peak curve's;
// combs are pulse trains squeezed into a few columns, uprights over uprights.
TEST_F(RasterStrokeTest, RandomStrokesMatchTheReference) {
    // A fixed seed makes the sequence, and so any failing stroke, the same on every run.
    std::mt19937 random(20261211);
    // Inclusive on both ends. For example, between(-7, 7) takes random() % 15 and shifts it down
    // by 7.
    auto between = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    // x never goes back, and one time in four (between(0, 3) == 0) y stays put, giving flat runs
    // between moves.
    auto trace = [&](Point p) { return Point{p.x + between(0, 6), between(0, 3) == 0 ? p.y : p.y + between(-12, 12)}; };
    auto walk = [&](Point p) { return Point{p.x + between(-7, 7), p.y + between(-7, 7)}; };
    // Ignores the previous point, so segments can cross the whole canvas and start or end up to 20
    // pixels beyond it.
    auto scatter = [&](Point) { return Point{between(-20, kWidth + 20), between(-20, kHeight + 20)}; };
    struct Shape {
        const char* name;
        std::function<Point(Point)> next;
    };
    // Each step moves 2 to 7 rows down with a small sideways drift, so every segment is steep or
    // upright.
    auto fall = [&](Point p) { return Point{p.x + between(-2, 3), p.y + between(2, 7)}; };
    auto rise = [&](Point p) { return Point{p.x + between(-2, 3), p.y - between(2, 7)}; };
    // Half the time it takes a short step right on the same row, otherwise it jumps to any row in
    // the same column. That builds uprights a few columns apart.
    auto comb = [&](Point p) {
        return between(0, 1) == 0 ? Point{p.x + between(0, 2), p.y} : Point{p.x, between(-2, kHeight + 2)};
    };
    const Shape shapes[] = {{"trace", trace}, {"walk", walk}, {"scatter", scatter},
                            {"fall", fall},   {"rise", rise}, {"comb", comb}};
    for (const Shape& shape : shapes) {
        // 400 strokes for each of the 6 shapes.
        for (int i = 0; i < 400; ++i) {
            Stroke stroke;
            stroke.width = between(1, 3);
            stroke.op = std::array{RasterOp::CopyPen, RasterOp::XorPen, RasterOp::NotXorPen}[between(0, 2)];
            stroke.clip = between(0, 1) == 0 ? kWhole : kInner;
            // Starts in the left half, with a margin off the canvas, so traces that only move
            // right stay on the canvas for a while.
            stroke.points.push_back({between(-5, kWidth / 2), between(-5, kHeight + 5)});
            // With the start point, each stroke has 2 to 13 points.
            const int count = between(1, 12);
            for (int j = 0; j < count; ++j) {
                stroke.points.push_back(shape.next(stroke.points.back()));
            }
            ExpectLikeReference(stroke, shape.name);
        }
    }
}

// Where a steep segment continues a steep one, the rows they share lie at the
// joint: below it in a fall, above it in a rise, and a pen of even width
// reaches one row further on one side than on the other. Each case takes the
// joint in one direction after segments going the other way, so rows taken
// from the wrong side, or from an earlier segment's direction, leave pixels
// toggled twice or not at all.
TEST_F(RasterStrokeTest, SteepChainsChangeTheirJointRowsOnce) {
    struct Case {
        const char* name;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"a fall continuing a fall", {{20, 2}, {22, 12}, {24, 22}, {25, 32}, {27, 44}}},
        {"a rise continuing a rise", {{20, 44}, {22, 34}, {24, 24}, {25, 14}, {27, 2}}},
        {"a fall leaning left", {{30, 2}, {28, 12}, {27, 22}, {24, 32}, {23, 44}}},
        {"a rise leaning left", {{30, 44}, {28, 34}, {27, 24}, {24, 14}, {23, 2}}},
        {"a rise, then a fall continuing a fall", {{10, 45}, {13, 5}, {17, 20}, {21, 44}}},
        {"a fall, then a rise continuing a rise", {{10, 2}, {13, 42}, {17, 27}, {21, 3}}},
        {"steps shorter than the pen", {{20, 10}, {21, 12}, {22, 14}, {23, 16}, {24, 18}}},
        {"an upright between two falls", {{20, 2}, {22, 12}, {22, 22}, {24, 32}}},
    };
    for (const Case& c : cases) {
        // Widths 4 and 6 add even pens, whose extra row falls on one side of the joint only.
        for (const int width : {1, 2, 3, 4, 5, 6}) {
            for (const RasterOp op : {RasterOp::CopyPen, RasterOp::XorPen, RasterOp::NotXorPen}) {
                for (const Rect clip : {kWhole, kInner}) {
                    ExpectLikeReference({c.points, width, op, clip}, c.name);
                }
            }
        }
    }
}

// The joint is in both strokes, so xor toggles it twice, however well the
// second stroke's first segment would continue the first's last.
TEST_F(RasterStrokeTest, AStrokeThatStartsWhereASteepOneEndedIsAStrokeOfItsOwn) {
    for (const int width : {1, 2, 3}) {
        // Op and clip come from Stroke's defaults, xor over the whole canvas, matching the surface
        // set up below.
        const Stroke first{{{10, 2}, {12, 8}, {14, 14}}, width};
        const Stroke second{{{14, 14}, {16, 20}, {18, 26}}, width};
        const std::vector<std::uint32_t> background = Background();
        Load(background);
        {
            const RasterPen pen{width, kInk};
            RasterSurface surface(canvas, glyphs);
            surface.SelectObject(ToPen(&pen));
            surface.SetROP2(RasterOp::XorPen);
            Trace(surface, first);
            // Begins with a move to (14, 14), which closes the first stroke even though it starts
            // from the same point.
            Trace(surface, second);
        }
        // The reference of the second stroke applied over the first's. The joint pixels are
        // toggled twice, back to the background.
        EXPECT_TRUE(Pixels() == Reference(Reference(background, first), second)) << "width " << width;
    }
}

// A stroke toggles each pixel once, so drawing back over the last segment
// within one stroke leaves it inked, and across two strokes erases it.
TEST_F(RasterStrokeTest, StrokesEndAtMovesSelectionsRasterOpsAndText) {
    const RasterPen pen{2, kInk};
    struct Case {
        const char* name;
        // Receives the pen so a case can select the very same pen again.
        void (*between)(DrawingSurface&, const RasterPen&);
        bool endsTheStroke;
    };
    const Case cases[] = {
        {"nothing", [](DrawingSurface&, const RasterPen&) {}, false},
        {"asking the position", [](DrawingSurface& s, const RasterPen&) { s.GetCurrentPositionEx(); }, false},
        {"text colour and alignment",
         [](DrawingSurface& s, const RasterPen&) {
             s.SetTextColor(kRed);
             s.SetTextAlign(TextAlign::Right);
             s.GetTextMetricsA();
         },
         false},
        {"a move to the same point", [](DrawingSurface& s, const RasterPen&) { s.MoveToEx(40, 20); }, true},
        {"the same pen again", [](DrawingSurface& s, const RasterPen& p) { s.SelectObject(ToPen(&p)); }, true},
        {"a font", [](DrawingSurface& s, const RasterPen&) { s.SelectObject(Font{16}); }, true},
        {"the system font", [](DrawingSurface& s, const RasterPen&) { s.SelectObject(StockObject::SystemFont); }, true},
        {"the same raster op again", [](DrawingSurface& s, const RasterPen&) { s.SetROP2(RasterOp::XorPen); }, true},
        {"text elsewhere", [](DrawingSurface& s, const RasterPen&) { s.TextOutA(0, 30, "x", 1); }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly resized canvas, which the checks against white below
        // take to be blank.
        canvas.Resize(kWidth, kHeight);
        {
            RasterSurface surface(canvas, glyphs);
            surface.SelectObject(ToPen(&pen));
            surface.SetROP2(RasterOp::XorPen);
            surface.MoveToEx(10, 20);
            surface.LineTo(40, 20);
            c.between(surface, pen);
            // Whatever happens in between, even a move to the same point, the current position
            // stays at the end of the first segment.
            EXPECT_EQ(surface.GetCurrentPositionEx(), (Point{40, 20})) << c.name;
            // Draws back over 25 to 40 of row 20, along the first segment.
            surface.LineTo(25, 20);
        }
        // Pixel 30 lies in the overlap. Within one xor stroke it is toggled once and stays inked;
        // across two strokes it is toggled twice and returns to white.
        const bool inked = canvas.PixelAt(30, 20) != ToPixel(kWhite);
        EXPECT_EQ(inked, !c.endsTheStroke) << c.name;
        // Pixel 15 lies only in the first segment, so it is inked whichever way the case goes.
        EXPECT_NE(canvas.PixelAt(15, 20), ToPixel(kWhite)) << c.name << ": the first segment alone";
    }
}

// The painter keeps pointers into the canvas for the clip and for the upright
// runs that wait, so a canvas resized under a stroke is a fault of the
// caller's, stopped before a pixel is touched.
TEST_F(RasterStrokeTest, ACanvasResizedDuringAStrokeIsCaught) {
#if defined(NDEBUG) || !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "asserts are compiled out of release builds, and some platforms have no death tests";
#else
    struct Case {
        const char* name;
        void (*draw)(RasterCanvas&, GlyphSource&);
    };
    const Case cases[] = {
        {"a segment after the resize",
         [](RasterCanvas& c, GlyphSource& g) {
             RasterSurface surface(c, g);
             surface.LineTo(10, 10);
             // Resizes between two segments of one open stroke; the next LineTo must stop on the
             // assert.
             c.Resize(kWidth / 2, kHeight / 2);
             surface.LineTo(20, 10);
         }},
        {"an upright run waiting until the surface ends",
         [](RasterCanvas& c, GlyphSource& g) {
             RasterSurface surface(c, g);
             surface.SetROP2(RasterOp::XorPen);
             // A full-height xor upright, whose run waits. A move does not put an xor stroke's
             // uprights on the canvas.
             surface.MoveToEx(10, 0);
             surface.LineTo(10, kHeight - 1);
             surface.MoveToEx(0, 0);
             // The resize comes while the run still waits. The surface's destruction at the end of
             // the lambda is then what must hit the assert.
             c.Resize(kWidth / 2, kHeight / 2);
         }},
    };
    for (const Case& c : cases) {
        // Each case runs in a child process, which must die with a message matching this text.
        EXPECT_DEATH(c.draw(canvas, glyphs), "the canvas keeps its size during a stroke") << c.name;
    }
#endif
}

} // namespace
} // namespace qv
