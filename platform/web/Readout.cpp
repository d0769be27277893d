// The readout beside the canvas, after every command and repaint: the
// display's own model, as the core works it out.
#include "app/PageModel.h"
#include "platform/web/Page.h"
#include "platform/web/WebWindow.h"

namespace qv::web {

void UpdateReadout(bool repainted) {
    if (repainted) {
        NoteRepaint();
    }
    page::ShowReadout(ReadoutNow());
}

} // namespace qv::web
