// Runs the whole program, WinMain and its message loop, with a script that
// acts as the user once the loop is running. The script may leave the window
// open; it is closed afterwards, so a failed assertion cannot hang the run.
#pragma once

#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace qv::test {

// The box of the program's that is up (a dialog, a message box), or null.
template <typename Box = QDialog> Box* OpenBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = dynamic_cast<Box*>(widget);
        if (box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

inline Window* FindMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<Window*>(widget);
        if (window != nullptr && !window->Destroyed()) {
            return window;
        }
    }
    return nullptr;
}

// Lets Qt deliver what is pending, posted paints included.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// How long a wait goes on before it gives up: a safety net for a condition
// that never comes, so that a busy machine makes a test slower, never failed.
constexpr int kPatienceMs = 60000;

// Asks the condition again after every event, and at least every 10 ms.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = kPatienceMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.start(10);
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The script starts from a timer, not a posted event: Qt does not deliver
// events posted earlier to loops nested inside a posted event's handler.
inline int RunProgram(const std::function<void()>& script) {
    detectorState = DetectorState{};
    QTimer::singleShot(5, [script] {
        script();
        if (Window* window = FindMainWindow()) {
            window->close();
        }
    });
    return WinMain(nullptr, Sw::ShowDefault);
}

} // namespace qv::test
