// What a pixel window offers the tests beyond the window system: a way into
// the failure path of timer creation, answers to message boxes without a
// human, and a count of live drawing objects. Nothing here is reachable by
// a user of the program.
#pragma once

#include <vector>

namespace qv::pixel {

// The next `count` timer creations fail, as when the system has none left.
void FailNextTimerCreations(int count);

// The next message boxes return these answers (kIdRetry, kIdCancel, ...), in
// order, without being shown, as if the user had pressed those buttons; a box
// past the last answer is shown as usual. A call replaces answers left over.
void AnswerNextMessageBoxes(const std::vector<int>& answers);

// Pens and fonts created and not yet deleted.
int LiveDrawingObjects();

} // namespace qv::pixel
