#include "platform/qt/QtWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace qv {

namespace {

// Passes of the event loop that take in what the window system has already
// read: its reader hands key presses on, and they are delivered, a pass later.
constexpr int kTypeAheadPasses = 3;

} // namespace

Window::Window(WindowProcedure windowProcedure) {
    procedure = windowProcedure;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setMaximumSize(pixel::kMaxClientSide, pixel::kMaxClientSide);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

LResult Window::Send(unsigned message, WParam wParam, LParam lParam) {
    return procedure(this, message, wParam, lParam);
}

// Paint messages are posted, so several invalidations make one repaint.
void Window::Invalidate(const Rect& area) {
    invalid = Intersect(Union(invalid, area), canvas.Bounds());
    if (invalid.Empty() || paintPosted_ || windowDestroyed) {
        return;
    }
    paintPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            paintPosted_ = false;
            PaintNowIfInvalid();
        },
        Qt::QueuedConnection);
}

void Window::PaintNowIfInvalid() {
    if (!invalid.Empty() && !windowDestroyed) {
        Send(Msg::Paint, 0, 0);
    }
}

Rect Window::TakeInvalidArea() {
    const Rect area = invalid;
    invalid = Rect{};
    return area;
}

void Window::Destroy() {
    if (windowDestroyed) {
        return;
    }
    Send(Msg::Destroy, 0, 0);
    windowDestroyed = true;
    pixel::StopTimers(this);
    hide();
    if (modal_ != nullptr) {
        modal_->done(QDialog::Rejected);
        return;
    }
    deleteLater();
}

void Window::BeginModal(QDialog* dialog) {
    modal_ = dialog;
    modalActive_ = false;
    dialog->installEventFilter(this);
    HoldKeysForOpeningModals();
}

void Window::EndModal() {
    modal_ = nullptr;
    if (windowDestroyed) {
        typedKeys_.clear();
        heldKeys_.clear();
        deleteLater();
        return;
    }
    for (const TypedKey& typed : typedKeys_) {
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, typed.key, typed.modifiers, typed.text, typed.autoRepeat));
    }
    typedKeys_.clear();
    for (const XKeyEventBytes& key : heldKeys_) {
        SendXKey(key, winId());
    }
    heldKeys_.clear();
}

// Timers wait: a timer's handler may expect the dialog to be up already.
void Window::TakeInTypedKeys() {
    for (int i = 0; i < kTypeAheadPasses; ++i) {
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    }
}

// One key at a time, each to the focus as it then is; a key that ends the
// dialog leaves the rest for the window.
void Window::HandTypedKeysToModal() {
    while (modal_ != nullptr && modal_->isVisible() && !typedKeys_.empty()) {
        const TypedKey typed = typedKeys_.front();
        typedKeys_.pop_front();
        QWidget* focus = modal_->focusWidget() != nullptr ? modal_->focusWidget() : modal_;
        QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, typed.text, typed.autoRepeat);
        QApplication::sendEvent(focus, &press);
    }
}

// Keys for the window while its dialog opens, and keys for a dialog that has
// ended but whose loop has not yet returned: they come after the key that
// ended it, and belong to the window.
bool Window::HoldsKeysFor(WId target) const {
    if (modal_ == nullptr || windowDestroyed) {
        return false;
    }
    return (!modalActive_ && internalWinId() == target) || (!modal_->isVisible() && modal_->internalWinId() == target);
}

void Window::HoldKey(const XKeyEventBytes& key) { heldKeys_.push_back(key); }

bool Window::FeedsKeysTo(WId target) const {
    return modal_ != nullptr && modalActive_ && modal_->internalWinId() == target;
}

// Held keys go through the X server one at a time, the next once the
// toolkit has handled the last, for the same reason.
void Window::FeedHeldKey() {
    if (modal_ != nullptr && modalActive_ && modal_->isVisible() && !heldKeys_.empty()) {
        SendXKey(heldKeys_.front(), modal_->winId());
        heldKeys_.erase(heldKeys_.begin());
    }
}

// The dialog has the focus now: the keys held for it go to it through the X
// server, as if typed there.
bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == modal_ && event->type() == QEvent::WindowActivate && !modalActive_) {
        modalActive_ = true;
        FeedHeldKey();
    }
    return false;
}

