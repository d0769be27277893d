// What a toolkit that shows a pixel window provides: its backend. Everything
// else of the window system is the emulation's (platform/pixelwindow/), written
// once; each toolkit (platform/qt/, platform/web/) defines these calls, keeps
// all its own state in one record, and says at the top of its file what it
// supports. Input comes the other way, reported with the calls at the end of
// PixelWindow.h.
#pragma once

#include "platform/pixelwindow/PixelDialog.h"
#include "platform/pixelwindow/PixelWindow.h"

namespace qv::pixel {

// The window record of a toolkit's window, and the dialog record of its dialog.
PixelWindow& PixelsOf(Window* window);
PixelDialog& RecordOf(Dialog* dialog);

namespace backend {

// Show a changed region -------------------------------------------------------
// A new window, not yet shown; null when the toolkit cannot have another.
Window* NewWindow(const char* caption, int x, int y, int width, int height);
// Shows the window as the show state says; the first show gives the client
// its size, through ResizeClient.
void Show(Window* window, int showState);
// The canvas has new pixels, or none when they did not fit in memory.
void CanvasResized(Window* window, bool fits);
// Puts these rectangles of the canvas on the screen.
void Present(Window* window, const ChangedRegion& changed);
// The window was destroyed: it goes from the screen at once, and its record
// may be freed once no loop of a box over it runs any more.
void Hide(Window* window);
void Free(Window* window);
// The window procedure has handled a message from a loop or UpdateWindow.
void Handled(const Message& message);

// Start and stop a timer ------------------------------------------------------
// The toolkit's handle of a new periodic timer, or 0 when it has none left.
int StartTimer(Window* window, unsigned milliseconds);
void StopTimer(Window* window, int handle);

// Open a native box -----------------------------------------------------------
BaseUnits DialogBaseUnits(const char* faceName, int pointSize);
// The dialog with its controls, not yet shown; `box` names it in commands.
Dialog* NewDialog(Window* owner, int box, const DialogTemplate& dialogTemplate, const DialogLayout& layout);
void ShowDialog(Dialog* dialog);
void SetControlText(Dialog* dialog, int controlId, const char* text);
void FocusControl(Dialog* dialog, int controlId);
// A Retry/Cancel box, shown at once: Retry is the default, Escape answers Cancel.
void OpenMessageBox(Window* owner, int box, const char* text, const char* caption);
// Takes the box from the screen, as soon as it has ended; a second call does
// nothing. A dialog's record lives on until FreeDialog.
void CloseBox(int box);
void FreeDialog(Dialog* dialog);
// A key that the box takes: its focus handles it as if typed there.
void HandKeyToBox(int box, const NativeKey& key);

// Give a glyph mask -----------------------------------------------------------
// MatchFace, TextAdvance, RenderMask, DeleteFace and SystemFaceName, declared
// with the glyph cache over them in platform/pixelwindow/PixelFonts.h.

// Report input as messages ----------------------------------------------------
// Returns once the toolkit has reported something, or may have; the loop
// looks again.
void WaitForInput();
// Makes a wait return soon, so that a loop looks again.
void Wake();

} // namespace backend

} // namespace qv::pixel
