// Strokes as the union of their segments' rows; see StrokePainter.h.
#include "platform/raster/StrokePainter.h"

#include "platform/raster/RasterAssert.h"

#include <algorithm>
#include <cstddef>

namespace qv {

namespace {

constexpr const char* kSameSize = "the canvas keeps its size during a stroke and while its uprights wait, "
                                  "as the clip and the uprights' pixels were taken from it";

// Rows painted across all waiting uprights at a time, and uprights wait only
// when they are at least two bands tall. Bands of 8 to 32 rows measured alike
// on a 4K canvas; 1 to 2 and 64 or more did worse.
constexpr int kBand = 16;

// A row meets one or two earlier spans at a joint: an insertion beats a sort.
void InsertByLeft(std::vector<Span>& spans, Span span) {
    spans.push_back(span);
    for (auto at = spans.end() - 1; at != spans.begin() && (at - 1)->left > at->left; --at) {
        std::iter_swap(at, at - 1);
    }
}

} // namespace

// A surface paints a screen's strokes with one painter: room for a trace's
// segments at the start spares the early doublings of its lists.
StrokePainter::StrokePainter(RasterCanvas& canvas, Rect clip) : canvas_(canvas), bounds_(canvas.Bounds()), rows_(clip) {
    QV_ASSERT(clip.Empty() || Intersect(clip, bounds_) == clip, "a stroke's clip lies on its canvas");
    segments_.reserve(64);
    uprights_.reserve(16);
}

void StrokePainter::Begin(int width, Color color, RasterOp op) {
    QV_ASSERT(canvas_.Bounds() == bounds_, kSameSize);
    ink_ = Ink(color, op);
    if (ink_.Copies()) {
        Flush();
    }
    rows_.Begin(Brush::OfWidth(width));
    segments_.clear();
}

// A copy stroke's pixels must be in place before anything is drawn over them;
// xor strokes commute, so theirs may wait.
void StrokePainter::End() {
    if (ink_.Copies()) {
        Flush();
    }
}

// Waiting uprights are painted a band of rows at a time across all of them,
// as a pass row by row would, rather than each from top to bottom in turn:
// on a 4K canvas that made the envelope's uprights a third cheaper. Strokes
// that erase and redraw the same uprights then meet them while still cached.
void StrokePainter::Flush() {
    if (uprights_.empty()) {
        return;
    }
    QV_ASSERT(canvas_.Bounds() == bounds_, kSameSize);
    const std::ptrdiff_t stride = canvas_.Width();
    for (int done = 0, more = 1; more != 0; done += kBand) {
        more = 0;
        for (const Upright& upright : uprights_) {
            const int rows = std::min(upright.rows - done, kBand);
            if (rows > 0) {
                upright.ink.PaintColumn(upright.pixels + done * stride, upright.count, rows, stride);
                more |= upright.rows > done + kBand ? 1 : 0;
            }
        }
    }
    uprights_.clear();
}

// An axis-parallel segment covers a rectangle, a steep one inside the clip is
// walked on the fast path, and any other on the general one.
void StrokePainter::Extend(Point from, Point to) {
    QV_ASSERT(canvas_.Bounds() == bounds_, kSameSize);
    Segment segment{};
    switch (rows_.Place(from, to, segment)) {
    case Placed::Nothing:
        return;
    case Placed::Steep:
        if (Joined(segment)) {
            PaintJoined(segment);
            break;
        }
        rows_.WalkSteep(segment, SpansOnly(segment));
        PaintAgainstEarlier(segment);
        break;
    case Placed::Rectangle:
    case Placed::General:
        PaintAgainstEarlier(segment);
        break;
    }
    Append(segment);
}

// A steep segment that continues the steep one before it meets that one only
// at the joint. When the segment before that one keeps away, so does every
// earlier one, and there is nothing to look for.
bool StrokePainter::Joined(const Segment& segment) const {
    return rows_.Continues() && (segments_.size() < 2 || !segments_[segments_.size() - 2].boxSoFar.Meets(segment.box));
}

// A joined segment's first row holds the brush at the joint alone, which the
// previous segment has painted there already; its next width - 1 rows hold
// the previous one's last rows too, and are cut against them. Which rows
// those are follows the segment's own direction, which a joined segment
// shares with the previous one. The rows past the joint are painted as they
// are walked.
void StrokePainter::PaintJoined(const Segment& segment) {
    const int width = rows_.BrushWidth();
    rows_.WalkSteep(segment, PaintFrom(segment, width));
    const Box& box = segment.box;
    const Rows joint =
        rows_.Down() ? Rows{box.top + 1, box.top + width - 1} : Rows{box.bottom - width + 1, box.bottom - 1};
    PaintCut(segment, segments_.back(), joint);
}

// The rows of the steep segment placed last from the first'th on in the order
// walked, which starts at its top row when it runs down, else at its bottom.
WalkPaint StrokePainter::PaintFrom(const Segment& segment, int first) {
    const bool down = rows_.Down();
    const std::ptrdiff_t stride = canvas_.Width();
    return {ink_, Line(down ? segment.box.top : segment.box.bottom), down ? stride : -stride, first};
}

// A walk that only makes the segment's spans, to be cut against the earlier
// segments' and painted afterwards: its painting would start past its last row.
WalkPaint StrokePainter::SpansOnly(const Segment& segment) {
    return PaintFrom(segment, segment.box.bottom - segment.box.top + 1);
}

// Rows that no earlier segment of the stroke reaches are painted whole.
void StrokePainter::PaintAgainstEarlier(const Segment& segment) {
    const Rows shared = FindNeighbours(segment.box);
    PaintRows(segment, segment.box.top, shared.first - 1);
    if (neighbours_.size() == 1) {
        PaintCut(segment, *neighbours_.front(), shared);
    } else {
        PaintCutBands(segment, shared);
    }
    PaintRows(segment, shared.last + 1, segment.box.bottom);
}

// Where the segment and every earlier one it meets are uprights, each keeps
// one span in all its rows, so the cut stays the same until one of them
// begins or ends: such a band is cut once and painted down all its rows. A
// pulse train squeezed into a narrow window is all uprights, every one
// meeting the others over most of their height. Walked spans change from row
// to row, and then each row is a band of its own.
void StrokePainter::PaintCutBands(const Segment& segment, Rows shared) {
    const bool uprights = !segment.Walked() && std::none_of(neighbours_.begin(), neighbours_.end(),
                                                            [](const Segment* earlier) { return earlier->Walked(); });
    for (int first = shared.first; first <= shared.last;) {
        const int last = uprights ? BandEnd(first, shared.last) : first;
        PaintCutBand(segment, {first, last});
        first = last + 1;
    }
}

// The last row, from first and at most last, before an earlier segment the
// segment meets begins or ends.
int StrokePainter::BandEnd(int first, int last) const {
    for (const Segment* earlier : neighbours_) {
        if (earlier->box.top > first) {
            last = std::min(last, earlier->box.top - 1);
        } else if (earlier->box.bottom >= first) {
            last = std::min(last, earlier->box.bottom);
        }
    }
    return last;
}

// The earlier segments whose boxes meet the box, into neighbours_, and the
// rows they share with it; none, below the box, if there are none. Scanning
// back stops at the first segment whose box so far misses the box.
StrokePainter::Rows StrokePainter::FindNeighbours(const Box& box) {
    neighbours_.clear();
    Rows shared{box.bottom + 1, box.bottom};
    for (auto earlier = segments_.rbegin(); earlier != segments_.rend() && earlier->boxSoFar.Meets(box); ++earlier) {
        if (earlier->box.Meets(box)) {
            const Rows rows{std::max(earlier->box.top, box.top), std::min(earlier->box.bottom, box.bottom)};
            shared =
                neighbours_.empty() ? rows : Rows{std::min(shared.first, rows.first), std::max(shared.last, rows.last)};
            neighbours_.push_back(&*earlier);
        }
    }
    return shared;
}

// Loops paint with a copy of the ink, so that their stores to pixels cannot be
// taken to change it.
void StrokePainter::PaintRows(const Segment& segment, int first, int last) {
    if (!segment.Walked()) {
        PaintUpright(segment, first, last);
        return;
    }
    const Ink ink = ink_;
    const std::ptrdiff_t stride = canvas_.Width();
    std::uint32_t* line = Line(first);
    const Span* span = rows_.From(segment, first);
    for (int y = first; y <= last; ++y, ++span, line += stride) {
        ink.Paint(line, *span);
    }
}

// An axis-parallel segment's rows; tall ones wait, see Flush.
void StrokePainter::PaintUpright(const Segment& segment, int first, int last) {
    if (first > last) {
        return;
    }
    const Ink ink = ink_;
    std::uint32_t* const pixels = Line(first) + segment.span.left;
    const int rows = last - first + 1;
    if (rows >= 2 * kBand) {
        uprights_.push_back({pixels, segment.span.Count(), rows, ink});
        return;
    }
    ink.PaintColumn(pixels, segment.span.Count(), rows, canvas_.Width());
}

// The segment's spans in the rows, which the one earlier segment it meets
// also covers, less that segment's spans.
void StrokePainter::PaintCut(const Segment& segment, const Segment& earlier, Rows rows) {
    QV_ASSERT(segment.box.top <= rows.first && rows.last <= segment.box.bottom, "the rows are the segment's");
    QV_ASSERT(earlier.box.top <= rows.first && rows.last <= earlier.box.bottom, "the rows are the earlier one's");
    const Ink ink = ink_;
    const std::ptrdiff_t stride = canvas_.Width();
    std::uint32_t* line = Line(rows.first);
    const Span* span = rows_.From(segment, rows.first);
    const Span* taken = rows_.From(earlier, rows.first);
    const int spanStep = segment.Walked() ? 1 : 0;
    const int takenStep = earlier.Walked() ? 1 : 0;
    for (int y = rows.first; y <= rows.last; ++y, span += spanStep, taken += takenStep, line += stride) {
        ink.PaintCut(line, *span, *taken);
    }
}

// The segment's span in the band's rows, less what the earlier segments it
// meets have already changed there, all taken from its first row.
void StrokePainter::PaintCutBand(const Segment& segment, Rows band) {
    const int y = band.first;
    const Span span = *rows_.From(segment, y);
    taken_.clear();
    for (const Segment* earlier : neighbours_) {
        if (earlier->box.top <= y && y <= earlier->box.bottom) {
            const Span taken = *rows_.From(*earlier, y);
            if (!taken.Empty() && taken.left <= span.right && span.left <= taken.right) {
                InsertByLeft(taken_, taken);
            }
        }
    }
    const Ink ink = ink_;
    std::uint32_t* const line = Line(y);
    const int rows = band.last - band.first + 1;
    const std::ptrdiff_t stride = canvas_.Width();
    int from = span.left;
    for (const Span& taken : taken_) {
        if (taken.left > from) {
            ink.PaintColumn(line + from, taken.left - from, rows, stride);
        }
        from = std::max(from, taken.right + 1);
    }
    if (from <= span.right) {
        ink.PaintColumn(line + from, span.right - from + 1, rows, stride);
    }
}

// The segment goes in first and its box so far after: copied the other way
// round, the copy would read the fields just written before they are stored.
void StrokePainter::Append(const Segment& segment) {
    const Box before = segments_.empty() ? segment.box : segments_.back().boxSoFar;
    segments_.push_back(segment);
    const Box& box = segment.box;
    segments_.back().boxSoFar = {std::min(before.left, box.left), std::min(before.top, box.top),
                                 std::max(before.right, box.right), std::max(before.bottom, box.bottom)};
}

} // namespace qv
