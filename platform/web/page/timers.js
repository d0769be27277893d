// The program's timers: each a browser interval whose ticks wait in the
// queue for the message loop.
import { dropTick, noteTick } from './queue.js';

const timers = new Map();
let lastTimer = 0;

export function startTimer(milliseconds) {
  const handle = ++lastTimer;
  timers.set(handle, setInterval(() => noteTick(handle), milliseconds));
  return handle;
}

export function stopTimer(handle) {
  clearInterval(timers.get(handle));
  timers.delete(handle);
  dropTick(handle);
}
