// The main window on Qt 6 Widgets: a pixel window (platform/pixelwindow/)
// shown by a widget.
//
// The client area is a retained image, the window's own memory of what is on
// screen: key commands draw straight into it and the widget shows it. The
// toolkit's backing store keeps the pixels when another window or a box
// covers them, so nothing but the emulation invalidates the window.
#pragma once

#include "platform/pixelwindow/PixelWindow.h"

#include <QImage>
#include <QWidget>

namespace qv {

struct Window final : public QWidget, public pixel::PixelWindow {
public:
    Window();

    LResult Send(unsigned message, WParam wParam, LParam lParam) { return pixel::Send(this, message, wParam, lParam); }
    // Puts what drawing changed on the screen, and nothing else.
    void Present(const ChangedRegion& changed);
    // The canvas has new pixels; the image shows them.
    void WrapCanvas();

    // The frame's size the window was created with; the client area is fitted
    // to it once the window is shown and the frame is known.
    void SetOuterSize(QSize size) { outerSize_ = size; }
    QSize OuterSize() const { return outerSize_; }
    // Shown without a frame yet: a window manager may still add one, and
    // tells its size only after the show, when it frames the window.
    void AwaitFrame() { awaitingFrame_ = true; }

    RasterCanvas& Canvas() { return canvas; }
    const QImage& Image() const { return image_; }
    std::map<unsigned, int>& Timers() { return timers; }
    bool Destroyed() const { return windowDestroyed; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QImage image_;
    QSize outerSize_;
    bool awaitingFrame_ = false;
};

// Resizes the client area so that with its frame the window has its outer size.
void FitClientToOuterSize(Window& window);

// The window system's name for a Qt key, 0 for a key it has none for.
unsigned VirtualKeyOf(int qtKey);

} // namespace qv
