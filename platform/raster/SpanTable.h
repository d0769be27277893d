// The spans of a stroke's walked segments, each segment's rows from top to
// bottom, one segment after another. It lives as long as its surface and
// only ever grows, so a stroke takes no allocation once it has room.
#pragma once

#include "platform/raster/Span.h"

#include <cstddef>
#include <memory>

namespace qv {

class SpanTable {
public:
    void Clear() { used_ = 0; }
    // Room for rows more spans; where the first of them is.
    int Take(int rows);
    Span* At(int index) { return spans_.get() + index; }
    const Span* At(int index) const { return spans_.get() + index; }

private:
    [[gnu::noinline]] void Grow(std::size_t keep);

    std::unique_ptr<Span[]> spans_; // the first used_ are this stroke's
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

} // namespace qv
