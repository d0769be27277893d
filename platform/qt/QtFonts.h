// Font faces of the Qt program, matched and rendered by Qt.
//
// The program asks for a family and a weight, and a positive height asks for
// a character cell of that height. Qt takes a pixel size instead, so the size
// is chosen here so that the cell (ascent plus descent) is the height asked
// for. The glyph cache over these faces is the pixel window's.
#pragma once

#include "platform/WindowSystem.h"

#include <QFont>

namespace qv::qt {

QFont MatchFont(const FontDescription& description);

} // namespace qv::qt
