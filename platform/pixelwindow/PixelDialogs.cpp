// Modal dialogs from the program's templates and the Retry/Cancel box, over
// the toolkit's native boxes.
//
// Dialog units become pixels through the dialog font's base units, as the
// real platform converts them. Push buttons, Enter (the default button) and
// Escape or the close box (the cancel command) reach the dialog procedure as
// command messages; the dialog closes only when the procedure ends it, and a
// procedure may end it while it initialises it, when it is never shown.
// While a box is up its loop runs the owner's repaints and timer ticks, and
// every key goes to the box: the owner is disabled.
#include "platform/pixelwindow/PixelBackend.h"
#include "platform/pixelwindow/PixelLoops.h"
#include "platform/pixelwindow/PixelWindowTesting.h"

#include <deque>

namespace qv {

namespace pixel {

namespace {

std::deque<int>& BoxAnswers() {
    static std::deque<int> answers;
    return answers;
}

} // namespace

Rect ToPixels(int x, int y, int width, int height, BaseUnits base) {
    const int left = x * base.x / 4;
    const int top = y * base.y / 8;
    return Rect{left, top, left + width * base.x / 4, top + height * base.y / 8};
}

DialogLayout LayOut(const DialogTemplate& dialogTemplate, BaseUnits base) {
    DialogLayout layout;
    layout.frame = ToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.width, dialogTemplate.height, base);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        layout.items.push_back(ToPixels(item.x, item.y, item.width, item.height, base));
    }
    return layout;
}

void AnswerNextMessageBoxes(const std::vector<int>& answers) { BoxAnswers().assign(answers.begin(), answers.end()); }

} // namespace pixel

// The template's position is relative to the owner's client area; its size
// is the dialog's client area. A dialog whose owner is already destroyed
// does not open.
LResult DialogBoxParamA(Instance*, int templateId, Window* owner, DialogProcedure procedure, LParam parameter) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr || procedure == nullptr) {
        return -1;
    }
    if (owner != nullptr && pixel::PixelsOf(owner).windowDestroyed) {
        return 0;
    }
    const pixel::BaseUnits base = pixel::backend::DialogBaseUnits(dialogTemplate->faceName, dialogTemplate->pointSize);
    const int box = pixel::OpenNewBox(owner, nullptr);
    Dialog* dialog = pixel::backend::NewDialog(owner, box, *dialogTemplate, pixel::LayOut(*dialogTemplate, base));
    pixel::PixelDialog& record = pixel::RecordOf(dialog);
    record.box = box;
    record.procedure = procedure;
    for (const DialogItemTemplate& item : dialogTemplate->items) {
        record.controls.push_back(Control{dialog, item.id});
    }
    pixel::AttachDialog(box, dialog);
    procedure(dialog, Msg::InitDialog, 0, parameter);
    if (!record.ended) {
        pixel::backend::ShowDialog(dialog);
        pixel::RunModalLoop(box, owner, [&record] { return record.ended; });
    }
    const LResult result = record.result;
    pixel::CloseOpenBox(box);
    pixel::backend::FreeDialog(dialog);
    return result;
}

// The dialog leaves the screen at once; its loop returns once the message
// that ended it has been handled.
void EndDialog(Dialog* dialog, LResult result) {
    pixel::PixelDialog& record = pixel::RecordOf(dialog);
    record.result = result;
    record.ended = true;
    pixel::backend::CloseBox(record.box);
}

// The control lives as long as its dialog.
Control* GetDlgItem(Dialog* dialog, int controlId) {
    for (Control& control : pixel::RecordOf(dialog).controls) {
        if (control.id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

// The edit control's text breaks lines at CR LF; new text starts at the top
// with the caret at its start.
void SetWindowTextA(Control* control, const char* text) {
    if (control != nullptr) {
        pixel::backend::SetControlText(control->dialog, control->id, text != nullptr ? text : "");
    }
}

void SetFocus(Control* control) {
    if (control != nullptr) {
        pixel::backend::FocusControl(control->dialog, control->id);
    }
}

// A box whose owner is destroyed while it is up is cancelled.
int MessageBoxA(Window* owner, const char* text, const char* caption, unsigned) {
    if (std::deque<int>& answers = pixel::BoxAnswers(); !answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    const int box = pixel::OpenNewBox(owner, nullptr);
    pixel::backend::OpenMessageBox(owner, box, text != nullptr ? text : "", caption != nullptr ? caption : "");
    pixel::RunModalLoop(box, owner, [box] { return pixel::BoxAnswer(box) != 0; });
    const int answer = pixel::BoxAnswer(box);
    pixel::CloseOpenBox(box);
    return answer != 0 ? answer : kIdCancel;
}

} // namespace qv
