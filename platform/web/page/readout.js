// The readout beside the canvas, the canvas's accessible description and one
// polite live region that says briefly what a command changed, and nothing
// when it changed nothing (words.js words them all).
import { markScrolling } from './scrollcue.js';
import { changesBetween, descriptionOf, drawnAsModel, readoutOf } from './words.js';

let latest = null; // the model last shown
let announced = null; // the model the live region last spoke of
let pending = false;

const region = document.getElementById('readout');
const drawnNote = document.getElementById('readout-drawn');
const cueScroll = markScrolling(region, document.getElementById('readout-more'));

// A command and the repaint it causes run in one turn of the page's work:
// the region speaks once, of both, when that turn is over.
function announceSoon() {
  if (pending) return;
  pending = true;
  setTimeout(() => {
    pending = false;
    const change = announced ? changesBetween(announced, latest) : '';
    announced = latest;
    document.getElementById('announcement').textContent = change;
  }, 0);
}

// The program's model after each command and repaint (platform/web/Readout.cpp).
export function showReadout(width, period, duty, drawnWidth, drawnPeriod, hasLevels, average, meter, on, outOfStep) {
  const model = { width, period, duty, drawnWidth, drawnPeriod, hasLevels: Boolean(hasLevels), average, meter, on,
    outOfStep: Boolean(outOfStep) };
  const rows = readoutOf(model);
  for (const id of Object.keys(rows)) document.getElementById('readout-' + id).textContent = rows[id];
  drawnNote.hidden = drawnAsModel(model);
  document.getElementById('readout-step').hidden = !model.outOfStep;
  document.getElementById('display-words').textContent = descriptionOf(model);
  cueScroll();
  latest = model;
  announceSoon();
}
