// The browser backend's boxes: dialogs from the program's templates and the
// Retry/Cancel box as the page's <dialog> elements, named by the
// emulation's box numbers. Their buttons, Enter (the default button) and
// Escape or the caption's close control, where the box has one (the cancel
// command), come back as the page's command events. A box is captioned by
// what it holds, not by its template's caption. The page routes keys itself while a box is up
// (PageKeys.cpp): the box takes them from the browser, and keys it queued
// for the window before the box opened are dropped, as the window is disabled.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/web/Page.h"
#include "platform/web/PageKeys.h"
#include "platform/web/WebWindow.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace qv {

namespace {

// What the page calls a box, in its caption and to a screen reader, and its
// text: the caption the templates share with the desktop ("Dialog") says
// nothing. And whether its caption has a close control: the desktop's gives
// the cancel command, which the supporting text's procedure ignores, so
// there it would be a control that does nothing.
struct BoxWords {
    int templateId;
    const char* caption;
    const char* textLabel;
    bool closeControl;
};

constexpr BoxWords kBoxWords[] = {
    {IDD_SUPPORT_TEXT, "The detectors and the CISPR requirements", "Supporting text", false},
};

BoxWords WordsFor(const DialogTemplate& dialogTemplate) {
    for (const BoxWords& words : kBoxWords) {
        if (words.templateId == dialogTemplate.id) {
            return words;
        }
    }
    return BoxWords{dialogTemplate.id, dialogTemplate.caption, dialogTemplate.caption, true};
}

// The dialogs' records, the boxes the page has, and those it shows, so that
// closing one it never showed (a dialog ended while it initialised) leaves
// the key routing alone.
struct WebBoxes {
    std::map<int, std::unique_ptr<Dialog>> dialogs;
    std::vector<int> open;
    std::vector<int> shown;
};

bool Forget(std::vector<int>& boxes, int box) {
    const auto found = std::find(boxes.begin(), boxes.end(), box);
    if (found == boxes.end()) {
        return false;
    }
    boxes.erase(found);
    return true;
}

WebBoxes& Boxes() {
    static WebBoxes boxes;
    return boxes;
}

void NoteShown(int box) {
    Boxes().shown.push_back(box);
    web::NoteBoxShown();
}

void AddItem(int box, const DialogItemTemplate& item, const Rect& place, const BoxWords& words) {
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    if (item.kind == DialogItemKind::Button) {
        page::AddButton(box, item.id, item.text, place.left, place.top, width, height,
                        (item.style & kStyleDefPushButton) != 0);
    } else {
        page::AddEdit(box, item.id, words.textLabel, place.left, place.top, width, height,
                      (item.style & kStyleReadOnly) != 0, (item.style & kStyleVScroll) != 0,
                      (item.style & kStyleBorder) != 0);
        page::SetControlText(box, item.id, item.text);
    }
}

} // namespace

namespace pixel {

PixelDialog& RecordOf(Dialog* dialog) { return *dialog; }

namespace backend {

BaseUnits DialogBaseUnits(const char* faceName, int pointSize) {
    BaseUnits base;
    page::DialogBaseUnits(faceName, pointSize, base.x, base.y);
    return base;
}

Dialog* NewDialog(Window*, int box, const DialogTemplate& dialogTemplate, const DialogLayout& layout) {
    const BoxWords words = WordsFor(dialogTemplate);
    const Rect& frame = layout.frame;
    page::OpenDialog(box, words.caption, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                     dialogTemplate.faceName, dialogTemplate.pointSize, kIdCancel, words.closeControl);
    for (std::size_t i = 0; i < dialogTemplate.items.size(); ++i) {
        AddItem(box, dialogTemplate.items[i], layout.items[i], words);
    }
    Boxes().open.push_back(box);
    auto& dialog = Boxes().dialogs[box];
    dialog = std::make_unique<Dialog>();
    return dialog.get();
}

void ShowDialog(Dialog* dialog) {
    page::ShowDialog(dialog->box);
    NoteShown(dialog->box);
}

void SetControlText(Dialog* dialog, int controlId, const char* text) {
    page::SetControlText(dialog->box, controlId, text);
}

void FocusControl(Dialog* dialog, int controlId) { page::FocusControl(dialog->box, controlId); }

void OpenMessageBox(Window*, int box, const char* text, const char* caption) {
    page::OpenMessageBox(box, text, caption, kIdRetry, kIdCancel);
    Boxes().open.push_back(box);
    NoteShown(box);
}

void CloseBox(int box) {
    if (!Forget(Boxes().open, box)) {
        return;
    }
    if (Forget(Boxes().shown, box)) {
        web::NoteBoxClosed();
    }
    page::CloseDialog(box);
}

void FreeDialog(Dialog* dialog) { Boxes().dialogs.erase(dialog->box); }

// The page hands its box the keys itself; none are queued for a box.
void HandKeyToBox(int, const NativeKey&) {}

} // namespace backend

} // namespace pixel

} // namespace qv
