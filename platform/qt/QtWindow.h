// The main window on Qt 6 Widgets, a pixel window (platform/pixelwindow/)
// shown by a widget.
//
// The client area is a retained image, the window's own memory of what is on
// screen: key commands draw straight into it and the widget shows it. A paint
// message goes to the window procedure after the first show, after every size
// change (the whole area is invalid) and after invalidation; nothing else
// invalidates it, because the toolkit's backing store keeps the pixels when
// another window or a dialog covers them.
#pragma once

#include "platform/pixelwindow/PixelWindow.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

namespace qv {

struct Window final : public QWidget, public pixel::PixelWindow {
public:
    explicit Window(WindowProcedure procedure);

    LResult Send(unsigned message, WParam wParam, LParam lParam);
    void Invalidate(const Rect& area);
    void PaintNowIfInvalid();
    Rect TakeInvalidArea();
    void Destroy();
    // Puts what drawing changed on the screen, and nothing else.
    void Present(const ChangedRegion& changed);

    // A modal loop the window owns, a dialog's or a message box's, runs
    // between these two. Destroying the window meanwhile ends that loop and
    // leaves the window to be deleted once the loop has returned: the loop
    // lives on a stack frame below the window's own handler, and the window
    // would otherwise take the dialog, its child, with it.
    void BeginModal(QDialog* dialog);
    void EndModal();

    // The frame's size the window was created with; the client area is fitted
    // to it once the window is shown and the frame is known.
    void SetOuterSize(QSize size) { outerSize_ = size; }
    QSize OuterSize() const { return outerSize_; }

    RasterCanvas& Canvas() { return canvas; }
    const QImage& Image() const { return image_; }
    std::map<unsigned, int>& Timers() { return timers; }
    bool Destroyed() const { return windowDestroyed; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void KeyDown(QKeyEvent* event);
    void SizeCanvas(int width, int height);

    QImage image_;
    bool paintPosted_ = false;
    bool shownOnce_ = false;
    QDialog* modal_ = nullptr;
    QSize outerSize_;
    int sentWidth_ = -1;
    int sentHeight_ = -1;
};

unsigned VirtualKeyOf(int qtKey);

} // namespace qv
