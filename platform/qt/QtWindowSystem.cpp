// The Qt 6 Widgets backend of the pixel window (platform/pixelwindow/).
//
// Supports: top-level windows as widgets over the retained image, sized by
// the desktop (the outer size asked for, fitted once a window manager has
// framed the window); showing only what drawing changed; periodic Qt timers;
// dialogs from the program's templates and a QMessageBox, shown without Qt's
// modality (the emulation keeps the owner disabled); glyphs from Qt's fonts
// (QtFonts.cpp); keys, reported in the order Qt delivers them.
//
// Every key Qt delivers to one of the program's windows or boxes is taken
// before any widget sees it and reported to the emulation's queue, so where
// it goes is the emulation's decision: keys typed while a box opens are the
// box's, keys after the one that ends it the window's. Qt's own modality is
// not used because it drops keys aimed at a blocked window, which is where
// the X server sends the keys typed before the box has the focus.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <map>
#include <memory>

namespace qv {

namespace pixel {

// A key as Qt delivered it, to be delivered again to the box that takes it.
struct NativeKey {
    std::unique_ptr<QKeyEvent> event;
};

} // namespace pixel

namespace {

class KeyFilter final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct QtBackend {
    std::map<int, QWidget*> boxes; // the boxes up, by the emulation's number
    bool handingKey = false;       // a key on its way to a box, past the filter
    KeyFilter keys;
    bool filtering = false;
};

QtBackend& Backend() {
    static QtBackend backend;
    return backend;
}

void FilterKeys() {
    QtBackend& backend = Backend();
    if (!backend.filtering) {
        backend.filtering = true;
        QCoreApplication::instance()->installEventFilter(&backend.keys);
    }
}

// The window a key aimed at this widget belongs to: a main window, or the
// owner of a box (null for a box without one), up or just closed; false
// when the widget is not the program's. Every QDialog here is a box.
bool OwnerOf(QWidget* widget, Window*& owner) {
    QWidget* top = widget->window();
    if (auto* window = dynamic_cast<Window*>(top)) {
        owner = window;
        return true;
    }
    if (qobject_cast<QDialog*>(top) != nullptr) {
        owner = dynamic_cast<Window*>(top->parentWidget());
        return true;
    }
    return false;
}

// As on the real platform, a key pressed with Alt, Alt itself and F10 are
// system keys: they go to default processing, which closes the window on
// Alt+F4, and never reach the keyboard commands.
pixel::KeyInput KeyInputOf(const QKeyEvent& event) {
    pixel::KeyInput input;
    input.native = std::make_shared<const pixel::NativeKey>(
        pixel::NativeKey{std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event.clone()))});
    const unsigned virtualKey = VirtualKeyOf(event.key());
    if (event.type() != QEvent::KeyPress || virtualKey == 0) {
        return input;
    }
    const bool system =
        event.modifiers().testFlag(Qt::AltModifier) || event.key() == Qt::Key_Alt || virtualKey == Vk::F10;
    input.message = system ? Msg::SysKeyDown : Msg::KeyDown;
    input.virtualKey = virtualKey;
    input.keyData = kKeyPressed | (event.isAutoRepeat() ? kKeyWasDown : 0);
    return input;
}

// Qt offers a key first to the window's QWindow, then to the focus widget;
// it is taken at the widget.
bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || Backend().handingKey) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    Window* owner = nullptr;
    if (widget == nullptr || !OwnerOf(widget, owner)) {
        return false;
    }
    pixel::ReportKey(owner, KeyInputOf(*static_cast<QKeyEvent*>(event)));
    pixel::TakeReported();
    return true;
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

void ShowBox(QWidget* box) {
    box->show();
    box->activateWindow();
}

} // namespace

void FitClientToOuterSize(Window& window) {
    const QSize outer = window.OuterSize();
    const QSize client = ClientSizeFor(window, outer.width(), outer.height());
    if (client != window.size()) {
        window.resize(client);
    }
}

