// The exact centre line of a segment between two end points, both included:
// along its major axis, the longer one, its pixel k of steps is offset on the
// minor axis by k * minor / steps, rounded half up. It is walked from any one
// of its pixels to another, a row at a time.
#pragma once

#include "platform/DrawingSurface.h"
#include "platform/raster/Span.h"

#include <cstddef>
#include <utility>

namespace qv {

struct CentreLine {
    // Both end points within 2^28 of the origin, so no product overflows.
    CentreLine(Point from, Point to);

    // The offset of pixel k, and the remainder of its division by 2 * steps.
    std::pair<long long, long long> Offset(long long k) const;
    // The row of pixel k, and the way the rows go as k grows.
    long long Row(long long k) const { return xMajor ? minor0 + minorSign * Offset(k).first : major0 + majorSign * k; }
    int RowStep() const { return xMajor ? minorSign : majorSign; }
    // How many rows pixels first .. last cross.
    std::size_t Rows(long long first, long long last) const;
    // The line's pixels in each row that pixels first .. last cross, into
    // centre in the order walked; the index of the last of them.
    long long Walk(long long first, long long last, Span* centre) const;

    bool xMajor;
    long long steps;
    long long minor;
    int majorSign;
    int minorSign;
    long long major0;
    long long minor0;

private:
    long long WalkAcross(long long first, long long last, Span* centre) const;
    long long WalkDown(long long first, long long last, Span* centre) const;
};

} // namespace qv
