#include "platform/raster/StrokePainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>

namespace qv {

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFU;

// End points are held within 2^28 of the origin so the products of the
// centre line cannot overflow; no painter comes near that.
constexpr int kReach = 1 << 28;

// A surface lives for one paint, and a 4K curve takes a few thousand rows:
// start with room for them rather than growing from nothing each time.
constexpr std::size_t kFirstRows = 4096;

// Rows painted across all waiting upright runs at a time, and uprights wait
// only when they are at least two bands tall. Bands of 8 to 32 rows measured
// alike on a 4K canvas; 1 to 2 and 64 or more did worse.
constexpr int kBand = 16;

Point Hold(Point p) { return {std::clamp(p.x, -kReach, kReach), std::clamp(p.y, -kReach, kReach)}; }

// A row meets one or two earlier runs at a joint: an insertion beats a sort.
template <typename Runs, typename Run> void InsertByLeft(Runs& runs, Run run) {
    runs.push_back(run);
    for (auto at = runs.end() - 1; at != runs.begin() && (at - 1)->left > at->left; --at) {
        std::iter_swap(at, at - 1);
    }
}

} // namespace

void StrokePainter::Ink::ApplyLong(std::uint32_t* pixels, int count) const {
    if (copy) {
        std::fill_n(pixels, count, pen);
        return;
    }
    for (; count >= 2; count -= 2, pixels += 2) {
        FlipPair(pixels);
    }
    if (count == 1) {
        *pixels ^= flip;
    }
}

// A copy stroke's pixels must be in place before anything is drawn over them;
// xor strokes commute, so theirs may wait.
void StrokePainter::End() {
    if (ink_.copy) {
        Flush();
    }
}

// Tall upright runs are painted a band of rows at a time across all of them,
// as a pass row by row would, rather than each from top to bottom in turn:
// on a 4K canvas that made the envelope's uprights a third cheaper. Strokes
// that erase and redraw the same uprights then meet them while still cached.
void StrokePainter::Flush() {
    const std::ptrdiff_t stride = canvas_.Width();
    for (int done = 0; !uprights_.empty(); done += kBand) {
        bool more = false;
        for (const Upright& upright : uprights_) {
            const int rows = std::min(upright.rows - done, kBand);
            if (rows > 0) {
                upright.ink.ApplyColumn(upright.pixels + done * stride, upright.count, rows, stride);
                more = more || upright.rows > done + kBand;
            }
        }
        if (!more) {
            uprights_.clear();
        }
    }
}

void StrokePainter::Begin(int width, Color color, RasterOp op) {
    if (op == RasterOp::CopyPen) {
        Flush();
    }
    low_ = -(width / 2);
    high_ = low_ + width - 1;
    const std::uint32_t pen = ToPixel(color);
    const std::uint32_t flip = (op == RasterOp::XorPen ? pen : ~pen) & kRgbMask;
    ink_ = {op == RasterOp::CopyPen, pen, flip, flip | (std::uint64_t{flip} << 32)};
    segments_.clear();
    steepEnd_ = {};
    rowsUsed_ = 0;
}

// An axis-parallel segment covers a rectangle; any other is walked. Rows that
// no earlier segment of the stroke reaches are painted whole.
void StrokePainter::Extend(Point from, Point to) {
    const SteepEnd previous = steepEnd_;
    steepEnd_ = {};
    if (high_ < low_ || clip_.Empty()) {
        return;
    }
    from = Hold(from);
    to = Hold(to);
    Segment segment{};
    if (from.x == to.x || from.y == to.y) {
        if (!Rectangle(std::min(from.x, to.x) + low_, std::min(from.y, to.y) + low_, std::max(from.x, to.x) + high_,
                       std::max(from.y, to.y) + high_, segment)) {
            return;
        }
    } else if (!Steep(from, to, previous, segment) && !Walked(from, to, segment)) {
        return;
    }
    if (segment.joined) {
        PaintJoint(segment);
    } else {
        PaintAgainstEarlier(segment);
    }
    Append(segment);
}

