// A dialog of the program's templates as a Qt widget: the native box the
// emulation (platform/pixelwindow/PixelDialogs.cpp) lays out, opens, feeds
// keys to and closes. Push buttons and Escape or the close box reach the
// emulation as box commands.
#pragma once

#include "platform/pixelwindow/PixelDialog.h"

#include <QDialog>

#include <map>

namespace qv {

struct Dialog final : public QDialog, public pixel::PixelDialog {
public:
    Dialog(const DialogTemplate& dialogTemplate, const pixel::DialogLayout& layout, QWidget* owner);

    // The control's widget, or null.
    QWidget* Widget(int id) const;

    void reject() override; // Escape and the close box

private:
    std::map<int, QWidget*> widgets_;
};

// The font the dialog is shown in, and its base units.
QFont DialogFont(const char* faceName, int pointSize);
pixel::BaseUnits DialogBaseUnits(const QFont& font);

} // namespace qv
