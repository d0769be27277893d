// Links to a state: the page's address follows what the keys have set
// (linkplan.js words it), and opening a link plays the keys that lead there,
// one at a time, so the rules of the keys decide what the display reaches; a
// link the page does not understand is not played at all. Notes under the
// canvas say where a link fell short, and "Copy link" copies the address.
import { nearestSizeFactor, SIZE_FACTORS } from './fitting.js';
import { fragmentOf, parse, planFor } from './linkplan.js';
import { setSizeFactor, sizeFactor } from './screen.js';

const note = document.getElementById('page-note');
const noteText = document.getElementById('page-note-text');
const copy = document.getElementById('copy-link');

let state = { traces: [false, false, false], width: 0, period: 0 };
// The link being played: the keys still to play, what it asked for, the
// limits met on the way, and the state before the key last played.
let plan = null;
let pushKey = null;
let pendingAddress = 0;

function showNote(text) {
  noteText.textContent = text;
  note.hidden = false;
}
document.getElementById('page-note-close').addEventListener('click', () => { note.hidden = true; });

function address() {
  const fragment = fragmentOf(state, sizeFactor());
  return location.href.replace(/#.*$/, '') + (fragment !== '' ? '#' + fragment : '');
}

// One history entry, kept current; written once the keys pause, as a
// browser slows a page that replaces its address many times a second.
function writeAddress() {
  clearTimeout(pendingAddress);
  pendingAddress = 0;
  const wanted = address();
  if (wanted !== location.href) history.replaceState(history.state, '', wanted);
}

export function scheduleAddress() {
  clearTimeout(pendingAddress);
  pendingAddress = setTimeout(writeAddress, 150);
}

function playNext() {
  while (plan.groups.length > 0 && plan.groups[0].count === 0) plan.groups.shift();
  if (plan.groups.length === 0) {
    if (plan.short.length > 0) {
      showNote('The link asked for more than the keys allow on this screen, so the display stops at ' +
        'their limit: ' + plan.short.join('; ') + '.');
    }
    plan = null;
    scheduleAddress();
    return;
  }
  plan.before = { width: state.width, period: state.period };
  plan.groups[0].count--;
  if (!pushKey(plan.groups[0].key)) {
    // A box of the program's is open, or the program has ended.
    plan = null;
    showNote('The link could not be played to its end: the display took no keys.');
    scheduleAddress();
  }
}

// A step that moved nothing is a limit: the rest of that group is dropped.
function afterPlayedKey() {
  const group = plan.groups[0];
  if (group.what !== 'trace' && state[group.what] === plan.before[group.what]) {
    const asked = plan.asked[group.what];
    plan.short.push(`pulse ${group.what} ${state[group.what]} steps of the ${asked} asked for`);
    group.count = 0;
  }
  playNext();
}

const opened = parse(location.hash.replace(/^#/, ''));
if (opened.wrong.length === 0) plan = { groups: planFor(opened.asked), asked: opened.asked, short: [], before: null };
if (opened.wrong.length > 0) {
  showNote('Part of this link was not understood, so the display starts as it always does. Ignored: ' +
    opened.wrong.join(', ') + '.');
} else if (!setSizeFactor(opened.asked.size)) {
  const k = nearestSizeFactor(opened.asked.size);
  setSizeFactor(k);
  const range = `${SIZE_FACTORS[0]} to ${SIZE_FACTORS[SIZE_FACTORS.length - 1]}`;
  showNote(`The link asked for size ${opened.asked.size}; sizes go from ${range}, so it is shown at ${k}.`);
}

copy.addEventListener('mousedown', (event) => event.preventDefault());
copy.addEventListener('click', async () => {
  writeAddress();
  const link = location.href;
  try {
    await navigator.clipboard.writeText(link);
    showNote('Link copied: ' + link);
  } catch {
    showNote('Copy this link (the browser did not let the page do it): ' + link);
  }
});

// The display is shown; `push` gives the program a key and says whether it
// took it.
export function startLink(push) {
  pushKey = push;
}

// After each repaint and each key the program handles.
export function showKeyState(peak, quasiPeak, average, widthSteps, periodSteps, afterKey) {
  state = { traces: [Boolean(peak), Boolean(quasiPeak), Boolean(average)], width: widthSteps, period: periodSteps };
  if (plan && plan.before && afterKey) {
    afterPlayedKey();
  } else if (plan && plan.before) {
    // A resize while playing puts the pulse back to its defaults: its keys
    // are played again, then the traces not yet switched.
    const again = planFor(plan.asked);
    plan.groups = again.filter((g) => g.what !== 'trace').concat(plan.groups.filter((g) => g.what === 'trace'));
    plan.short = [];
    playNext();
  } else if (plan && !plan.before && pushKey) {
    playNext();
  } else if (!plan) {
    scheduleAddress();
  }
}