void StrokePainter::PaintAgainstEarlier(const Segment& segment) {
    const Band band = FindMeeting(segment.box);
    PaintRows(segment, segment.box.top, band.top - 1);
    if (meeting_.size() == 1) {
        PaintLess(segment, *meeting_.front(), band.top, band.bottom);
    } else {
        for (int y = band.top; y <= band.bottom; ++y) {
            PaintCut(segment, y);
        }
    }
    PaintRows(segment, band.bottom + 1, segment.box.bottom);
}

// A joined segment's first brush row lies within the previous segment's last
// full one, and its next reach rows hold the previous one's tail rows.
void StrokePainter::PaintJoint(const Segment& segment) {
    const int reach = static_cast<int>(high_ - low_);
    const int first = steepEnd_.down > 0 ? segment.box.top + 1 : segment.box.bottom - reach;
    PaintLess(segment, segments_.back(), first, first + reach - 1);
}

void StrokePainter::Append(Segment& segment) {
    segment.reach = segment.box;
    if (!segments_.empty()) {
        const Box& before = segments_.back().reach;
        segment.reach = {std::min(before.left, segment.box.left), std::min(before.top, segment.box.top),
                         std::max(before.right, segment.box.right), std::max(before.bottom, segment.box.bottom)};
    }
    segments_.push_back(segment);
}

