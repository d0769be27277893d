// The growth of a stroke's span table; see SpanTable.h.
#include "platform/raster/SpanTable.h"

#include "platform/raster/RasterAssert.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace qv {

namespace {

// A surface lives for one paint, and a 4K curve takes a few thousand rows:
// start with room for them rather than growing from nothing each time.
constexpr std::size_t kFirstRows = 4096;

} // namespace

int SpanTable::Take(int rows) {
    const std::size_t index = used_;
    used_ += static_cast<std::size_t>(rows);
    if (capacity_ < used_) {
        Grow(index);
    }
    QV_ASSERT(used_ <= INT_MAX, "a stroke's spans are counted in int");
    return static_cast<int>(index);
}

// Spans are written before they are read, so new storage is left as it comes
// (new Span[n] leaves them unset, where a vector would zero them).
void SpanTable::Grow(std::size_t keep) {
    const std::size_t capacity = std::max(2 * used_, kFirstRows);
    std::unique_ptr<Span[]> spans(new Span[capacity]);
    std::copy_n(spans_.get(), keep, spans.get());
    spans_ = std::move(spans);
    capacity_ = capacity;
}

} // namespace qv
