// What the browser edition offers its tests beyond the window system: a way
// into the failure path of timer creation, and a count of live drawing
// objects. The page reaches them through the test exports of TestExports.cpp.
#pragma once

namespace qv::web {

// The next `count` timer creations fail, as when the system has none left.
void FailNextTimerCreations(int count);

// Pens and fonts created and not yet deleted.
int LiveDrawingObjects();

} // namespace qv::web