// The earlier segments whose boxes meet the box, into meeting_, and the rows
// they share with it; none, below the box, if there are none. Scanning back
// stops at the first segment whose reach misses the box.
StrokePainter::Band StrokePainter::FindMeeting(const Box& box) {
    meeting_.clear();
    Band band{box.bottom + 1, box.bottom};
    for (auto earlier = segments_.rbegin(); earlier != segments_.rend() && earlier->reach.Meets(box); ++earlier) {
        if (earlier->box.Meets(box)) {
            const int top = std::max(earlier->box.top, box.top);
            const int bottom = std::min(earlier->box.bottom, box.bottom);
            band = meeting_.empty() ? Band{top, bottom} : Band{std::min(band.top, top), std::max(band.bottom, bottom)};
            meeting_.push_back(&*earlier);
        }
    }
    return band;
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
bool StrokePainter::Walked(Point from, Point to, Segment& segment) {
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
    const long long first = std::max(majorSign > 0 ? clipMin - high_ - major0 : major0 - (clipMax - low_), 0LL);
    const long long last = std::min(majorSign > 0 ? clipMax - low_ - major0 : major0 - (clipMin - high_), steps);
    if (first > last) {
        return false;
    }
    // Divisions are slow, and only an end point beyond the clip needs one.
    const long long denominator = 2 * steps;
    const long long numerator = 2 * first * minorRun + steps;
    long long offset = first == 0 ? 0 : numerator / denominator;
    long long remainder = first == 0 ? steps : numerator % denominator;

    // The centre line's pixels in each row it crosses, in the order walked.
    const long long lastOffset = last == steps ? minorRun : (2 * last * minorRun + steps) / denominator;
    const std::size_t rowCount = static_cast<std::size_t>(xMajor ? lastOffset - offset + 1 : last - first + 1);
    if (centre_.size() < rowCount) {
        centre_.resize(rowCount);
    }
    Run* const centre = centre_.data();
    const int yStep = (xMajor ? minorSign : majorSign);
    const long long yFirst = xMajor ? minor0 + minorSign * offset : major0 + majorSign * first;
    long long x = xMajor ? major0 + majorSign * first : minor0 + minorSign * offset;
    std::size_t row = 0;
    if (xMajor) {
        int start = static_cast<int>(x);
        for (long long k = first; k < last; ++k) {
            remainder += 2 * minorRun;
            if (remainder >= denominator) {
                remainder -= denominator;
                centre[row++] = {std::min(start, static_cast<int>(x)), std::max(start, static_cast<int>(x))};
                start = static_cast<int>(x + majorSign);
            }
            x += majorSign;
        }
        centre[row] = {std::min(start, static_cast<int>(x)), std::max(start, static_cast<int>(x))};
    } else {
        for (long long k = first; k < last; ++k) {
            centre[row++] = {static_cast<int>(x), static_cast<int>(x)};
            remainder += 2 * minorRun;
            const bool carry = remainder >= denominator;
            remainder -= carry ? denominator : 0;
            x += carry ? minorSign : 0;
        }
        centre[row] = {static_cast<int>(x), static_cast<int>(x)};
    }
    const long long lastIndex = static_cast<long long>(row);
    const long long yLast = yFirst + yStep * lastIndex;
    const int top = static_cast<int>(std::max<long long>(std::min(yFirst, yLast) + low_, clip_.top));
    const int bottom = static_cast<int>(std::min<long long>(std::max(yFirst, yLast) + high_, clip_.bottom - 1));
    // The centre's x is monotone, so the two ends bound the segment.
    const long long left = std::min(centre[0].left, centre[lastIndex].left) + low_;
    const long long right = std::max(centre[0].right, centre[lastIndex].right) + high_;
    const Run columns = Clipped(left, right);
    segment.box = {columns.left, top, columns.right, bottom};
    if (top > bottom || columns.left > columns.right) {
        return false;
    }
    BrushRows(TakeRows(segment, bottom - top + 1), top, bottom, yFirst, yStep, lastIndex);
    return true;
}

// A segment steeper than 45 degrees whose brush stays inside the clip, the
// quasi-peak curve's usual case, needs no clamping; false for any other.
// It has one centre pixel a row, and its brush row is the span of the
// reach + 1 centres in the rows above it. The walk goes from from,
// even when that is the lower end, as rounding depends on the end it starts
// at: each step writes the brush row that takes the new centre and the one
// reach steps back, upward or downward. Walked centres are kept in column_,
// led by reach copies of the first, so those before the start need no clamps.
// A segment that continues the previous steep one in the same direction, with
// no other earlier segment near, is joined: it meets only that one, in its
// first reach + 1 rows, and paints the rows after those as it walks.
bool StrokePainter::Steep(Point from, Point to, SteepEnd previous, Segment& segment) {
    const int steps = std::abs(to.y - from.y);
    const int xRun = std::abs(to.x - from.x);
    const long long left = std::min(from.x, to.x) + low_;
    const long long right = std::max(from.x, to.x) + high_;
    const long long top = std::min(from.y, to.y) + low_;
    const long long bottom = std::max(from.y, to.y) + high_;
    if (steps <= xRun || left < clip_.left || right >= clip_.right || top < clip_.top || bottom >= clip_.bottom) {
        return false;
    }
    const int reach = static_cast<int>(high_ - low_);
    const int low = static_cast<int>(low_);
    const int high = static_cast<int>(high_);
    const long long twiceRun = 2LL * xRun;
    const long long denominator = 2LL * steps;
    const int xStep = to.x < from.x ? -1 : 1;
    const int rows = steps + 1 + reach;
    const std::size_t size = static_cast<std::size_t>(rows);
    if (column_.size() < size) {
        column_.resize(2 * size);
    }
    int* const column = column_.data();
    std::fill_n(column, reach, from.x);

    segment.box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    const int down = to.y > from.y ? 1 : -1;
    segment.joined = previous.down == down && previous.to == from &&
                     (segments_.size() < 2 || !segments_[segments_.size() - 2].reach.Meets(segment.box));
    steepEnd_ = {to, down};
    const int painted = segment.joined ? reach + 1 : rows; // the first row painted here
    const Ink ink = ink_;
    const std::ptrdiff_t lineStep = down * static_cast<std::ptrdiff_t>(canvas_.Width());
    std::uint32_t* line = canvas_.Pixels() + canvas_.Index(0, down > 0 ? segment.box.top : segment.box.bottom);
    Run* out = TakeRows(segment, rows) + (down > 0 ? 0 : rows - 1);
    int x = from.x;
    long long remainder = steps;
    for (int k = 0; k <= steps; ++k, out += down, line += lineStep) {
        column[reach + k] = x;
        const int back = column[k];
        *out = {std::min(back, x) + low, std::max(back, x) + high};
        if (k >= painted) {
            ink.Apply(line + out->left, out->right - out->left + 1);
        }
        remainder += twiceRun;
        const bool carry = remainder >= denominator;
        remainder -= carry ? denominator : 0;
        x += carry ? xStep : 0;
    }
    for (int k = steps + 1; k < rows; ++k, out += down, line += lineStep) {
        const int back = column[k];
        *out = {std::min(back, to.x) + low, std::max(back, to.x) + high};
        if (k >= painted) {
            ink.Apply(line + out->left, out->right - out->left + 1);
        }
    }
    return true;
}

// Storage for the segment's runs in rows rows, taken from this stroke's.
StrokePainter::Run* StrokePainter::TakeRows(Segment& segment, int rows) {
    segment.rows = static_cast<int>(rowsUsed_);
    rowsUsed_ += static_cast<std::size_t>(rows);
    if (rowCapacity_ < rowsUsed_) {
        GrowRows(static_cast<std::size_t>(segment.rows));
    }
    return segmentRows_.get() + segment.rows;
}

// Rows are written before they are read, so new storage is left as it comes:
// a plain array new does not zero it (std::make_unique_for_overwrite would say
// the same, but the browser build's C++ library does not have it).
void StrokePainter::GrowRows(std::size_t keep) {
    const std::size_t capacity = std::max(2 * rowsUsed_, kFirstRows);
    std::unique_ptr<Run[]> rows(new Run[capacity]);
    std::copy_n(segmentRows_.get(), keep, rows.get());
    segmentRows_ = std::move(rows);
    rowCapacity_ = capacity;
}

// Row y is covered by the brush centred in rows y - high .. y - low, that is
// by centre_[index .. index + reach] for an index that follows y, clamped to
// the runs there are. Along a segment the centre's x is monotone, so those
// runs span from the first to the last of them.
void StrokePainter::BrushRows(Run* out, int top, int bottom, long long yFirst, int yStep, long long lastIndex) const {
    const Run* const centre = centre_.data();
    const long long low = low_;
    const long long high = high_;
    const long long reach = high - low;
    const Rect clip = clip_;
    long long index = yStep > 0 ? top - high - yFirst : yFirst - (top - low);
    for (int y = top; y <= bottom; ++y, index += yStep, ++out) {
        const Run start = centre[std::max(index, 0LL)];
        const Run end = centre[std::min(index + reach, lastIndex)];
        out->left =
            static_cast<int>(std::clamp(std::min(start.left, end.left) + low, 0LL + clip.left, 0LL + clip.right));
        out->right =
            static_cast<int>(std::clamp(std::max(start.right, end.right) + high, clip.left - 1LL, clip.right - 1LL));
    }
}

// The run in row y, followed by those of the rows below for a walked segment.
inline const StrokePainter::Run* StrokePainter::RunsFrom(const Segment& segment, int y) const {
    return segment.rows < 0 ? &segment.run : segmentRows_.get() + (segment.rows + y - segment.box.top);
}

inline StrokePainter::Run StrokePainter::RunOf(const Segment& segment, int y) const { return *RunsFrom(segment, y); }

void StrokePainter::PaintRows(const Segment& segment, int first, int last) {
    if (first > last) {
        return;
    }
    const Ink ink = ink_;
    const std::ptrdiff_t stride = canvas_.Width();
    std::uint32_t* line = canvas_.Pixels() + canvas_.Index(0, first);
    if (segment.rows < 0) {
        const int count = segment.run.right - segment.run.left + 1;
        const int rows = last - first + 1;
        if (rows >= 2 * kBand) {
            uprights_.push_back({line + segment.run.left, count, rows, ink});
        } else {
            ink.ApplyColumn(line + segment.run.left, count, rows, stride);
        }
        return;
    }
    const Run* run = segmentRows_.get() + segment.rows + (first - segment.box.top);
    for (int y = first; y <= last; ++y, ++run, line += stride) {
        if (run->left <= run->right) {
            ink.Apply(line + run->left, run->right - run->left + 1);
        }
    }
}

// The segment's runs in rows first .. last, which the one earlier segment it
// meets also covers, less that segment's runs. A run clipped away entirely
// sits at the clip's left or right edge, so it takes nothing away.
void StrokePainter::PaintLess(const Segment& segment, const Segment& earlier, int first, int last) {
    const Ink ink = ink_;
    const std::ptrdiff_t stride = canvas_.Width();
    std::uint32_t* line = canvas_.Pixels() + canvas_.Index(0, first);
    const Run* run = RunsFrom(segment, first);
    const Run* taken = RunsFrom(earlier, first);
    const int runStep = segment.rows < 0 ? 0 : 1;
    const int takenStep = earlier.rows < 0 ? 0 : 1;
    for (int y = first; y <= last; ++y, run += runStep, taken += takenStep, line += stride) {
        ink.ApplyLess(line, *run, *taken);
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
