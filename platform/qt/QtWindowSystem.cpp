// The window system of the Qt program: its windows as Qt widgets over the
// pixel window, a message loop that runs Qt's until the quit message, Qt
// timers and a QMessageBox.
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWindow.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <deque>

namespace qv {

namespace {

struct QtSystem {
    bool quitPosted = false;
    int quitCode = 0;
    std::deque<int> boxAnswers;
};

QtSystem& System() {
    static QtSystem system;
    return system;
}

// The outer size as close to the one asked for as the desktop allows; the
// frame is only known once the window is shown, so the client is fitted then,
// and again once a window manager has framed it.
QSize ClientSizeFor(const QWidget& widget, int outerWidth, int outerHeight) {
    const QSize frame = widget.frameGeometry().size() - widget.size();
    QSize client(outerWidth - frame.width(), outerHeight - frame.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        client = client.boundedTo(screen->availableGeometry().size() - frame);
    }
    return client.expandedTo(QSize(0, 0));
}

void DestroyWindow(Window* window) { window->Destroy(); }

} // namespace

namespace pixel {

PixelWindow& PixelsOf(Window* window) { return *window; }

void Present(Window* window, const ChangedRegion& changed) { window->Present(changed); }

int StartTimer(Window* window, unsigned milliseconds) { return window->startTimer(static_cast<int>(milliseconds)); }

void StopTimer(Window* window, int handle) { window->killTimer(handle); }

} // namespace pixel

Window* CreateWindowExA(const char* className, const char* caption, int x, int y, int width, int height, Instance*) {
    const WindowClass* windowClass = pixel::FindClass(className);
    if (windowClass == nullptr) {
        return nullptr;
    }
    auto* window = new Window(windowClass->procedure);
    window->setWindowTitle(QString::fromLatin1(caption));
    window->move(x, y);
    window->resize(ClientSizeFor(*window, width, height));
    window->SetOuterSize(QSize(width, height));
    window->Send(Msg::Create, 0, 0);
    return window;
}

void ShowWindow(Window* window, int showState) {
    switch (showState) {
    case Sw::Hide:
        window->hide();
        return;
    case Sw::ShowMinimized:
    case Sw::Minimize:
    case Sw::ShowMinNoActive:
        window->showMinimized();
        return;
    case Sw::ShowMaximized:
        window->showMaximized();
        return;
    default:
        window->show();
        break;
    }
    FitClientToOuterSize(*window);
    if (window->frameGeometry().size() == window->size()) {
        window->AwaitFrame();
    }
}

void FitClientToOuterSize(Window& window) {
    const QSize outer = window.OuterSize();
    const QSize client = ClientSizeFor(window, outer.width(), outer.height());
    if (client != window.size()) {
        window.resize(client);
    }
}

void UpdateWindow(Window* window) { window->PaintNowIfInvalid(); }

LResult DefWindowProcA(Window* window, unsigned message, WParam wParam, LParam) {
    switch (message) {
    case Msg::Close:
        DestroyWindow(window);
        return 0;
    case Msg::SysKeyDown:
        if (wParam == Vk::F4) { // Alt+F4: the window menu's Close
            window->Send(Msg::Close, 0, 0);
        }
        return 0;
    case Msg::Paint:
        window->TakeInvalidArea(); // as the real platform validates an unpainted area
        return 0;
    default:
        return 0;
    }
}

// Everything Qt delivers goes to the window procedures as it arrives, as
// sent messages do; the only posted message is the quit message.
bool GetMessageA(Message& message) {
    QtSystem& system = System();
    while (!system.quitPosted) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    system.quitPosted = false;
    message = Message{nullptr, Msg::Quit, static_cast<WParam>(system.quitCode), 0};
    return false;
}

void DispatchMessageA(const Message& message) {
    if (message.window != nullptr) {
        message.window->Send(message.message, message.wParam, message.lParam);
    }
}

void PostQuitMessage(int exitCode) {
    System().quitPosted = true;
    System().quitCode = exitCode;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

// A box whose owner is destroyed while it is up is cancelled.
int MessageBoxA(Window* owner, const char* text, const char* caption, unsigned) {
    if (std::deque<int>& answers = System().boxAnswers; !answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(caption), QString::fromLatin1(text),
                    QMessageBox::Retry | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Retry);
    box.setEscapeButton(QMessageBox::Cancel);
    if (owner != nullptr) {
        owner->BeginModal(&box);
    }
    const int answer = box.exec();
    if (owner != nullptr) {
        owner->EndModal();
        if (owner->Destroyed()) {
            return kIdCancel;
        }
    }
    return answer == QMessageBox::Cancel ? kIdCancel : kIdRetry;
}

void InvalidateRect(Window* window, bool) { window->Invalidate(window->canvas.Bounds()); }

namespace qt {

void AnswerNextMessageBoxes(const std::vector<int>& answers) {
    System().boxAnswers.assign(answers.begin(), answers.end());
}

} // namespace qt

} // namespace qv
