// What the Qt platform layer offers its tests beyond the window system and
// the pixel window's own seams (platform/pixelwindow/PixelWindowTesting.h):
// answers to message boxes without a human. Nothing here is reachable by a
// user of the program.
#pragma once

#include <vector>

namespace qv::qt {

// The next message boxes return these answers (kIdRetry, kIdCancel, ...), in
// order, without being shown, as if the user had pressed those buttons; a box
// past the last answer is shown as usual. A call replaces answers left over.
void AnswerNextMessageBoxes(const std::vector<int>& answers);

} // namespace qv::qt
