// What a stroke is made of: a span of pixels in one row, and the box of rows
// and columns a segment covers. Both include their ends.
#pragma once

namespace qv {

struct Span { // pixels left .. right of one row, empty when left > right
    int left;
    int right;
    bool Empty() const { return left > right; }
    int Count() const { return right - left + 1; }
};

struct Box { // empty when left > right or top > bottom
    int left;
    int top;
    int right;
    int bottom;
    bool Empty() const { return left > right || top > bottom; }
    bool Meets(const Box& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

} // namespace qv
