#include "platform/raster/ChangedRegion.h"

namespace qv {

namespace {

long long Area(const Rect& r) { return r.Empty() ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

// Touching counts: two rectangles side by side make one without waste.
bool Meet(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

// The new area swallows every rectangle it meets; a join can make it meet
// others, so the scan starts again after each one.
void ChangedRegion::Add(const Rect& area) {
    if (area.Empty()) {
        return;
    }
    Rect grown = area;
    for (std::size_t i = 0; i < count_;) {
        if (Meet(rects_[i], grown)) {
            grown = Union(grown, rects_[i]);
            rects_[i] = rects_[--count_];
            i = 0;
        } else {
            ++i;
        }
    }
    rects_[count_++] = grown;
    if (count_ > kMostRects) {
        JoinCheapestPair();
    }
}

// The joined pair may now meet others, so it is added afresh.
void ChangedRegion::JoinCheapestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    long long cheapest = -1;
    for (std::size_t i = 0; i < count_; ++i) {
        for (std::size_t j = i + 1; j < count_; ++j) {
            const long long added = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
            if (cheapest < 0 || added < cheapest) {
                cheapest = added;
                first = i;
                second = j;
            }
        }
    }
    const Rect joined = Union(rects_[first], rects_[second]);
    rects_[second] = rects_[--count_];
    rects_[first] = rects_[--count_];
    Add(joined);
}

} // namespace qv
