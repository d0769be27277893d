// Paints strokes on a canvas, segment by segment, changing each pixel a
// stroke covers exactly once by the raster operation: a stroke is the union
// of its segments' rows (SegmentRows), painted with its ink (Ink).
//
// A new segment can only meet the earlier segments whose boxes it meets; in
// the display's left-to-right strokes that is the one or two before it, near
// the joint. Rows that no such segment reaches are painted straight through,
// and only the rows they share are cut against the earlier spans. A steep
// segment that continues the steep one before it, the quasi-peak curve's
// usual case, meets only that one, at the joint, and paints its other rows
// as it walks them. Tall upright rectangles are put off: a copy stroke's
// until it ends, xor and not-xor strokes' until Flush, so the canvas holds
// them only then, and must keep its size until then.
//
// All of this is a faster way to the simple rule of tests/RasterStrokeTest.cpp,
// whose reference stamps the brush at every pixel of each segment's centre
// line, marks every pixel it covers and changes each marked pixel once; the
// tests hold every stroke here to that reference, pixel for pixel.
#pragma once

#include "platform/raster/Ink.h"
#include "platform/raster/RasterCanvas.h"
#include "platform/raster/SegmentRows.h"

#include <cstdint>
#include <vector>

namespace qv {

class StrokePainter {
public:
    StrokePainter(RasterCanvas& canvas, Rect clip);
    StrokePainter(const StrokePainter&) = delete;
    StrokePainter& operator=(const StrokePainter&) = delete;
    ~StrokePainter() { Flush(); }

    void Begin(int width, Color color, RasterOp op);
    void Extend(Point from, Point to);
    // The box of every pixel the stroke has changed so far, clipped; empty if
    // none.
    Box Covered() const { return segments_.empty() ? Box{0, 0, -1, -1} : segments_.back().boxSoFar; }
    // Ends the stroke; a copy stroke's put-off uprights are painted now.
    void End();
    // Paints the uprights strokes have put off: the canvas is whole only after it.
    void Flush();

private:
    struct Rows { // first .. last, none when first > last
        int first;
        int last;
    };
    struct Upright { // count pixels from pixels, in each of rows rows, put off
        std::uint32_t* pixels;
        int count;
        int rows;
        Ink ink;
    };

    std::uint32_t* Line(int y) { return canvas_.Pixels() + canvas_.Index(0, y); }
    bool Joined(const Segment& segment) const;
    void PaintJoined(const Segment& segment);
    WalkPaint PaintFrom(const Segment& segment, int first);
    WalkPaint SpansOnly(const Segment& segment);
    void PaintAgainstEarlier(const Segment& segment);
    Rows FindNeighbours(const Box& box);
    void PaintRows(const Segment& segment, int first, int last);
    void PaintUpright(const Segment& segment, int first, int last);
    void PaintCut(const Segment& segment, const Segment& earlier, Rows rows);
    void PaintCutBands(const Segment& segment, Rows shared);
    int BandEnd(int first, int last) const;
    void PaintCutBand(const Segment& segment, Rows band);
    void Append(const Segment& segment);

    RasterCanvas& canvas_;
    const Rect bounds_; // the canvas's, which the clip and the uprights' pixels come from
    Ink ink_;
    SegmentRows rows_;
    std::vector<Segment> segments_;
    std::vector<const Segment*> neighbours_; // the earlier segments a new one may overlap
    std::vector<Span> taken_;                // their spans in one row, sorted by left
    std::vector<Upright> uprights_;
};

} // namespace qv
