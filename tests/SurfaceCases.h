// What every drawing surface owes the painters, whichever engine is behind
// it: a painter drawn twice leaves the pixels as they were, the peak trace
// turns the envelope red, a run of LineTo is one stroke and a move starts
// another, lines still held are drawn when the surface ends, and the 2-pixel
// pen covers two rows or columns. One typed suite over a target: the raster
// surface's tests instantiate it over a raster canvas, the GDI tests over a
// DIB section under Wine.
//
// A target is made white at a size, makes surfaces over its pixels, reads
// them as 0x00RRGGBB, and holds the display's pens and label font:
//
//     struct Target {
//         Target(int width, int height);
//         std::unique_ptr<DrawingSurface> NewSurface();
//         std::vector<std::uint32_t> Snapshot() const; // row by row
//         std::uint32_t PixelAt(int x, int y) const;
//         Pen envelope, peak, quasiPeak, average, metered;
//         Font label;
//     };
#pragma once

#include "model/DetectorState.h"
#include "platform/DrawingSurface.h"
#include "traces/Painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qv::test {

inline constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
inline constexpr std::uint32_t kBlackPixel = 0x000000;
inline constexpr std::uint32_t kRedPixel = 0xFF0000;

// A fresh state for a client of this size, at the width's default pulse.
inline void ResetStateForClient(int width, int height) {
    detectorState = DetectorState{};
    detectorState.clientWidth = width;
    detectorState.clientHeight = height;
    ResetPulseParameters();
}

template <typename Target> class SurfaceTest : public ::testing::Test {
public:
    void SetUp() override { Prepare(1000, 600); }

    void Prepare(int width, int height) {
        ResetStateForClient(width, height);
        target.reset();
        target.emplace(width, height);
        width_ = width;
        height_ = height;
    }

    int Count(std::uint32_t pixel) const {
        const std::vector<std::uint32_t> pixels = target->Snapshot();
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), pixel));
    }

    void Envelope(DrawingSurface& surface) { DrawEnvelope(surface, width_, height_, target->envelope); }
    void Peak(DrawingSurface& surface) { DrawPeakTrace(surface, width_, height_, target->peak, target->label); }
    void QuasiPeak(DrawingSurface& surface) {
        DrawQuasiPeakTrace(surface, width_, height_, target->quasiPeak, target->metered, target->label, 30);
    }
    void Average(DrawingSurface& surface) {
        DrawAverageTrace(surface, width_, height_, target->average, target->label);
    }

    // One painter on a surface of its own, as the program paints.
    void Paint(void (SurfaceTest::*painter)(DrawingSurface&)) {
        const std::unique_ptr<DrawingSurface> surface = target->NewSurface();
        (this->*painter)(*surface);
    }

    std::optional<Target> target;

private:
    int width_ = 0;
    int height_ = 0;
};

TYPED_TEST_SUITE_P(SurfaceTest);

TYPED_TEST_P(SurfaceTest, EveryPainterCalledTwiceLeavesThePixelsAsTheyWere) {
    using Fixture = SurfaceTest<TypeParam>;
    struct Case {
        const char* name;
        void (Fixture::*painter)(DrawingSurface&);
    };
    const Case cases[] = {{"envelope", &Fixture::Envelope},
                          {"peak", &Fixture::Peak},
                          {"quasi-peak", &Fixture::QuasiPeak},
                          {"average", &Fixture::Average}};
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{1000, 600}, Size{992, 673}}) {
        for (const Case& c : cases) {
            this->Prepare(size.width, size.height);
            this->Paint(&Fixture::Envelope); // a black background the traces cross
            const auto before = this->target->Snapshot();
            this->Paint(c.painter);
            EXPECT_NE(this->target->Snapshot(), before) << c.name << " drew nothing at " << size.width;
            this->Paint(c.painter);
            EXPECT_EQ(this->target->Snapshot(), before) << c.name << ", on two surfaces, at " << size.width;
            {
                const std::unique_ptr<DrawingSurface> surface = this->target->NewSurface();
                (this->*c.painter)(*surface);
                (this->*c.painter)(*surface);
            }
            EXPECT_EQ(this->target->Snapshot(), before) << c.name << ", on one surface, at " << size.width;
        }
    }
}

