/*
 * Builds a Qt dialog from a dialog template and a layout already given in pixels: each item
 * becomes a push button or a plain text edit at its layout rectangle, and is found later by its
 * control id. Button clicks and the reject path call pixel::BoxCommand at once with the dialog's
 * box number. A command therefore reaches the box's dialog procedure or answer without passing
 * through the message queue.
 */
#include "platform/qt/QtDialog.h"

#include "platform/pixelwindow/PixelWindow.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

namespace {

// Rect keeps its far edges and QRect a size, so {10, 20, 110, 70} becomes a 100 x 50 rectangle at
// (10, 20).
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QWidget* MakeButton(const DialogItemTemplate& item, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(item.text), parent);
    button->setDefault((item.style & kStyleDefPushButton) != 0);
    return button;
}

// The edit control is multi-line and wraps at its width, as an edit without
// automatic horizontal scrolling does.
QWidget* MakeEdit(const DialogItemTemplate& item, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setPlainText(QString::fromLatin1(item.text));
    if ((item.style & kStyleReadOnly) != 0) {
        edit->setReadOnly(true);
        // Read-only text can still be selected with the mouse and the keyboard.
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    edit->setVerticalScrollBarPolicy((item.style & kStyleVScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFrameStyle((item.style & kStyleBorder) != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    return edit;
}

} // namespace

QFont DialogFont(const char* faceName, int pointSize) {
    QFont font(QString::fromLatin1(faceName));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

pixel::BaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The font's average character width and line height, as the horizontal and vertical base
    // units.
    return pixel::BaseUnits{metrics.averageCharWidth(), metrics.height()};
}

// The frame's position is relative to the owner's client area; the size is
// the client area's. A caption, a window menu and a close box, and a size
// that cannot change.
Dialog::Dialog(const DialogTemplate& dialogTemplate, const pixel::DialogLayout& layout, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromLatin1(dialogTemplate.caption));
    setFont(DialogFont(dialogTemplate.faceName, dialogTemplate.pointSize));
    const QRect frame = ToQRect(layout.frame);
    // Without an owner, the frame's position is taken from the screen's origin.
    const QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + frame.topLeft());
    setFixedSize(frame.size());
    // layout.items is read at the same index as the template's items, so it needs at least as many
    // entries.
    for (std::size_t i = 0; i < dialogTemplate.items.size(); ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        QWidget* widget = item.kind == DialogItemKind::Button ? MakeButton(item, this) : MakeEdit(item, this);
        widget->setGeometry(ToQRect(layout.items[i]));
        // A repeated id replaces the earlier widget in the lookup.
        widgets_[item.id] = widget;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const int id = item.id;
            connect(button, &QPushButton::clicked, this, [this, id] { pixel::BoxCommand(box, id); });
        }
    }
}

QWidget* Dialog::Widget(int id) const {
    const auto found = widgets_.find(id);
    return found != widgets_.end() ? found->second : nullptr;
}

// Escape and the close box end here. The base class is not called, so the dialog is not hidden
// here, and the cancel goes to the box just as a button's command does.
void Dialog::reject() { pixel::BoxCommand(box, kIdCancel); }

} // namespace qv
