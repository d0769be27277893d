// The calls into the page's script. Each body is one line of JavaScript; the
// page's side of it is in page.js, as QvPage.
#include "platform/web/Page.h"

#include "platform/web/PageKeys.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, qv_take_event, (int* out), { return QvPage.takeEvent(out); });
EM_JS(int, qv_take_timer_tick, (), { return QvPage.takeTimerTick(); });
// Unlike the other calls, this one is an EM_ASYNC_JS, so the C++ caller resumes only once the
// promise from nextWake settles; the script's result is awaited rather than returned.
EM_ASYNC_JS(void, qv_wait_for_page, (), { await QvPage.nextWake(); });
EM_JS(int, qv_start_timer, (unsigned milliseconds), { return QvPage.startTimer(milliseconds); });
EM_JS(void, qv_stop_timer, (int handle), { QvPage.stopTimer(handle); });
// UTF8ToString copies the caption into a script string during the call, so the caller's buffer
// only has to last until this returns.
EM_JS(void, qv_set_title, (const char* caption), { QvPage.setTitle(UTF8ToString(caption)); });
// The script fills size through a pointer into the module's memory, width at [0] and height at
// [1]; ShowDisplay below zeroes both first.
EM_JS(void, qv_show_display, (int* size), { QvPage.showDisplay(size); });
EM_JS(void, qv_size_canvas, (int width, int height), { QvPage.sizeCanvas(width, height); });
// rgba and rects are addresses in the module's memory: the script reads the image at width by
// height and count rectangles of four ints each straight from there.
EM_JS(void, qv_put_rectangles, (const void* rgba, int width, int height, const int* rects, int count),
      { QvPage.putRectangles(rgba, width, height, rects, count); });
// The two flags go to the script as 1 or 0, as in the other calls here that take a bool.
EM_JS(void, qv_show_readout,
      (double w, double p, double duty, int drawnW, int drawnP, int has, double average, double meter, int on, int out),
      { QvPage.showReadout(w, p, duty, drawnW, drawnP, has, average, meter, on, out); });
EM_JS(void, qv_show_ended, (int code), { QvPage.showEnded(code); });
EM_JS(void, qv_match_font, (const char* family, int bold, int cell, int* out),
      { QvPage.matchFont(UTF8ToString(family), bold, cell, out); });
EM_JS(int, qv_text_width, (int font, const char* text), { return QvPage.textWidth(font, UTF8ToString(text)); });
EM_JS(void, qv_render_text, (int font, const char* text, int width, int height, int ascent, void* out),
      { QvPage.renderText(font, UTF8ToString(text), width, height, ascent, out); });
EM_JS(void, qv_dialog_base_units, (const char* face, int points, int* out),
      { QvPage.dialogBaseUnits(UTF8ToString(face), points, out); });
EM_JS(void, qv_open_dialog,
      (int token, const char* caption, int x, int y, int w, int h, const char* face, int points, int cancel, int close),
      { QvPage.openDialog(token, UTF8ToString(caption), x, y, w, h, UTF8ToString(face), points, cancel, close); });
EM_JS(void, qv_add_button, (int token, int id, const char* text, int x, int y, int w, int h, int isDefault),
      { QvPage.addButton(token, id, UTF8ToString(text), x, y, w, h, isDefault); });
EM_JS(void, qv_add_edit,
      (int token, int id, const char* label, int x, int y, int w, int h, int readOnly, int scroll, int border),
      { QvPage.addEdit(token, id, UTF8ToString(label), x, y, w, h, readOnly, scroll, border); });
EM_JS(void, qv_set_control_text, (int token, int id, const char* text),
      { QvPage.setControlText(token, id, UTF8ToString(text)); });
EM_JS(void, qv_focus_control, (int token, int id), { QvPage.focusControl(token, id); });
EM_JS(void, qv_show_dialog, (int token), { QvPage.showDialog(token); });
EM_JS(void, qv_close_dialog, (int token), { QvPage.closeDialog(token); });
EM_JS(void, qv_open_message_box, (int token, const char* text, const char* caption, int ok, int cancel),
      { QvPage.openMessageBox(token, UTF8ToString(text), UTF8ToString(caption), ok, cancel); });
// clang-format on

