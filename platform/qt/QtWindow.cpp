#include "platform/qt/QtWindow.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace qv {

Window::Window() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setMaximumSize(pixel::kMaxClientSide, pixel::kMaxClientSide);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// The window system takes every key before the widget sees it (the key
// filter in QtWindowSystem.cpp); the shortcut step is accepted, so Tab and
// the function keys come as keys like every other.
bool Window::event(QEvent* event) {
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

void Window::WrapCanvas() {
    image_ = canvas.Width() > 0 && canvas.Height() > 0
                 ? QImage(reinterpret_cast<uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(),
                          static_cast<qsizetype>(canvas.Width()) * 4, QImage::Format_RGB32)
                 : QImage();
}

void Window::resizeEvent(QResizeEvent*) { pixel::ResizeClient(this, width(), height()); }

// Closing is the window procedure's to decide; its default processing
// destroys the window. The close box of a window under a box does nothing,
// as the window is disabled; a close asked for by the program (a signal, a
// session logging out) still goes through.
void Window::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (windowDestroyed || (event->spontaneous() && pixel::BoxOpenOn(this))) {
        return;
    }
    Send(Msg::Close, 0, 0);
}

void Window::timerEvent(QTimerEvent* event) {
    pixel::ReportTimerTick(this, event->timerId());
    pixel::TakeReported();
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
