// Where drawing has changed a canvas: a few rectangles that together cover
// every changed pixel, and may cover some that did not change. A window puts
// only these on the screen after a command, not its whole client area.
//
// Rectangles that overlap or touch are joined, so a trace drawn, erased and
// drawn again is one rectangle. When there would be more than kMostRects, the
// two whose joining adds the fewest pixels are joined: the region never gets
// smaller than the change, only coarser.
#pragma once

#include "platform/raster/RasterCanvas.h"

#include <array>
#include <cstddef>

namespace qv {

class ChangedRegion {
public:
    static constexpr std::size_t kMostRects = 8;

    void Add(const Rect& area);

    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }
    const Rect* begin() const { return rects_.data(); }
    const Rect* end() const { return rects_.data() + count_; }

private:
    void JoinCheapestPair();

    std::array<Rect, kMostRects + 1> rects_{};
    std::size_t count_ = 0;
};

} // namespace qv
