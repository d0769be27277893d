// The keys the page gives the program: the keyboard's, and those the page
// plays itself (an on-screen key, a link's keys). Which key goes where is
// the program's routing (Module._qv_route_key, platform/web/PageKeys.cpp):
// to the window, to the open box as its cancel or default answer, and
// whether the browser must not act on it.
import { EventKind, Route } from './generated/shared.js';
import { command, topBox } from './boxes.js';
import { virtualKeyOf } from './keys.js';
import { routeKey } from './program.js';
import { push } from './queue.js';

function pushKey(virtualKey, repeated) {
  push(EventKind.Key, virtualKey, repeated ? 1 : 0);
}

// A key the page plays, routed as the keyboard's keys are; whether it went
// to the program.
export function playKey(virtualKey, repeated) {
  if (!(routeKey(virtualKey, false) & Route.ToWindow)) return false;
  pushKey(virtualKey, repeated);
  return true;
}

// A key of the on-screen keys, named as the keyboard's `code` names it.
export function screenKey(code, repeated) {
  playKey(virtualKeyOf(code), repeated);
}

// A key a box has already handled (its own Enter or Escape) is not routed
// again. The browser's default is prevented here, synchronously, when the
// program keeps the key from it.
window.addEventListener('keydown', (event) => {
  if (event.defaultPrevented) return;
  const virtualKey = virtualKeyOf(event.code);
  const route = routeKey(virtualKey, event.altKey);
  if (route & Route.FromBrowser) event.preventDefault();
  if (route & Route.ToWindow) pushKey(virtualKey, event.repeat);
  const box = topBox();
  if (box && (route & Route.CancelsBox)) command(box.token, box.cancelId);
  if (box && box.defaultId && (route & Route.DefaultOfBox)) command(box.token, box.defaultId);
});
