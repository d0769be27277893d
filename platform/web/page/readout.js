// The readout beside the canvas, the canvas's accessible description, the
// on-screen keys' pressed state for the traces, and one polite live region
// that says briefly what a command changed, and nothing when it changed
// nothing (words.js words them all). While a key is held or the page plays
// keys itself, the region waits and then says the result once; an arrow key
// that meets its limit says so at once, once a hold.
import { showTracesOn } from './screenkeys.js';
import { markScrolling } from './scrollcue.js';
import { changesBetween, descriptionOf, drawnAsModel, limitWords, readoutOf } from './words.js';

let latest = null; // the model last shown
let before = null; // the model shown before it
let announced = null; // the model the live region last spoke of
let limitSaid = false; // the region says a limit, and nothing has changed since
let pending = false;
const quiet = new Set(); // why the region waits: 'keyboard', 'screen', 'play'

const region = document.getElementById('readout');
const drawnNote = document.getElementById('readout-drawn');
const cueScroll = markScrolling(region, document.getElementById('readout-more'));
const liveRegion = document.getElementById('announcement');

function say(words) {
  liveRegion.textContent = words;
  announced = latest;
}

function speak() {
  if (!announced) {
    say('');
    return;
  }
  const change = changesBetween(announced, latest);
  const keepLimit = limitSaid && change === '';
  limitSaid = false;
  if (!keepLimit) say(change);
}

// A command and the repaint it causes run in one turn of the page's work:
// the region speaks once, of both, when that turn is over.
function announceSoon() {
  if (pending) return;
  pending = true;
  setTimeout(() => {
    pending = false;
    if (quiet.size === 0) speak();
    else if (!announced) announced = latest;
  }, 0);
}

// The region waits while `reason` holds (`on`), and speaks when nothing
// keeps it waiting any more.
export function quieten(reason, on) {
  if (on) {
    quiet.add(reason);
  } else if (quiet.delete(reason) && quiet.size === 0) {
    announceSoon();
  }
}

// After a key the user pressed and the window took: an arrow that moved
// neither the width nor the period met the limit of its rule.
export function noteKeyTaken(key) {
  if (!before || latest.width !== before.width || latest.period !== before.period) return;
  const words = limitWords(key, latest);
  if (words === '' || (limitSaid && liveRegion.textContent === words)) return;
  limitSaid = true;
  say(words);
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
  showTracesOn(on);
  cueScroll();
  before = latest;
  latest = model;
  announceSoon();
}