namespace pixel {

PixelWindow& PixelsOf(Window* window) { return *window; }

PixelDialog& RecordOf(Dialog* dialog) { return *dialog; }

namespace backend {

Window* NewWindow(const char* caption, int x, int y, int width, int height) {
    FilterKeys();
    auto* window = new Window();
    window->setWindowTitle(QString::fromLatin1(caption));
    window->move(x, y);
    window->resize(ClientSizeFor(*window, width, height));
    window->SetOuterSize(QSize(width, height));
    return window;
}

void Show(Window* window, int showState) {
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

// The maximum size keeps the pixels within reach, but memory can still run
// out; the window then stays blank, and says why, until it is made smaller.
void CanvasResized(Window* window, bool fits) {
    if (!fits) {
        qWarning("Quorvane: not enough memory to draw a %d x %d window; it stays blank until it is smaller",
                 window->width(), window->height());
    }
    window->WrapCanvas();
}

void Present(Window* window, const ChangedRegion& changed) { window->Present(changed); }

void Hide(Window* window) { window->hide(); }

void Free(Window* window) { window->deleteLater(); }

void Handled(const Message&) {}

int StartTimer(Window* window, unsigned milliseconds) { return window->startTimer(static_cast<int>(milliseconds)); }

void StopTimer(Window* window, int handle) { window->killTimer(handle); }

BaseUnits DialogBaseUnits(const char* faceName, int pointSize) {
    return qv::DialogBaseUnits(DialogFont(faceName, pointSize).resolve(QApplication::font()));
}

Dialog* NewDialog(Window* owner, int box, const DialogTemplate& dialogTemplate, const DialogLayout& layout) {
    FilterKeys();
    auto* dialog = new Dialog(dialogTemplate, layout, owner);
    Backend().boxes[box] = dialog;
    return dialog;
}

void ShowDialog(Dialog* dialog) { ShowBox(dialog); }

// Qt's text field, like the edit control, breaks lines at CR LF, and new text
// starts at the top with the cursor at its start.
void SetControlText(Dialog* dialog, int controlId, const char* text) {
    const QString string = QString::fromLatin1(text);
    QWidget* widget = dialog->Widget(controlId);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setPlainText(string);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(string);
    }
}

void FocusControl(Dialog* dialog, int controlId) {
    if (QWidget* widget = dialog->Widget(controlId)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

// The box answers once, however it finished: a button, Escape, the close box.
void OpenMessageBox(Window* owner, int box, const char* text, const char* caption) {
    FilterKeys();
    auto* messageBox = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(caption), QString::fromLatin1(text),
                                       QMessageBox::Retry | QMessageBox::Cancel, owner);
    messageBox->setDefaultButton(QMessageBox::Retry);
    messageBox->setEscapeButton(QMessageBox::Cancel);
    QObject::connect(messageBox, &QMessageBox::finished, messageBox, [messageBox, box] {
        const bool retry = messageBox->clickedButton() == messageBox->button(QMessageBox::Retry);
        BoxCommand(box, retry ? kIdRetry : kIdCancel);
    });
    Backend().boxes[box] = messageBox;
    ShowBox(messageBox);
}

// The real platform activates the owner when its box ends, so keys go back
// to it; without a window manager that does so, nothing would be active.
void CloseBox(int box) {
    std::map<int, QWidget*>& boxes = Backend().boxes;
    const auto found = boxes.find(box);
    if (found == boxes.end()) {
        return;
    }
    QWidget* widget = found->second;
    boxes.erase(found);
    widget->hide();
    if (auto* owner = dynamic_cast<Window*>(widget->parentWidget()); owner != nullptr && !owner->Destroyed()) {
        owner->activateWindow();
    }
    if (dynamic_cast<Dialog*>(widget) == nullptr) {
        widget->deleteLater();
    }
}

void FreeDialog(Dialog* dialog) { dialog->deleteLater(); }

// To the box's focus, as the key would have gone had the box had the focus
// when it was typed; what the focus does not take goes on to the box.
void HandKeyToBox(int box, const NativeKey& key) {
    const auto found = Backend().boxes.find(box);
    if (found == Backend().boxes.end()) {
        return;
    }
    QWidget* target = found->second->focusWidget() != nullptr ? found->second->focusWidget() : found->second;
    std::unique_ptr<QEvent> event(key.event->clone());
    const bool handing = Backend().handingKey;
    Backend().handingKey = true;
    QApplication::sendEvent(target, event.get());
    Backend().handingKey = handing;
}

// Objects whose deletion was deferred go here too: the program's loops are
// not Qt's, so nothing else would delete them while the program runs.
void WaitForInput() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Wake() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { TakeReported(); }, Qt::QueuedConnection);
}

} // namespace backend

} // namespace pixel

} // namespace qv
