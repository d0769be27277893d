// Links to a state: the page's address follows what the keys have set
// (linkplan.js words it), and a link opened, when the page loads or later
// in the same page (a fragment pasted into the address, a course page
// pointing its frame at another), plays the keys the program's core plans
// for it on this screen (player.js), so the rules of the keys decide what
// the display reaches. The parts of a link the page understands are kept;
// a note says what it left out and where the keys stopped short. "Copy
// link" copies the address.
import { refit } from './canvas.js';
import { nearestSizeFactor, SIZE_FACTORS } from './fitting.js';
import { fragmentOf, listed, parse } from './linkplan.js';
import { showNote } from './notes.js';
import { displayState, startPlay, whenSettled } from './player.js';
import { planPicture, planSteps } from './program.js';
import { setSizeFactor, sizeFactor } from './screen.js';

const copy = document.getElementById('copy-link');
let pendingAddress = 0;

function address() {
  const state = displayState();
  const fragment = state ? fragmentOf(state, sizeFactor()) : '';
  return location.href.replace(/#.*$/, '') + (fragment !== '' ? '#' + fragment : '');
}

// One history entry, kept current; written once the keys pause, as a
// browser slows a page that replaces its address many times a second. A
// replaced address is no new link: it fires no hashchange.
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

const percent = (share) => (100 * share).toFixed(2) + ' %';

// Where the keys stopped short of what the link asked.
function shortfalls(asked, plan, state) {
  const short = [];
  if (asked.steps) {
    if (plan.widthStopped) short.push(`pulse width ${state.widthSteps} steps of the ${asked.steps.width} asked for`);
    if (plan.periodStopped) short.push(`pulse period ${state.periodSteps} steps of the ${asked.steps.period} asked for`);
    return short;
  }
  const of = (value) => (Number.isNaN(value) ? '' : ` of the ${value.toFixed(2)} % asked for`);
  if (plan.widthStopped) short.push('duty cycle ' + percent(state.duty) + of(asked.duty));
  if (plan.periodStopped) short.push('spacing ' + percent(state.share) + of(asked.spacing));
  return short;
}

// Opens the link in `fragment` on the display, at the page's start or later.
function open(fragment) {
  const { asked, ignored } = parse(fragment);
  const notes = [];
  if (ignored.length > 0) notes.push('Part of this link was not understood and is left out: ' + listed(ignored) + '.');
  const factor = setSizeFactor(asked.size) ? asked.size : nearestSizeFactor(asked.size);
  if (factor !== asked.size) {
    setSizeFactor(factor);
    const range = `${SIZE_FACTORS[0]} to ${SIZE_FACTORS[SIZE_FACTORS.length - 1]}`;
    notes.push(`The link asked for size ${asked.size}; sizes go from ${range}, so it is shown at ${factor}.`);
  }
  refit();
  startPlay({
    plan: () => (asked.steps ? planSteps(asked.steps.width, asked.steps.period, asked.tracesOn)
      : planPicture(asked.duty / 100, asked.spacing / 100, asked.tracesOn)),
    done(plan, state) {
      const short = shortfalls(asked, plan, state);
      if (short.length > 0) {
        notes.push('The link asked for more than the keys allow on this screen, so the display stops at ' +
          'their limit: ' + short.join('; ') + '.');
      }
      if (notes.length > 0) showNote(notes.join(' '));
    },
  });
}

whenSettled(scheduleAddress);
const opened = location.hash.replace(/^#/, '');
if (opened !== '') open(opened);
// The link is the event's own: an address write still pending when it was
// pasted may have put the display's old fragment back in the address since.
window.addEventListener('hashchange', (event) => {
  clearTimeout(pendingAddress);
  open(new URL(event.newURL).hash.replace(/^#/, ''));
});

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
