// The window system of the Qt program: one registered class, its windows as
// Qt widgets, a message loop that runs Qt's until the quit message, Qt timers,
// a QMessageBox, and the raster surface for all drawing.
#include "platform/WindowSystem.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtWindow.h"
#include "platform/raster/RasterSurface.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <deque>
#include <map>
#include <string>

namespace qv {

namespace {

struct QtSystem {
    std::map<std::string, WindowClass> classes;
    bool quitPosted = false;
    int quitCode = 0;
    int failingTimers = 0;
    std::deque<int> boxAnswers;
    int liveObjects = 0;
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

bool RegisterClassExA(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.procedure == nullptr) {
        return false;
    }
    return System().classes.emplace(windowClass.className, windowClass).second;
}

Window* CreateWindowExA(const char* className, const char* caption, int x, int y, int width, int height, Instance*) {
    const auto found = System().classes.find(className != nullptr ? className : "");
    if (found == System().classes.end()) {
        return nullptr;
    }
    auto* window = new Window(found->second.procedure);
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

void TranslateMessage(const Message&) {}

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

bool SetTimer(Window* window, unsigned id, unsigned milliseconds) {
    if (System().failingTimers > 0) {
        --System().failingTimers;
        return false;
    }
    KillTimer(window, id);
    const int qtId = window->startTimer(static_cast<int>(milliseconds));
    if (qtId == 0) {
        return false;
    }
    window->Timers()[id] = qtId;
    return true;
}

void KillTimer(Window* window, unsigned id) {
    const auto found = window->Timers().find(id);
    if (found != window->Timers().end()) {
        window->killTimer(found->second);
        window->Timers().erase(found);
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

void InvalidateRect(Window* window, bool) { window->Invalidate(window->Canvas().Bounds()); }

DrawingSurface* GetDC(Window* window) { return new RasterSurface(window->Canvas(), qt::Glyphs()); }

// The surface is finished first, so the canvas holds all it drew before any
// of it is shown.
void ReleaseDC(Window* window, DrawingSurface* surface) {
    auto* raster = static_cast<RasterSurface*>(surface);
    const ChangedRegion changed = raster->Changed();
    delete raster;
    window->Present(changed);
}

DrawingSurface* BeginPaint(Window* window) {
    const Rect area = window->TakeInvalidArea();
    window->Canvas().Fill(area, kWhite);
    return new RasterSurface(window->Canvas(), qt::Glyphs(), area);
}

// The whole invalid area was cleared, so all of it is shown again.
void EndPaint(Window* window, DrawingSurface* surface) {
    auto* raster = static_cast<RasterSurface*>(surface);
    ChangedRegion changed;
    changed.Add(raster->Clip());
    delete raster;
    window->Present(changed);
}

Pen CreatePen(int width, Color color) {
    ++System().liveObjects;
    return ToPen(new RasterPen{width, color});
}

Font CreateFontIndirectA(const FontDescription& description) {
    ++System().liveObjects;
    return Font{reinterpret_cast<std::uintptr_t>(qt::NewFont(description))};
}

void DeleteObject(Pen pen) {
    if (pen.handle != 0) {
        --System().liveObjects;
        delete &PenOf(pen);
    }
}

void DeleteObject(Font font) {
    if (font.handle != 0) {
        --System().liveObjects;
        delete reinterpret_cast<qt::QtFont*>(font.handle);
    }
}

namespace qt {

void FailNextTimerCreations(int count) { System().failingTimers = count; }

void AnswerNextMessageBoxes(const std::vector<int>& answers) {
    System().boxAnswers.assign(answers.begin(), answers.end());
}

int LiveDrawingObjects() { return System().liveObjects; }

} // namespace qt

} // namespace qv
