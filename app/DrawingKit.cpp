#include "app/DrawingKit.h"

namespace qv {

DrawingKit drawingKit;

} // namespace qv
