#include "model/DrawingKit.h"

namespace qv {

DrawingKit drawingKit;

} // namespace qv
