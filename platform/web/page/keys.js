// A key of the keyboard as the program numbers it: by its place on the
// keyboard (the event's `code`), so a letter is the same key in any layout.
import { Vk } from './generated/shared.js';

const NAMED_KEYS = new Map([
  ['Backspace', Vk.Back], ['Tab', Vk.Tab], ['Enter', Vk.Return], ['NumpadEnter', Vk.Return],
  ['ShiftLeft', Vk.Shift], ['ShiftRight', Vk.Shift], ['ControlLeft', Vk.Control], ['ControlRight', Vk.Control],
  ['Pause', Vk.Pause], ['CapsLock', Vk.Capital], ['Escape', Vk.Escape], ['Space', Vk.Space],
  ['PageUp', Vk.Prior], ['PageDown', Vk.Next], ['End', Vk.End], ['Home', Vk.Home],
  ['ArrowLeft', Vk.Left], ['ArrowUp', Vk.Up], ['ArrowRight', Vk.Right], ['ArrowDown', Vk.Down],
  ['Insert', Vk.Insert], ['Delete', Vk.Delete],
]);

// The program names no key of the numeric keypad; the platform numbers its
// digits from here, and the page passes them on as such.
const NUMPAD_0 = 0x60; // eslint-disable-line no-restricted-syntax

// The virtual key for a keyboard `code`, or 0 for a key the page cannot name.
// Letters and digits are their own upper-case ASCII codes.
export function virtualKeyOf(code) {
  if (NAMED_KEYS.has(code)) return NAMED_KEYS.get(code);
  let match;
  if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return Vk.F1 + Number(match[1]) - 1;
  if ((match = /^Key([A-Z])$/.exec(code))) return match[1].charCodeAt(0);
  if ((match = /^Digit([0-9])$/.exec(code))) return match[1].charCodeAt(0);
  if ((match = /^Numpad([0-9])$/.exec(code))) return NUMPAD_0 + Number(match[1]);
  return 0;
}