namespace qv::page {

// The page writes the event's two fields into out; they start at zero so an event whose fields the
// page leaves alone reads as 0 and 0. The kind is cast from the script's number as it stands.
Event TakeEvent() {
    int out[2] = {0, 0};
    const int kind = qv_take_event(out);
    return Event{static_cast<EventKind>(kind), out[0], out[1]};
}

int TakeTimerTick() { return qv_take_timer_tick(); }
void WaitForPage() { qv_wait_for_page(); }
int StartTimer(unsigned milliseconds) { return qv_start_timer(milliseconds); }
void StopTimer(int handle) { qv_stop_timer(handle); }

void SetTitle(const char* caption) { qv_set_title(caption); }

// The display is noted as shown once the script has shown it, before the room it gives is handed
// back; a size the page leaves unwritten comes back as 0 by 0.
void ShowDisplay(int& width, int& height) {
    int size[2] = {0, 0};
    qv_show_display(size);
    web::NoteDisplayShown();
    width = size[0];
    height = size[1];
}

void SizeCanvas(int width, int height) { qv_size_canvas(width, height); }

void PutRectangles(const std::uint8_t* rgba, int width, int height, const int* rects, int count) {
    qv_put_rectangles(rgba, width, height, rects, count);
}

void ShowReadout(const Readout& readout) {
    qv_show_readout(readout.pulseWidth, readout.pulsePeriod, readout.dutyCycle, readout.drawnWidth, readout.drawnPeriod,
                    readout.hasLevels ? 1 : 0, readout.averageShare, readout.meterShare, readout.tracesOn,
                    readout.outOfStep ? 1 : 0);
}

// The end is noted on the C++ side before the page is told, so that state is already set by the
// time the page shows the end.
void ShowEnded(int exitCode) {
    web::NoteEnded();
    qv_show_ended(exitCode);
}

// The script fills out in the order of FontMatch's fields: index, ascent, cell height, average
// character width. Any it leaves unwritten come back as zero.
FontMatch MatchFont(const char* family, bool bold, int cellHeight) {
    int out[4] = {0, 0, 0, 0};
    qv_match_font(family, bold ? 1 : 0, cellHeight, out);
    return FontMatch{out[0], out[1], out[2], out[3]};
}

int TextWidth(int font, const char* text) { return qv_text_width(font, text); }

void RenderText(int font, const char* text, int width, int height, int ascent, std::uint8_t* coverage) {
    qv_render_text(font, text, width, height, ascent, coverage);
}

// The page writes the horizontal unit to out[0] and the vertical one to out[1], copied out to x
// and y after the call.
void DialogBaseUnits(const char* face, int pointSize, int& x, int& y) {
    int out[2] = {0, 0};
    qv_dialog_base_units(face, pointSize, out);
    x = out[0];
    y = out[1];
}

// closeControl reaches the script as 1 or 0, and cancelId passes as it is.
void OpenDialog(int token, const char* caption, int x, int y, int width, int height, const char* face, int pointSize,
                int cancelId, bool closeControl) {
    qv_open_dialog(token, caption, x, y, width, height, face, pointSize, cancelId, closeControl ? 1 : 0);
}

void AddButton(int token, int id, const char* text, int x, int y, int width, int height, bool isDefault) {
    qv_add_button(token, id, text, x, y, width, height, isDefault ? 1 : 0);
}

void AddEdit(int token, int id, const char* label, int x, int y, int width, int height, bool readOnly,
             bool verticalScroll, bool border) {
    qv_add_edit(token, id, label, x, y, width, height, readOnly ? 1 : 0, verticalScroll ? 1 : 0, border ? 1 : 0);
}

void SetControlText(int token, int id, const char* text) { qv_set_control_text(token, id, text); }
void FocusControl(int token, int id) { qv_focus_control(token, id); }
void ShowDialog(int token) { qv_show_dialog(token); }
void CloseDialog(int token) { qv_close_dialog(token); }

// defaultId becomes the script's ok argument, the id that openMessageBox is given for its default
// choice, beside cancelId.
void OpenMessageBox(int token, const char* text, const char* caption, int defaultId, int cancelId) {
    qv_open_message_box(token, text, caption, defaultId, cancelId);
}

} // namespace qv::page
