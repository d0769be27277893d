// Paints strokes on a canvas, segment by segment, changing each pixel a
// stroke covers exactly once by the raster operation. A stroke's pixels are
// those of a w x w square brush (offsets -(w/2) .. w-1-(w/2)) stamped at
// every pixel of the exact centre line of each segment, both end points
// included, clipped.
//
// A square swept along a straight line covers one contiguous run in every
// row, so a segment meets each row once. A new segment can only meet the
// earlier segments whose boxes it meets; in the display's left-to-right
// strokes that is the one or two before it, near the joint. Rows that no such
// segment reaches are painted straight through, and only the rows they share
// are cut against the earlier runs. Tall upright runs are put off: a copy
// stroke's until it ends, xor and not-xor strokes' until Flush, so the canvas
// holds them only then, and must keep its size until then.
#pragma once

#include "platform/raster/RasterCanvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qv {

class StrokePainter {
public:
    StrokePainter(RasterCanvas& canvas, Rect clip) : canvas_(canvas), clip_(clip) {}
    StrokePainter(const StrokePainter&) = delete;
    StrokePainter& operator=(const StrokePainter&) = delete;
    ~StrokePainter() { Flush(); }

    void Begin(int width, Color color, RasterOp op);
    void Extend(Point from, Point to);
    // Ends the stroke; a copy stroke's put-off runs are painted now.
    void End();
    // Paints what strokes have put off: the canvas is whole only after it.
    void Flush();

private:
    struct Run { // a run of pixels in one row, empty when left > right
        int left;
        int right;
    };
    // Xor and not-xor both flip the bits of a mask, which leaves the opaque
    // alpha byte alone. Loops copy the ink first, so that their stores to
    // pixels cannot be taken to change it.
    struct Ink {
        bool copy = true;
        std::uint32_t pen = 0;
        std::uint32_t flip = 0;
        std::uint64_t flips = 0; // flip for two pixels
        // Runs are mostly a few pixels long, a curve's rows, so pairs of
        // pixels flip as one 64-bit word with no loop to set up; longer runs
        // and copies take a call, which keeps the short case small.
        void Apply(std::uint32_t* pixels, int count) const {
            if (copy || count > 3) {
                ApplyLong(pixels, count);
                return;
            }
            if (count >= 2) {
                FlipPair(pixels);
                pixels += 2;
                count -= 2;
            }
            if (count == 1) {
                *pixels ^= flip;
            }
        }
        [[gnu::noinline]] void ApplyLong(std::uint32_t* pixels, int count) const;
        // The run in the row at line, less the part of it already taken.
        void ApplyLess(std::uint32_t* line, Run run, Run taken) const {
            const int before = std::min(run.right, taken.left - 1) - run.left + 1;
            if (before > 0) {
                Apply(line + run.left, before);
            }
            const int after = std::max(run.left, taken.right + 1);
            if (after <= run.right) {
                Apply(line + after, run.right - after + 1);
            }
        }
        // The same run in each of rows rows. A 2-pixel pen's upright lines are
        // most of a trace.
        void ApplyColumn(std::uint32_t* pixels, int count, int rows, std::ptrdiff_t stride) const {
            if (copy || count != 2) {
                for (; rows > 0; --rows, pixels += stride) {
                    Apply(pixels, count);
                }
                return;
            }
            for (; rows > 0; --rows, pixels += stride) {
                FlipPair(pixels);
            }
        }
        void FlipPair(std::uint32_t* pixels) const {
            std::uint64_t pair;
            std::memcpy(&pair, pixels, sizeof pair);
            pair ^= flips;
            std::memcpy(pixels, &pair, sizeof pair);
        }
    };
    struct Box { // inclusive bounds, empty when left > right
        int left;
        int top;
        int right;
        int bottom;
        bool Meets(const Box& other) const {
            return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
        }
    };
    // The run a segment covers in each of its rows: the same run in all of
    // them for an axis-parallel segment, else segmentRows_[rows + y - box.top].
    struct Segment {
        Box box;
        Box reach; // the box of this segment and all before it in the stroke
        Run run;
        int rows = -1;
        bool joined = false; // continues the steep segment before it; painted its rows past the joint as walked
    };
    // The last segment, when it was steep and inside the clip: its end and
    // its vertical direction, 0 for none.
    struct SteepEnd {
        Point to;
        int down = 0;
    };

    struct Band { // rows top .. bottom
        int top;
        int bottom;
    };

    Run Clipped(long long left, long long right) const;
    Band FindMeeting(const Box& box);
    bool Rectangle(long long left, long long top, long long right, long long bottom, Segment& segment) const;
    bool Walked(Point from, Point to, Segment& segment);
    bool Steep(Point from, Point to, SteepEnd previous, Segment& segment);
    Run* TakeRows(Segment& segment, int rows);
    [[gnu::noinline]] void GrowRows(std::size_t keep);
    void BrushRows(Run* out, int top, int bottom, long long yFirst, int yStep, long long lastIndex) const;
    Run RunOf(const Segment& segment, int y) const;
    const Run* RunsFrom(const Segment& segment, int y) const;
    void PaintAgainstEarlier(const Segment& segment);
    void PaintJoint(const Segment& segment);
    void Append(Segment& segment);
    void PaintRows(const Segment& segment, int first, int last);
    void PaintLess(const Segment& segment, const Segment& earlier, int first, int last);
    void PaintCut(const Segment& segment, int y);

    RasterCanvas& canvas_;
    const Rect clip_;
    long long low_ = 0;  // the brush's first offset from the centre
    long long high_ = 0; // and its last
    Ink ink_;
    std::vector<Segment> segments_;
    SteepEnd steepEnd_;
    std::unique_ptr<Run[]> segmentRows_; // the first rowsUsed_ hold this stroke's; only ever grows
    std::size_t rowCapacity_ = 0;
    std::size_t rowsUsed_ = 0;
    std::vector<Run> centre_; // the centre line's pixels in each row, as walked; only ever grows
    std::vector<int> column_; // a steep centre line's x in each row, as walked; only ever grows
    struct Upright {          // a run repeated down rows rows, put off
        std::uint32_t* pixels;
        int count;
        int rows;
        Ink ink;
    };
    std::vector<Upright> uprights_;
    std::vector<const Segment*> meeting_; // the earlier segments a new one may overlap
    std::vector<Run> crossing_;           // their runs in one row, sorted
};

} // namespace qv
