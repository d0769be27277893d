// The rows one segment of a stroke covers. Its pixels are those of a w x w
// square brush stamped at every pixel of the exact centre line between its
// end points, both included, clipped. A square swept along a straight line
// covers one contiguous span in each row, so a segment is a box and a span in
// each of its rows: the same span in all of them for an axis-parallel
// segment, else a span of its own in each row, kept in the stroke's table.
#pragma once

#include "platform/DrawingSurface.h"
#include "platform/raster/Ink.h"
#include "platform/raster/RasterCanvas.h"
#include "platform/raster/Span.h"
#include "platform/raster/SpanTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

struct Brush { // the offsets low .. high from the centre, on both axes
    int low = 0;
    int high = -1;
    static Brush OfWidth(int width) { return {-(width / 2), -(width / 2) + width - 1}; }
    bool Empty() const { return high < low; }
    int Width() const { return high - low + 1; }
};

struct Segment {
    Box box;        // the pixels it covers, clipped
    Box boxSoFar;   // box's union with those of the stroke's segments before it
    Span span{};    // the span in each row of an axis-parallel segment
    int spans = -1; // else where its top row's span is in the stroke's table
    // Not axis-parallel: its centre line was walked, and each row has a span.
    bool Walked() const { return spans >= 0; }
};

// How a placed segment's spans come about.
enum class Placed {
    Nothing,   // none of it is inside the clip
    Rectangle, // axis-parallel: one span for all its rows
    Steep,     // steep and inside the clip: its spans are made by WalkSteep
    General,   // any other, whose spans were made as it was placed
};

// The rows of a steep segment that are painted as the walk makes them: those
// from the first'th on in the order walked, the 0th starting at line and each
// next one step pixels further on.
struct WalkPaint {
    Ink ink;
    std::uint32_t* line;
    std::ptrdiff_t step;
    int first;
};

class SegmentRows {
public:
    explicit SegmentRows(Rect clip) : clip_(clip) {}

    // A new stroke drawn with the brush; the spans of the last one are let go.
    void Begin(Brush brush);
    // The segment's box and, unless it is axis-parallel, room for its spans.
    Placed Place(Point from, Point to, Segment& segment);
    // Whether the steep segment placed last continues the one placed before
    // it, steep as well and running the same way up or down, from its end.
    bool Continues() const { return last_.continues; }
    // Whether the steep segment placed last runs down the canvas.
    bool Down() const { return last_.down; }
    int BrushWidth() const { return brush_.Width(); }
    // Makes the spans of the steep segment placed last, painting some of them.
    void WalkSteep(const Segment& segment, const WalkPaint& paint);
    // The segment's span in row y, followed by those of the rows below it if
    // it is walked.
    const Span* From(const Segment& segment, int y) const {
        return segment.Walked() ? table_.At(segment.spans + (y - segment.box.top)) : &segment.span;
    }

private:
    // The segment placed last, if steep. The end points stand apart: side by
    // side, GCC gathered the clamps that hold them into vector registers and
    // back through the stack, which measured slower on the quasi-peak curve.
    struct Last {
        Point from;
        bool down = false;
        bool steep = false;
        bool continues = false;
        Point to;
    };

    Span Clipped(long long left, long long right) const;
    Placed PlaceRectangle(const Box& unclipped, Segment& segment) const;
    Placed PlaceGeneral(Point from, Point to, Segment& segment);
    void BrushRows(Span* out, const Segment& segment, long long yFirst, int yStep, long long last) const;

    const Rect clip_;
    Brush brush_;
    Last last_;
    SpanTable table_;
    std::vector<Span> centre_; // the centre line's pixels in each row, as walked; only ever grows
    std::vector<int> centreX_; // a steep centre line's x in each row, as walked; only ever grows
};

} // namespace qv
