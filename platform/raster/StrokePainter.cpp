#include "platform/raster/StrokePainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>

namespace qv {

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFU;
constexpr int kEmptyLeft = std::numeric_limits<int>::max();
constexpr int kEmptyRight = std::numeric_limits<int>::min();

// End points are held within 2^28 of the origin so the products of the
// centre line cannot overflow; no painter comes near that.
constexpr int kReach = 1 << 28;

Point Hold(Point p) { return {std::clamp(p.x, -kReach, kReach), std::clamp(p.y, -kReach, kReach)}; }

// A row meets one or two earlier runs at a joint: an insertion beats a sort.
template <typename Runs, typename Run> void InsertByLeft(Runs& runs, Run run) {
    runs.push_back(run);
    for (auto at = runs.end() - 1; at != runs.begin() && (at - 1)->left > at->left; --at) {
        std::iter_swap(at, at - 1);
    }
}

} // namespace

void StrokePainter::Begin(int width, Color color, RasterOp op) {
    low_ = -(width / 2);
    high_ = low_ + width - 1;
    const std::uint32_t pen = ToPixel(color);
    ink_ = {op == RasterOp::CopyPen, pen, (op == RasterOp::XorPen ? pen : ~pen) & kRgbMask};
    segments_.clear();
    segmentRows_.clear();
}

// An axis-parallel segment covers a rectangle; any other is walked. Rows that
// no earlier segment of the stroke reaches are painted whole.
void StrokePainter::Extend(Point from, Point to) {
    if (high_ < low_ || clip_.Empty()) {
        return;
    }
    from = Hold(from);
    to = Hold(to);
    Segment segment{};
    const bool covers =
        from.x == to.x || from.y == to.y
            ? Rectangle(std::min(from.x, to.x) + low_, std::min(from.y, to.y) + low_, std::max(from.x, to.x) + high_,
                        std::max(from.y, to.y) + high_, segment)
            : Walked(from, to, segment);
    if (!covers) {
        return;
    }
    meeting_.clear();
    int bandTop = segment.box.bottom; // the rows shared with those segments
    int bandBottom = segment.box.top;
    for (auto earlier = segments_.rbegin(); earlier != segments_.rend() && earlier->reach.Meets(segment.box);
         ++earlier) {
        if (earlier->box.Meets(segment.box)) {
            meeting_.push_back(&*earlier);
            bandTop = std::min(bandTop, std::max(earlier->box.top, segment.box.top));
            bandBottom = std::max(bandBottom, std::min(earlier->box.bottom, segment.box.bottom));
        }
    }
    if (meeting_.empty()) {
        PaintRows(segment, segment.box.top, segment.box.bottom);
    } else {
        PaintRows(segment, segment.box.top, bandTop - 1);
        for (int y = bandTop; y <= bandBottom; ++y) {
            PaintCut(segment, y);
        }
        PaintRows(segment, bandBottom + 1, segment.box.bottom);
    }

    segment.reach = segment.box;
    if (!segments_.empty()) {
        const Box& before = segments_.back().reach;
        segment.reach = {std::min(before.left, segment.box.left), std::min(before.top, segment.box.top),
                         std::max(before.right, segment.box.right), std::max(before.bottom, segment.box.bottom)};
    }
    segments_.push_back(segment);
}

StrokePainter::Run StrokePainter::Clipped(long long left, long long right) const {
    return {static_cast<int>(std::clamp<long long>(left, clip_.left, clip_.right)),
            static_cast<int>(std::clamp<long long>(right, clip_.left - 1LL, clip_.right - 1LL))};
}

bool StrokePainter::Rectangle(long long left, long long top, long long right, long long bottom,
                              Segment& segment) const {
    const int first = static_cast<int>(std::max<long long>(top, clip_.top));
    const int last = static_cast<int>(std::min<long long>(bottom, clip_.bottom - 1));
    const Run run = Clipped(left, right);
    if (first > last || run.left > run.right) {
        return false;
    }
    segment.box = {run.left, first, run.right, last};
    segment.run = run;
    return true;
}

