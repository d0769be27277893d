// The boxes and loops of the emulation, shared by its files: the message
// queue's side of a dialog or message box, and destruction.
#pragma once

#include "platform/WindowSystem.h"

#include <functional>

namespace qv::pixel {

// A box that is up over `owner` (which may be null) from now on; `dialog` is
// null for a message box. Returns the number that names it.
int OpenNewBox(Window* owner, Dialog* dialog);
// The dialog made for a box opened without one.
void AttachDialog(int box, Dialog* dialog);
// A message box's answer, 0 while there is none.
int BoxAnswer(int box);
// The box is done: the toolkit takes it away, and an owner destroyed
// meanwhile is freed.
void CloseOpenBox(int box);
// Runs the box's loop until `done` or until its owner is destroyed.
void RunModalLoop(int box, Window* owner, const std::function<bool()>& done);

void DestroyWindow(Window* window);

} // namespace qv::pixel
