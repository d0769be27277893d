// The on-screen keys: each button names its key as the keyboard's `code`
// does (data-key="ArrowUp") and sends it as the keyboard would. Held down
// with a pointer, an arrow repeats as a held keyboard key does: after a
// delay, then at the keyboard's usual rate, each repeat marked as one; the
// other keys go once a press, so a long press on F1 is one toggle. A hold
// stops on release, when the pointer leaves the key, and when a box opens;
// the page is told when a hold starts and stops. Pressed from the keyboard
// (Enter or Space on the focused button), a key goes once. F1 to F3 say
// whether their trace is on (aria-pressed).
import { TraceOn } from './generated/shared.js';

const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 33; // some 30 a second
const REPEATING = new Set(['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft']);
const TOGGLES = [{ code: 'F1', bit: TraceOn.Peak }, { code: 'F2', bit: TraceOn.QuasiPeak },
  { code: 'F3', bit: TraceOn.Average }];

let held = null; // { button, timer }
let holding = () => {};

export function releaseHeldKey() {
  if (!held) return;
  clearTimeout(held.timer);
  clearInterval(held.timer);
  held = null;
  holding(false);
}

// The traces that are on, as bits, on the keys that toggle them.
export function showTracesOn(tracesOn) {
  for (const toggle of TOGGLES) {
    const button = document.querySelector(`#keys button[data-key="${toggle.code}"]`);
    button.setAttribute('aria-pressed', (tracesOn & toggle.bit) !== 0 ? 'true' : 'false');
  }
}

// `send(code, repeated)` gives a key to the display; `whileHeld(on)` hears
// when a hold starts and stops.
export function startScreenKeys(send, whileHeld) {
  holding = whileHeld;
  const hold = (button) => {
    releaseHeldKey();
    const code = button.dataset.key;
    holding(true);
    held = { button, timer: 0 };
    send(code, false);
    if (!REPEATING.has(code)) return;
    held.timer = setTimeout(() => {
      if (!held || held.button !== button) return;
      send(code, true);
      held.timer = setInterval(() => send(code, true), REPEAT_INTERVAL_MS);
    }, REPEAT_DELAY_MS);
  };

  for (const button of document.querySelectorAll('#keys button[data-key]')) {
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      hold(button);
    });
    for (const type of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(type, releaseHeldKey);
    // A click from a pointer was the press above; one from the keyboard has no pointer.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) send(button.dataset.key, false);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  showTracesOn(0);
  window.addEventListener('blur', releaseHeldKey);
}
