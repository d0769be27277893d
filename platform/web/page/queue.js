// What the program's message loop waits for: the page's input events, in the
// order the page saw them, and the timers' ticks, kept apart as the platform
// delivers them only when nothing else waits. A new size replaces one still
// waiting, as only the latest size matters; a tick not yet taken is not
// repeated.
import { EventKind } from './generated/shared.js';
import { writeInts } from './program.js';

const events = [];
const dueTicks = new Set();
let wake = null;

function wakeUp() {
  if (wake) {
    const resolve = wake;
    wake = null;
    resolve();
  }
}

export function push(kind, a, b) {
  if (kind === EventKind.Size) {
    const waiting = events.findIndex((e) => e.kind === EventKind.Size);
    if (waiting >= 0) events.splice(waiting, 1);
  }
  events.push({ kind, a, b });
  wakeUp();
}

export function noteTick(handle) {
  dueTicks.add(handle);
  wakeUp();
}

export function dropTick(handle) {
  dueTicks.delete(handle);
}

// The oldest event's kind, its two values written to `out`; None when no
// event waits.
export function takeEvent(out) {
  const event = events.shift();
  if (!event) return EventKind.None;
  writeInts(out, event.a, event.b);
  return event.kind;
}

export function takeTimerTick() {
  for (const handle of dueTicks) {
    dueTicks.delete(handle);
    return handle;
  }
  return 0;
}

export function nextWake() {
  if (events.length > 0 || dueTicks.size > 0) return Promise.resolve();
  return new Promise((resolve) => { wake = resolve; });
}
