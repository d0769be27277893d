// Dialogs of a pixel window, built from the program's dialog templates: the
// record the emulation keeps of each, and the template laid out in pixels.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/raster/RasterCanvas.h"
#include "resources/DialogTemplates.h"

#include <vector>

namespace qv {

struct Control {
    Dialog* dialog;
    int id;
};

namespace pixel {

// What the emulation keeps of a dialog; a toolkit's Dialog carries it.
struct PixelDialog {
    int box = 0; // names the box to the toolkit and in its commands
    DialogProcedure procedure = nullptr;
    std::vector<Control> controls;
    LResult result = 0;
    bool ended = false;
};

// Pixels per 4 horizontal and per 8 vertical dialog units: the dialog
// font's average character width and its height, as the platform converts.
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// The dialog's frame (its position relative to the owner's client area,
// the size of its client area) and each item's place in it, in pixels.
struct DialogLayout {
    Rect frame;
    std::vector<Rect> items; // in the template's order
};

// Each of position and size is converted on its own, so the size of an item
// does not depend on where it stands.
Rect ToPixels(int x, int y, int width, int height, BaseUnits base);
DialogLayout LayOut(const DialogTemplate& dialogTemplate, BaseUnits base);

} // namespace pixel

} // namespace qv
