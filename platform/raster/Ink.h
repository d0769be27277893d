// The pixel operations of a stroke: how its ink changes a span of one row, a
// span less the part an earlier segment already changed, and the same span in
// many rows. The copy pen sets pixels to its colour; xor and not-xor flip the
// bits of a mask, which leaves the opaque alpha byte alone.
#pragma once

#include "platform/DrawingSurface.h"
#include "platform/raster/RasterAssert.h"
#include "platform/raster/Span.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv {

class Ink {
public:
    Ink() = default;
    Ink(Color color, RasterOp op);

    bool Copies() const { return copy_; }

    // The span's pixels in the row that starts at line; none if it is empty.
    void Paint(std::uint32_t* line, Span span) const { Paint(line + span.left, span.Count()); }
    // The span less the part of it that taken covers. An empty taken span
    // takes nothing away when it ends just before it starts, as a span that
    // the clip took away does.
    void PaintCut(std::uint32_t* line, Span span, Span taken) const {
        QV_ASSERT(!taken.Empty() || taken.right == taken.left - 1, "an empty span ends just before it starts");
        const int before = std::min(span.right, taken.left - 1) - span.left + 1;
        if (before > 0) {
            Paint(line + span.left, before);
        }
        const int after = std::max(span.left, taken.right + 1);
        if (after <= span.right) {
            Paint(line + after, span.right - after + 1);
        }
    }
    // The same count pixels in each of rows rows, stride pixels apart. The
    // 2-pixel pen's upright lines are most of a trace.
    void PaintColumn(std::uint32_t* pixels, int count, int rows, std::ptrdiff_t stride) const {
        if (copy_ || count != 2) {
            for (; rows > 0; --rows, pixels += stride) {
                Paint(pixels, count);
            }
            return;
        }
        for (; rows > 0; --rows, pixels += stride) {
            FlipPair(pixels);
        }
    }

private:
    // Spans are mostly a few pixels long, a curve's rows, so pairs of pixels
    // flip as one 64-bit word with no loop to set up; longer spans and copies
    // take a call, which keeps the short case small where it is inlined.
    void Paint(std::uint32_t* pixels, int count) const {
        if (copy_ || count > 3) {
            PaintLong(pixels, count);
            return;
        }
        if (count >= 2) {
            FlipPair(pixels);
            pixels += 2;
            count -= 2;
        }
        if (count == 1) {
            *pixels ^= flip_;
        }
    }
    [[gnu::noinline]] void PaintLong(std::uint32_t* pixels, int count) const;
    // Two pixels through one 64-bit word; memcpy, which compilers make a
    // single load and store, keeps the access well defined.
    void FlipPair(std::uint32_t* pixels) const {
        std::uint64_t pair;
        std::memcpy(&pair, pixels, sizeof pair);
        pair ^= flips_;
        std::memcpy(pixels, &pair, sizeof pair);
    }

    bool copy_ = true;
    std::uint32_t pen_ = 0;
    std::uint32_t flip_ = 0;  // the colour bits to flip
    std::uint64_t flips_ = 0; // the same for two pixels
};

} // namespace qv
