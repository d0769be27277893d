// Placing a segment and making its rows; see SegmentRows.h.
#include "platform/raster/SegmentRows.h"

#include "platform/raster/CentreLine.h"
#include "platform/raster/RasterAssert.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// End points are held within 2^28 of the origin, so that the products of the
// centre line cannot overflow; no painter comes near that.
constexpr int kCoordinateLimit = 1 << 28;

Point Limited(Point p) {
    return {std::clamp(p.x, -kCoordinateLimit, kCoordinateLimit), std::clamp(p.y, -kCoordinateLimit, kCoordinateLimit)};
}

} // namespace

void SegmentRows::Begin(Brush brush) {
    brush_ = brush;
    last_ = {};
    table_.Clear();
}

Placed SegmentRows::Place(Point from, Point to, Segment& segment) {
    const Last before = last_;
    last_.steep = false;
    if (brush_.Empty() || clip_.Empty()) {
        return Placed::Nothing;
    }
    from = Limited(from);
    to = Limited(to);
    // The brush's box around the whole centre line: with the end points held
    // and the brush's offsets within 2^30 of its centre it fits in an int.
    const int left = std::min(from.x, to.x) + brush_.low;
    const int top = std::min(from.y, to.y) + brush_.low;
    const int right = std::max(from.x, to.x) + brush_.high;
    const int bottom = std::max(from.y, to.y) + brush_.high;
    if (from.x == to.x || from.y == to.y) {
        return PlaceRectangle({left, top, right, bottom}, segment);
    }
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    if (!steep || left < clip_.left || right >= clip_.right || top < clip_.top || bottom >= clip_.bottom) {
        return PlaceGeneral(from, to, segment);
    }
    const bool down = to.y > from.y;
    last_ = {from, down, true, before.steep && before.to == from && before.down == down, to};
    segment.box = {left, top, right, bottom};
    segment.spans = table_.Take(bottom - top + 1);
    return Placed::Steep;
}

// The span held to the clip; one wholly outside it becomes an empty span at
// the clip's edge that ends just before it starts, which cuts take as nothing.
Span SegmentRows::Clipped(long long left, long long right) const {
    return {static_cast<int>(std::clamp<long long>(left, clip_.left, clip_.right)),
            static_cast<int>(std::clamp<long long>(right, clip_.left - 1LL, clip_.right - 1LL))};
}

Placed SegmentRows::PlaceRectangle(const Box& unclipped, Segment& segment) const {
    const int top = std::max(unclipped.top, clip_.top);
    const int bottom = std::min(unclipped.bottom, clip_.bottom - 1);
    const Span span = Clipped(unclipped.left, unclipped.right);
    if (top > bottom || span.Empty()) {
        return Placed::Nothing;
    }
    segment.box = {span.left, top, span.right, bottom};
    segment.span = span;
    return Placed::Rectangle;
}

// The general path, for any segment that is not axis-parallel. Only the
// pixels whose brush reaches the clip on the major axis are walked, so a
// far-off end point costs nothing.
Placed SegmentRows::PlaceGeneral(Point from, Point to, Segment& segment) {
    const CentreLine line(from, to);
    const long long low = brush_.low;
    const long long high = brush_.high;
    const long long clipFirst = line.xMajor ? clip_.left : clip_.top;
    const long long clipLast = (line.xMajor ? clip_.right : clip_.bottom) - 1;
    const long long first =
        std::max(line.majorSign > 0 ? clipFirst - high - line.major0 : line.major0 - (clipLast - low), 0LL);
    const long long last =
        std::min(line.majorSign > 0 ? clipLast - low - line.major0 : line.major0 - (clipFirst - high), line.steps);
    if (first > last) {
        return Placed::Nothing;
    }
    const std::size_t rows = line.Rows(first, last);
    if (centre_.size() < rows) {
        centre_.resize(rows);
    }
    Span* const centre = centre_.data();
    const long long lastRow = line.Walk(first, last, centre);
    QV_ASSERT(lastRow + 1 == static_cast<long long>(rows), "the walk crosses the rows its end pixels span");
    const long long yFirst = line.Row(first);
    const long long yLast = yFirst + line.RowStep() * lastRow;
    const int top = static_cast<int>(std::max<long long>(std::min(yFirst, yLast) + low, clip_.top));
    const int bottom = static_cast<int>(std::min<long long>(std::max(yFirst, yLast) + high, clip_.bottom - 1));
    // The centre's x is monotone, so the two ends bound the segment.
    const Span columns = Clipped(std::min(centre[0].left, centre[lastRow].left) + low,
                                 std::max(centre[0].right, centre[lastRow].right) + high);
    if (top > bottom || columns.Empty()) {
        return Placed::Nothing;
    }
    segment.box = {columns.left, top, columns.right, bottom};
    segment.spans = table_.Take(bottom - top + 1);
    BrushRows(table_.At(segment.spans), segment, yFirst, line.RowStep(), lastRow);
    return Placed::General;
}

