// The keys the page gives the program: the keyboard's, the on-screen keys',
// and those the page plays itself (a link's, a resize's way back), marked as
// played. Which key goes where is the program's routing
// (Module._qv_route_key, platform/web/PageKeys.cpp): to the window, to the
// open box as its cancel or default answer, and whether the browser must
// not act on it. While a key of the keyboard is held, the live region waits.
import { EventKind, KeyEvent, Route } from './generated/shared.js';
import { command, topBox } from './boxes.js';
import { virtualKeyOf } from './keys.js';
import { routeKey } from './program.js';
import { push } from './queue.js';
import { quieten } from './readout.js';

const held = new Set(); // the keyboard's keys down that went to the window

function pushKey(virtualKey, flags) {
  push(EventKind.Key, virtualKey, flags);
}

// A key the page plays, routed as the keyboard's keys are; whether it went
// to the program.
export function playKey(virtualKey) {
  if (!(routeKey(virtualKey, false) & Route.ToWindow)) return false;
  pushKey(virtualKey, KeyEvent.Played);
  return true;
}

// A key of the on-screen keys, named as the keyboard's `code` names it.
export function screenKey(code, repeated) {
  const virtualKey = virtualKeyOf(code);
  if (routeKey(virtualKey, false) & Route.ToWindow) pushKey(virtualKey, repeated ? KeyEvent.Repeated : 0);
}

function release() {
  held.clear();
  quieten('keyboard', false);
}

// A key a box has already handled (its own Enter or Escape) is not routed
// again. The browser's default is prevented here, synchronously, when the
// program keeps the key from it.
window.addEventListener('keydown', (event) => {
  if (event.defaultPrevented) return;
  const virtualKey = virtualKeyOf(event.code);
  const route = routeKey(virtualKey, event.altKey);
  if (route & Route.FromBrowser) event.preventDefault();
  if (route & Route.ToWindow) {
    held.add(event.code);
    quieten('keyboard', true);
    pushKey(virtualKey, event.repeat ? KeyEvent.Repeated : 0);
  }
  const box = topBox();
  if (box && (route & Route.CancelsBox)) command(box.token, box.cancelId);
  if (box && box.defaultId && (route & Route.DefaultOfBox)) command(box.token, box.defaultId);
});
window.addEventListener('keyup', (event) => {
  if (held.delete(event.code) && held.size === 0) release();
});
window.addEventListener('blur', release);
