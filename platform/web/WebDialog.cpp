// Modal dialogs and the message box as <dialog> elements, built from the
// program's dialog templates.
//
// Dialog units become pixels through the dialog font's base units, as the
// real platform converts them. Push buttons, Enter (the default button) and
// Escape or the caption's close control (the cancel command) reach the dialog
// procedure as command messages; the dialog closes only when the procedure
// ends it. While a box is open its loop runs the main window's repaints and
// timer ticks, and drops the keys meant for the main window, which is
// disabled.
#include "platform/WindowSystem.h"
#include "platform/web/Page.h"
#include "platform/web/PageKeys.h"
#include "platform/web/WebWindow.h"
#include "resources/DialogTemplates.h"

namespace qv {

namespace {

struct BaseUnits {
    int x; // pixels per 4 horizontal dialog units
    int y; // pixels per 8 vertical dialog units
};

// What a screen reader calls a box and its text: the caption the templates
// share with the desktop ("Dialog") says nothing.
struct BoxWords {
    int templateId;
    const char* name;
    const char* textLabel;
};

constexpr BoxWords kBoxWords[] = {
    {IDD_SUPPORT_TEXT, "The detectors and the CISPR requirements", "Supporting text"},
};

BoxWords WordsFor(const DialogTemplate& dialogTemplate) {
    for (const BoxWords& words : kBoxWords) {
        if (words.templateId == dialogTemplate.id) {
            return words;
        }
    }
    return BoxWords{dialogTemplate.id, dialogTemplate.caption, dialogTemplate.caption};
}

int ToPixelsX(int units, BaseUnits base) { return units * base.x / 4; }
int ToPixelsY(int units, BaseUnits base) { return units * base.y / 8; }

void AddItem(const Dialog& dialog, const DialogItemTemplate& item, BaseUnits base, const BoxWords& words) {
    const int x = ToPixelsX(item.x, base);
    const int y = ToPixelsY(item.y, base);
    const int width = ToPixelsX(item.width, base);
    const int height = ToPixelsY(item.height, base);
    if (item.kind == DialogItemKind::Button) {
        page::AddButton(dialog.token, item.id, item.text, x, y, width, height, (item.style & kStyleDefPushButton) != 0);
    } else {
        page::AddEdit(dialog.token, item.id, words.textLabel, x, y, width, height, (item.style & kStyleReadOnly) != 0,
                      (item.style & kStyleVScroll) != 0, (item.style & kStyleBorder) != 0);
        page::SetControlText(dialog.token, item.id, item.text);
    }
}

// Runs the page's messages until `done` says the box is finished; commands
// go to `onCommand` when they come from this box.
template <typename Done, typename OnCommand> void RunModalLoop(int token, Done done, OnCommand onCommand) {
    web::NoteBoxShown();
    while (!done()) {
        const Message message = web::NextMessage();
        if (message.message == Msg::Command) {
            if (message.lParam == token) {
                onCommand(static_cast<int>(message.wParam));
            }
            continue;
        }
        if (message.message == Msg::KeyDown) {
            continue;
        }
        DispatchMessageA(message);
    }
    web::NoteBoxClosed();
}

} // namespace

// The template's position is relative to the owner's client area, the
// canvas; its size is the dialog's client area.
LResult DialogBoxParamA(Instance*, int templateId, Window*, DialogProcedure procedure, LParam parameter) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr || procedure == nullptr) {
        return -1;
    }
    Dialog dialog{web::NewBoxToken(), procedure, {}};
    BaseUnits base{};
    page::DialogBaseUnits(dialogTemplate->faceName, dialogTemplate->pointSize, base.x, base.y);
    const BoxWords words = WordsFor(*dialogTemplate);
    page::OpenDialog(dialog.token, dialogTemplate->caption, words.name, ToPixelsX(dialogTemplate->x, base),
                     ToPixelsY(dialogTemplate->y, base), ToPixelsX(dialogTemplate->width, base),
                     ToPixelsY(dialogTemplate->height, base), dialogTemplate->faceName, dialogTemplate->pointSize,
                     kIdCancel);
    for (const DialogItemTemplate& item : dialogTemplate->items) {
        AddItem(dialog, item, base, words);
        dialog.controls.push_back(Control{dialog.token, item.id});
    }
    // A procedure may end the dialog while it initialises it; then it is never shown.
    dialog.Send(Msg::InitDialog, 0, parameter);
    if (!dialog.ended) {
        page::ShowDialog(dialog.token);
        RunModalLoop(
            dialog.token, [&dialog] { return dialog.ended; },
            [&dialog](int id) { dialog.Send(Msg::Command, static_cast<WParam>(id), 0); });
    }
    page::CloseDialog(dialog.token);
    return dialog.result;
}

void EndDialog(Dialog* dialog, LResult result) {
    dialog->result = result;
    dialog->ended = true;
}

// The control lives as long as its dialog; the pointer names it to the page.
Control* GetDlgItem(Dialog* dialog, int controlId) {
    for (Control& control : dialog->controls) {
        if (control.id == controlId) {
            return &control;
        }
    }
    return nullptr;
}

// Text of the edit control breaks lines at CR LF; new text starts at the top
// with the caret at its start.
void SetWindowTextA(Control* control, const char* text) {
    if (control != nullptr) {
        page::SetControlText(control->token, control->id, text != nullptr ? text : "");
    }
}

void SetFocus(Control* control) {
    if (control != nullptr) {
        page::FocusControl(control->token, control->id);
    }
}

// Retry is the default button, and Escape answers Cancel, as the platform's
// box does.
int MessageBoxA(Window*, const char* text, const char* caption, unsigned) {
    const int token = web::NewBoxToken();
    int answer = 0;
    page::OpenMessageBox(token, text, caption, kIdRetry, kIdCancel);
    RunModalLoop(
        token, [&answer] { return answer != 0; },
        [&answer](int id) { answer = id == kIdCancel ? kIdCancel : kIdRetry; });
    page::CloseDialog(token);
    return answer;
}

} // namespace qv