// Row y is covered by the brush centred in rows y - high .. y - low, that is
// by centre_[index .. index + width - 1] for an index that follows y, held to
// the pixels walked. Along a segment the centre's x is monotone, so those
// pixels span from the first of them to the last, held to the clip as
// Clipped holds them.
void SegmentRows::BrushRows(Span* out, const Segment& segment, long long yFirst, int yStep, long long last) const {
    const Span* const centre = centre_.data();
    const long long low = brush_.low;
    const long long high = brush_.high;
    const long long width = brush_.Width();
    const Rect clip = clip_;
    const int top = segment.box.top;
    long long index = yStep > 0 ? top - high - yFirst : yFirst - (top - low);
    for (int y = top; y <= segment.box.bottom; ++y, index += yStep, ++out) {
        const Span start = centre[std::max(index, 0LL)];
        const Span end = centre[std::min(index + width - 1, last)];
        out->left =
            static_cast<int>(std::clamp(std::min(start.left, end.left) + low, 0LL + clip.left, 0LL + clip.right));
        out->right =
            static_cast<int>(std::clamp(std::max(start.right, end.right) + high, clip.left - 1LL, clip.right - 1LL));
    }
}

// The fast path. A steep centre line has one pixel a row, and row k of the
// walk is reached by the brush at the centres of walk rows k - (width - 1)
// .. k; as x is monotone, its span runs from the brush at the first of them
// to the brush at the last. The walk starts at from even when that is the
// lower end, as rounding depends on the end it starts at. Walked centres are
// kept in centreX_ behind width - 1 copies of the first, so the rows before
// the start need no clamps; the width - 1 rows after the last centre take
// that one as their last.
void SegmentRows::WalkSteep(const Segment& segment, const WalkPaint& paint) {
    QV_ASSERT(last_.steep, "only a steep segment inside the clip is walked here");
    const Point from = last_.from;
    const Point to = last_.to;
    const int steps = std::abs(to.y - from.y);
    const long long twiceDx = 2LL * std::abs(to.x - from.x);
    const long long denominator = 2LL * steps;
    const int xStep = to.x < from.x ? -1 : 1;
    const int down = to.y > from.y ? 1 : -1;
    const int low = brush_.low;
    const int high = brush_.high;
    const int width = brush_.Width();
    const int rows = steps + width;
    QV_ASSERT(rows == segment.box.bottom - segment.box.top + 1, "a steep segment's rows are its box's");
    if (centreX_.size() < static_cast<std::size_t>(rows)) {
        centreX_.resize(2 * static_cast<std::size_t>(rows));
    }
    int* const column = centreX_.data();
    std::fill_n(column, width - 1, from.x);
    const Ink ink = paint.ink; // a copy, which stores to pixels cannot be taken to change
    const std::ptrdiff_t step = paint.step;
    const int first = paint.first;
    // The walk steps to the next row after each one, and past the last row
    // of an upward walk that would be a pointer outside its buffer, which
    // C++ does not allow even unused. Addresses are stepped as integers, with
    // the wrap-around unsigned arithmetic defines, and made pointers only for
    // the rows that exist.
    const auto address = [](const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); };
    std::uintptr_t line = address(paint.line);
    std::uintptr_t out = address(table_.At(segment.spans) + (down > 0 ? 0 : rows - 1));
    const auto lineStep = static_cast<std::uintptr_t>(step * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)));
    const auto outStep = static_cast<std::uintptr_t>(down * static_cast<std::ptrdiff_t>(sizeof(Span)));
    int x = from.x;
    long long remainder = steps;
    for (int k = 0; k <= steps; ++k, out += outStep, line += lineStep) {
        column[width - 1 + k] = x;
        Span& span = *reinterpret_cast<Span*>(out);
        span = {std::min(column[k], x) + low, std::max(column[k], x) + high};
        if (k >= first) {
            ink.Paint(reinterpret_cast<std::uint32_t*>(line), span);
        }
        remainder += twiceDx;
        const bool carry = remainder >= denominator;
        remainder -= carry ? denominator : 0;
        x += carry ? xStep : 0;
    }
    for (int k = steps + 1; k < rows; ++k, out += outStep, line += lineStep) {
        Span& span = *reinterpret_cast<Span*>(out);
        span = {std::min(column[k], to.x) + low, std::max(column[k], to.x) + high};
        if (k >= first) {
            ink.Paint(reinterpret_cast<std::uint32_t*>(line), span);
        }
    }
}

} // namespace qv
