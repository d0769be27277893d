// The page's side of the browser edition. Its modules are bundled into one
// script that Emscripten links ahead of the compiled program (--pre-js), and
// the program calls into the page through the one global this defines,
// QvPage (the EM_JS lines of platform/web/*.cpp). generated/shared.js is
// written at build time from the program's headers (tools/web/PageConstants.cpp):
// the key codes, event kinds and key flags, routing answers, trace flags and
// the kinds of report of the display's state both sides use.
import './start.js';
import { addButton, addEdit, closeDialog, focusControl, openDialog, openMessageBox, setControlText,
  showDialog } from './boxes.js';
import { putRectangles, refit, sizeCanvas } from './canvas.js';
import { setTitle, showDisplay, showEnded } from './display.js';
import { dialogBaseUnits, matchFirstFonts, matchFont, renderText, textWidth } from './fonts.js';
import { screenKey } from './input.js';
import { scheduleAddress } from './link.js';
import { showDisplayState } from './player.js';
import { nextWake, takeEvent, takeTimerTick } from './queue.js';
import { quieten, showReadout } from './readout.js';
import { minimumSize, setMinimumSize, startSizeControl } from './screen.js';
import { startScreenKeys } from './screenkeys.js';
import { startTimer, stopTimer } from './timers.js';

// A new size factor gives the canvas a new size and the address a new part.
startSizeControl(() => {
  refit();
  scheduleAddress();
});
// The live region waits while an on-screen key is held.
startScreenKeys(screenKey, (on) => quieten('screen', on));

globalThis.QvPage = {
  // The message loop.
  takeEvent,
  takeTimerTick,
  nextWake,
  startTimer,
  stopTimer,
  // The main window and its canvas.
  setTitle,
  showDisplay,
  sizeCanvas,
  putRectangles,
  showEnded,
  setMinimumClientSize: setMinimumSize,
  // Fonts.
  matchFont,
  textWidth,
  renderText,
  dialogBaseUnits,
  // Boxes.
  openDialog,
  addButton,
  addEdit,
  setControlText,
  focusControl,
  showDialog,
  closeDialog,
  openMessageBox,
  // The readout, and the state the page's address and its played keys follow.
  showReadout,
  showDisplayState,
  // Read by the page's tests: the display's minimum size as the program measured it.
  minimumClientSize: minimumSize,
};

// The program compiles meanwhile (start.js).
matchFirstFonts();
