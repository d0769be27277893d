// The on-screen keys: each button names its key as the keyboard's `code`
// does (data-key="ArrowUp") and sends it as the keyboard would. Held down
// with a pointer, a key repeats as a held keyboard key does: after a delay,
// then at the keyboard's usual rate, each repeat marked as one. It stops on
// release, when the pointer leaves the key, and when a box opens. Pressed
// from the keyboard (Enter or Space on the focused button), it sends one key.

const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 33; // some 30 a second

let held = null; // { button, timer }

export function releaseHeldKey() {
  if (!held) return;
  clearTimeout(held.timer);
  clearInterval(held.timer);
  held = null;
}

// `send(code, repeated)` gives a key to the display.
export function startScreenKeys(send) {
  const hold = (button) => {
    releaseHeldKey();
    const code = button.dataset.key;
    send(code, false);
    held = { button, timer: 0 };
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
  window.addEventListener('blur', releaseHeldKey);
}