// The centre line's pixel k along the major axis is offset on the minor axis
// by k * minor / steps rounded half up, here kept as a quotient and a
// remainder. Only the steps whose brush reaches the clip rectangle's extent on
// the major axis are walked, so a far-off end point costs nothing.
void StrokePainter::WalkCentreLine(Point from, Point to) {
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    const long long minorRun = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long major0 = xMajor ? from.x : from.y;
    const long long minor0 = xMajor ? from.y : from.x;

    const long long clipMin = xMajor ? clip_.left : clip_.top;
    const long long clipMax = (xMajor ? clip_.right : clip_.bottom) - 1;
    long long first = majorSign > 0 ? clipMin - high_ - major0 : major0 - (clipMax - low_);
    long long last = majorSign > 0 ? clipMax - low_ - major0 : major0 - (clipMin - high_);
    first = std::max(first, 0LL);
    last = std::min(last, steps);

    centre_.clear();
    if (first > last) {
        return;
    }
    const long long denominator = 2 * steps;
    long long offset = 0;
    long long remainder = steps;
    if (first > 0) {
        const long long numerator = 2 * first * minorRun + steps;
        offset = numerator / denominator;
        remainder = numerator % denominator;
    }
    // One run per step on the minor axis, or per step on the major axis; the
    // runs start empty so each step only widens one.
    const long long firstOffset = offset;
    centreFirstRow_ = xMajor ? minor0 + minorSign * offset : major0 + majorSign * first;
    centreStep_ = xMajor ? minorSign : majorSign;
    centre_.assign(static_cast<std::size_t>(last - first + 1), Run{kEmptyLeft, kEmptyRight});
    std::size_t used = 0;
    for (long long k = first; k <= last; ++k) {
        const long long major = major0 + majorSign * k;
        const long long minor = minor0 + minorSign * offset;
        const int x = static_cast<int>(xMajor ? major : minor);
        const std::size_t index = static_cast<std::size_t>(xMajor ? offset - firstOffset : k - first);
        Run& run = centre_[index];
        run.left = std::min(run.left, x);
        run.right = std::max(run.right, x);
        used = index + 1;
        remainder += 2 * minorRun;
        const bool carry = remainder >= denominator;
        offset += carry;
        remainder -= carry ? denominator : 0;
    }
    centre_.resize(used);
}

// Row y is covered by the brush centred in rows y - high .. y - low. Along a
// segment the centre's x is monotone, so those runs span from the first to
// the last of them.
bool StrokePainter::Walked(Point from, Point to, Segment& segment) {
    WalkCentreLine(from, to);
    if (centre_.empty()) {
        return false;
    }
    const long long count = static_cast<long long>(centre_.size());
    const long long lastRow = centreFirstRow_ + centreStep_ * (count - 1);
    const int first = static_cast<int>(std::max<long long>(std::min(centreFirstRow_, lastRow) + low_, clip_.top));
    const int last =
        static_cast<int>(std::min<long long>(std::max(centreFirstRow_, lastRow) + high_, clip_.bottom - 1));
    if (first > last) {
        return false;
    }
    segment.rows = static_cast<int>(segmentRows_.size());
    segmentRows_.resize(segmentRows_.size() + static_cast<std::size_t>(last - first + 1));
    Run* out = segmentRows_.data() + segment.rows;
    // Row y is covered by centre_[index .. index + reach], clamped to the runs there are.
    long long index = centreStep_ > 0 ? first - high_ - centreFirstRow_ : centreFirstRow_ - (first - low_);
    const long long reach = high_ - low_;
    Box box{kEmptyLeft, first, kEmptyRight, last};
    for (int y = first; y <= last; ++y, index += centreStep_, ++out) {
        const Run& start = centre_[static_cast<std::size_t>(std::max(index, 0LL))];
        const Run& end = centre_[static_cast<std::size_t>(std::min(index + reach, count - 1))];
        *out = Clipped(std::min(start.left, end.left) + low_, std::max(start.right, end.right) + high_);
        if (out->left <= out->right) {
            box.left = std::min(box.left, out->left);
            box.right = std::max(box.right, out->right);
        }
    }
    segment.box = box;
    return box.left <= box.right;
}

inline StrokePainter::Run StrokePainter::RunOf(const Segment& segment, int y) const {
    return segment.rows < 0 ? segment.run : segmentRows_[static_cast<std::size_t>(segment.rows + y - segment.box.top)];
}

void StrokePainter::PaintRows(const Segment& segment, int first, int last) {
    if (first > last) {
        return;
    }
    const Ink ink = ink_;
    const std::ptrdiff_t stride = canvas_.Width();
    std::uint32_t* line = canvas_.Pixels() + canvas_.Index(0, first);
    if (segment.rows < 0) {
        ink.ApplyColumn(line + segment.run.left, segment.run.right - segment.run.left + 1, last - first + 1, stride);
        return;
    }
    const Run* run = segmentRows_.data() + segment.rows + (first - segment.box.top);
    for (int y = first; y <= last; ++y, ++run, line += stride) {
        if (run->left <= run->right) {
            ink.Apply(line + run->left, run->right - run->left + 1);
        }
    }
}

// The segment's run in row y, less what the earlier segments it meets have
// already changed there.
void StrokePainter::PaintCut(const Segment& segment, int y) {
    const Run run = RunOf(segment, y);
    crossing_.clear();
    for (const Segment* earlier : meeting_) {
        if (earlier->box.top <= y && y <= earlier->box.bottom) {
            const Run taken = RunOf(*earlier, y);
            if (taken.left <= taken.right && taken.left <= run.right && run.left <= taken.right) {
                InsertByLeft(crossing_, taken);
            }
        }
    }
    const Ink ink = ink_;
    std::uint32_t* const line = canvas_.Pixels() + canvas_.Index(0, y);
    int from = run.left;
    for (const Run& taken : crossing_) {
        if (taken.left > from) {
            ink.Apply(line + from, taken.left - from);
        }
        from = std::max(from, taken.right + 1);
    }
    if (from <= run.right) {
        ink.Apply(line + from, run.right - from + 1);
    }
}

} // namespace qv