TYPED_TEST_P(SurfaceTest, PeakOverEnvelopeTurnsEveryBlackPixelRed) {
    using Fixture = SurfaceTest<TypeParam>;
    this->Prepare(992, 673);
    this->Paint(&Fixture::Envelope);
    const int black = this->Count(kBlackPixel);
    ASSERT_GT(black, 1000);
    this->Paint(&Fixture::Peak);
    EXPECT_EQ(this->Count(kBlackPixel), 0);
    EXPECT_GE(this->Count(kRedPixel), black) << "the envelope's pixels, and the label";
    this->Paint(&Fixture::Peak);
    EXPECT_EQ(this->Count(kBlackPixel), black);
    EXPECT_EQ(this->Count(kRedPixel), 0);
}

// A collapsed pulse goes up and down one column in one stroke, which is
// filled once; drawn as separate lines it would cancel itself out. Two
// strokes over the same line, split by a move, do cancel.
TYPED_TEST_P(SurfaceTest, ARunOfLineToIsOneStrokeAndAMoveStartsAnother) {
    using Fixture = SurfaceTest<TypeParam>;
    detectorState.pulseWidth = 0.5;
    this->Paint(&Fixture::Envelope);
    EXPECT_EQ(this->target->PixelAt(250, 300), kBlackPixel) << "the collapsed pulse";
    EXPECT_EQ(this->target->PixelAt(260, 450), kBlackPixel) << "a corner of the baseline";

    this->Prepare(200, 200);
    {
        const std::unique_ptr<DrawingSurface> surface = this->target->NewSurface();
        surface->SelectObject(this->target->peak);
        surface->SetROP2(RasterOp::XorPen);
        surface->MoveToEx(10, 10);
        surface->LineTo(90, 40);
        surface->MoveToEx(10, 10);
        surface->LineTo(90, 40);
    }
    EXPECT_EQ(this->Count(kWhitePixel), 200 * 200) << "two strokes over the same line cancel";
}

TYPED_TEST_P(SurfaceTest, LinesStillHeldAreDrawnWhenTheSurfaceEnds) {
    {
        const std::unique_ptr<DrawingSurface> surface = this->target->NewSurface();
        surface->SelectObject(this->target->envelope);
        surface->MoveToEx(100, 100);
        surface->LineTo(200, 100);
        surface->MoveToEx(300, 20);
        surface->LineTo(300, 380);
    }
    EXPECT_EQ(this->target->PixelAt(150, 100), kBlackPixel) << "a level line";
    EXPECT_EQ(this->target->PixelAt(300, 200), kBlackPixel) << "an upright line";
}

// The display's pens are 2 pixels wide: a level line covers its row and the
// one above, an upright line its column and the one to the left.
TYPED_TEST_P(SurfaceTest, TwoPixelPenCoversExactlyTwoRowsOrColumns) {
    {
        const std::unique_ptr<DrawingSurface> surface = this->target->NewSurface();
        surface->SelectObject(this->target->envelope);
        surface->SetROP2(RasterOp::NotXorPen);
        surface->MoveToEx(100, 100);
        surface->LineTo(200, 100);
        surface->MoveToEx(300, 100);
        surface->LineTo(300, 200);
        EXPECT_EQ(surface->GetCurrentPositionEx(), (Point{300, 200}));
    }
    for (int y = 95; y < 105; ++y) {
        const bool inked = y == 99 || y == 100;
        EXPECT_EQ(this->target->PixelAt(150, y) == kBlackPixel, inked) << "row " << y;
    }
    for (int x = 295; x < 305; ++x) {
        const bool inked = x == 299 || x == 300;
        EXPECT_EQ(this->target->PixelAt(x, 150) == kBlackPixel, inked) << "column " << x;
    }
}

REGISTER_TYPED_TEST_SUITE_P(SurfaceTest, EveryPainterCalledTwiceLeavesThePixelsAsTheyWere,
                            PeakOverEnvelopeTurnsEveryBlackPixelRed, ARunOfLineToIsOneStrokeAndAMoveStartsAnother,
                            LinesStillHeldAreDrawnWhenTheSurfaceEnds, TwoPixelPenCoversExactlyTwoRowsOrColumns);

} // namespace qv::test
