// Walking the exact centre line; see CentreLine.h.
#include "platform/raster/CentreLine.h"

#include "platform/raster/RasterAssert.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

CentreLine::CentreLine(Point from, Point to) {
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    // A diagonal, with equal extents, counts as x-major.
    xMajor = std::llabs(dx) >= std::llabs(dy);
    steps = std::max(std::llabs(dx), std::llabs(dy));
    minor = std::min(std::llabs(dx), std::llabs(dy));
    majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    major0 = xMajor ? from.x : from.y;
    minor0 = xMajor ? from.y : from.x;
}

// Divisions are slow, and only a walk that the clip cuts short starts or ends
// between the end points.
std::pair<long long, long long> CentreLine::Offset(long long k) const {
    QV_ASSERT(steps > 0, "a line of one pixel has no offsets to divide out");
    if (k == 0) {
        // The end points are shortcuts for the general formula: k = 0 gives numerator steps
        // (offset 0, remainder steps), and k = steps gives offset minor with remainder steps.
        return {0, steps};
    }
    if (k == steps) {
        return {minor, steps};
    }
    // Adding steps before dividing by 2 * steps rounds half up. For example, with steps 4, minor 1
    // and k 2, the numerator is 8, giving offset 1 and remainder 0.
    const long long numerator = 2 * k * minor + steps;
    return {numerator / (2 * steps), numerator % (2 * steps)};
}

std::size_t CentreLine::Rows(long long first, long long last) const {
    // An x-major line spans as many rows as its offset changes, plus one; otherwise each pixel has
    // its own row.
    return static_cast<std::size_t>(xMajor ? Offset(last).first - Offset(first).first + 1 : last - first + 1);
}

long long CentreLine::Walk(long long first, long long last, Span* centre) const {
    return xMajor ? WalkAcross(first, last, centre) : WalkDown(first, last, centre);
}

// A line mostly across crosses each row in a span of pixels.
long long CentreLine::WalkAcross(long long first, long long last, Span* centre) const {
    // Starting from pixel first's remainder keeps a clipped walk on the same rounding as a whole
    // one.
    long long remainder = Offset(first).second;
    long long x = major0 + majorSign * first;
    long long start = x;
    long long row = 0;
    for (long long k = first; k < last; ++k, x += majorSign) {
        remainder += 2 * minor;
        // Crossing 2 * steps means the offset grows at the next pixel, so the span for this row
        // ends at x.
        if (remainder >= 2 * steps) {
            remainder -= 2 * steps;
            // min and max keep left no greater than right when the line runs leftwards.
            centre[row++] = {static_cast<int>(std::min(start, x)), static_cast<int>(std::max(start, x))};
            start = x + majorSign;
        }
    }
    // The loop closes every span but the last one. centre therefore needs Rows(first, last)
    // entries.
    centre[row] = {static_cast<int>(std::min(start, x)), static_cast<int>(std::max(start, x))};
    return row;
}

// A line mostly down has one pixel in each row.
long long CentreLine::WalkDown(long long first, long long last, Span* centre) const {
    auto [offset, remainder] = Offset(first);
    long long x = minor0 + minorSign * offset;
    long long row = 0;
    for (long long k = first; k < last; ++k) {
        centre[row++] = {static_cast<int>(x), static_cast<int>(x)};
        remainder += 2 * minor;
        const bool carry = remainder >= 2 * steps;
        remainder -= carry ? 2 * steps : 0;
        x += carry ? minorSign : 0;
    }
    // The loop writes the pixels first to last - 1, and this line writes pixel last.
    centre[row] = {static_cast<int>(x), static_cast<int>(x)};
    return row;
}

} // namespace qv
