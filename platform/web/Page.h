// What the window system asks of the page (platform/web/page.js): its queue
// of input events, the canvas, text rendered with the browser's fonts, the
// dialog elements and the readout. These are thin calls into the script; the
// C++ side decides everything else.
#pragma once

#include "app/PageModel.h"

#include <cstdint>

namespace qv::page {

// Input events, in the order the page saw them. A resize is kept only as the
// latest size; timer ticks are kept apart, as the platform delivers them only
// when nothing else is waiting.
enum class EventKind : int { None = 0, Key = 1, Size = 2, Command = 3 };

struct Event {
    EventKind kind = EventKind::None;
    int a = 0; // Key: the virtual key; Size: the width; Command: the control id
    int b = 0; // Key: kKey... flags; Size: the height; Command: the box it came from
};

// What a key event says of its key besides the key.
inline constexpr int kKeyRepeated = 1; // a held key's repeat
inline constexpr int kKeyPlayed = 2;   // played by the page (a link, a resize's return), not pressed

Event TakeEvent();
// The page timer's handle whose period has passed since it was last taken, or 0.
int TakeTimerTick();
// Returns once there is an event or a tick to take; the program waits here
// (Asyncify unwinds the stack and the browser runs on).
void WaitForPage();

int StartTimer(unsigned milliseconds); // 0 when the page cannot have one
void StopTimer(int handle);

// The main window: its caption is the page's title.
void SetTitle(const char* caption);
// The main window: shows the page's display area and gives the room it leaves
// for the canvas, in CSS pixels.
void ShowDisplay(int& width, int& height);
void SizeCanvas(int width, int height);
// Puts the given rectangles (left, top, right, bottom each) of an RGBA image
// of the canvas's size on the canvas.
void PutRectangles(const std::uint8_t* rgba, int width, int height, const int* rects, int count);

// The readout beside the canvas and the words for what the canvas shows.
void ShowReadout(const Readout& readout);
void ShowEnded(int exitCode);

// Fonts: a CSS font list and a cell height become a font the page keeps.
struct FontMatch {
    int index;
    int ascent;
    int cellHeight;
    int averageCharWidth;
};
FontMatch MatchFont(const char* family, bool bold, int cellHeight);
int TextWidth(int font, const char* text);
// Writes the text's coverage (the alpha of black text) into `coverage`,
// width * height bytes, with the baseline at `ascent`.
void RenderText(int font, const char* text, int width, int height, int ascent, std::uint8_t* coverage);

// Dialog elements, named by a token of the window system's.
void DialogBaseUnits(const char* face, int pointSize, int& x, int& y);
// Escape gives `cancelId`, and so does the caption's close control, which
// the box has only with `closeControl`. The caption is also what a screen
// reader calls the box, as an edit's `label` is what it calls the edit.
void OpenDialog(int token, const char* caption, int x, int y, int width, int height, const char* face, int pointSize,
                int cancelId, bool closeControl);
void AddButton(int token, int id, const char* text, int x, int y, int width, int height, bool isDefault);
void AddEdit(int token, int id, const char* label, int x, int y, int width, int height, bool readOnly,
             bool verticalScroll, bool border);
void SetControlText(int token, int id, const char* text);
void FocusControl(int token, int id);
void ShowDialog(int token);
void CloseDialog(int token);
void OpenMessageBox(int token, const char* text, const char* caption, int defaultId, int cancelId);

} // namespace qv::page
