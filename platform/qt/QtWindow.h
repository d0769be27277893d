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

#include <array>
#include <deque>
#include <vector>

namespace qv {

// A key press or release as the X server sent it: one 32-byte event.
using XKeyEventBytes = std::array<char, 32>;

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
    // Keys aimed at the window while that loop is up belong to its dialog, as
    // on the real platform they go to the focus, which the dialog holds. The
    // window system still aims keys typed while the dialog is opening at the
    // window, and stops delivering them once the dialog is up: the dialog
    // takes in those already typed before it shows, and is handed them once
    // it is up. Any left when it ends come back to the window, in order.
    void TakeInTypedKeys();
    void HandTypedKeysToModal();
    // On X the keys typed after that, until the dialog has the focus, come
    // aimed at the window too, and the toolkit drops them unseen: they are
    // held as the X server sent them, and sent again to the dialog once it
    // is active. Keys the server aims at the dialog after the one that ended
    // it are held too, and go to the window.
    bool HoldsKeysFor(WId target) const;
    void HoldKey(const XKeyEventBytes& key);
    bool FeedsKeysTo(WId target) const;
    void FeedHeldKey();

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct TypedKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
    };

    void KeyDown(QKeyEvent* event);
    void SizeCanvas(int width, int height);

    QImage image_;
    bool paintPosted_ = false;
    bool shownOnce_ = false;
    QDialog* modal_ = nullptr;
    std::deque<TypedKey> typedKeys_; // for the modal dialog, oldest first
    std::vector<XKeyEventBytes> heldKeys_;
    bool modalActive_ = false;
    QSize outerSize_;
    bool awaitingFrame_ = false;
    int sentWidth_ = -1;
    int sentHeight_ = -1;
};

// Resizes the client area so that with its frame the window has its outer size.
void FitClientToOuterSize(Window& window);

// Sends a held key to the X window `target`, as if typed there.
void SendXKey(const XKeyEventBytes& key, WId target);
// Starts watching the X server's key events for windows whose dialog is
// opening; once started it stays, and does nothing on other window systems.
void HoldKeysForOpeningModals();

unsigned VirtualKeyOf(int qtKey);

} // namespace qv