// Keys go to the window procedure before Qt's own handling, so Tab and the
// function keys are the program's like every other key.
bool Window::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        KeyDown(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (awaitingFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameGeometry().size() != size()) {
        awaitingFrame_ = false;
        FitClientToOuterSize(*this);
    }
    return QWidget::event(event);
}

// As on the real platform, a key pressed with Alt, Alt itself and F10 are
// system keys: they go to default processing, which closes the window on
// Alt+F4, and never reach the keyboard commands.
void Window::KeyDown(QKeyEvent* event) {
    if (modal_ != nullptr && !windowDestroyed) {
        typedKeys_.push_back(TypedKey{event->key(), event->modifiers(), event->text(), event->isAutoRepeat()});
        HandTypedKeysToModal();
        return;
    }
    const unsigned virtualKey = VirtualKeyOf(event->key());
    if (virtualKey == 0 || windowDestroyed) {
        return;
    }
    const bool system =
        event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Alt || virtualKey == Vk::F10;
    const LParam keyData = kKeyPressed | (event->isAutoRepeat() ? kKeyWasDown : 0);
    Send(system ? Msg::SysKeyDown : Msg::KeyDown, virtualKey, keyData);
}

void Window::Present(const ChangedRegion& changed) {
    QRegion region;
    for (const Rect& r : changed) {
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    update(region);
}

// Only the event's rectangles are copied: after a key command that is the
// little the command changed, not the whole client area.
void Window::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        painter.drawImage(r.topLeft(), image_, r);
    }
}

// The maximum size keeps the pixels within reach, but memory can still run
// out; the window then stays blank, and says why, until it is made smaller.
void Window::SizeCanvas(int width, int height) {
    if (!pixel::ResizeCanvas(canvas, width, height)) {
        qWarning("Quorvane: not enough memory to draw a %d x %d window; it stays blank until it is smaller", width,
                 height);
    }
    image_ = canvas.Width() > 0 && canvas.Height() > 0
                 ? QImage(reinterpret_cast<uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(),
                          static_cast<qsizetype>(canvas.Width()) * 4, QImage::Format_RGB32)
                 : QImage();
}

// The class redraws on any change of width or height, so a new size makes the
// whole client area invalid.
void Window::resizeEvent(QResizeEvent*) {
    if (width() == sentWidth_ && height() == sentHeight_) {
        return;
    }
    sentWidth_ = width();
    sentHeight_ = height();
    SizeCanvas(width(), height());
    Send(Msg::Size, 0, MakeLParam(width(), height()));
    Invalidate(canvas.Bounds());
}

void Window::showEvent(QShowEvent*) {
    if (!shownOnce_) {
        shownOnce_ = true;
        Invalidate(canvas.Bounds());
    }
}

// Closing is the window procedure's to decide; its default processing
// destroys the window.
void Window::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!windowDestroyed) {
        Send(Msg::Close, 0, 0);
    }
}

void Window::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : timers) {
        if (qtId == event->timerId()) {
            Send(Msg::Timer, id, 0);
            return;
        }
    }
}

unsigned VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return Vk::Left;
    case Qt::Key_Up:
        return Vk::Up;
    case Qt::Key_Right:
        return Vk::Right;
    case Qt::Key_Down:
        return Vk::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Vk::Return;
    case Qt::Key_Escape:
        return Vk::Escape;
    case Qt::Key_Backspace:
        return Vk::Back;
    case Qt::Key_Tab:
        return Vk::Tab;
    case Qt::Key_Shift:
        return Vk::Shift;
    case Qt::Key_Control:
        return Vk::Control;
    case Qt::Key_Alt:
        return Vk::Menu;
    case Qt::Key_Pause:
        return Vk::Pause;
    case Qt::Key_CapsLock:
        return Vk::Capital;
    case Qt::Key_Space:
        return Vk::Space;
    case Qt::Key_PageUp:
        return Vk::Prior;
    case Qt::Key_PageDown:
        return Vk::Next;
    case Qt::Key_End:
        return Vk::End;
    case Qt::Key_Home:
        return Vk::Home;
    case Qt::Key_Insert:
        return Vk::Insert;
    case Qt::Key_Delete:
        return Vk::Delete;
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return Vk::F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return static_cast<unsigned>(qtKey); // the same codes as the virtual keys
    }
    return 0;
}

} // namespace qv
