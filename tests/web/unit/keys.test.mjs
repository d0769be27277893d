// The keyboard's keys as the program numbers them, by their place on the
// keyboard (the event's `code`).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pageModule } from './modules.mjs';

const { virtualKeyOf } = await pageModule('keys.js');

const CASES = [
  ['the arrows', ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'], [0x25, 0x26, 0x27, 0x28]],
  ['function keys F1 to F24', ['F1', 'F5', 'F10', 'F12', 'F24'], [0x70, 0x74, 0x79, 0x7B, 0x87]],
  ['no F0 or F25', ['F0', 'F25', 'F01'], [0, 0, 0]],
  ['letters by place, in any layout', ['KeyA', 'KeyQ', 'KeyZ'], [0x41, 0x51, 0x5A]],
  ['digits of the main block', ['Digit0', 'Digit9'], [0x30, 0x39]],
  ['digits of the keypad', ['Numpad0', 'Numpad7', 'Numpad9'], [0x60, 0x67, 0x69]],
  ['both Enters, Escape, Space, Tab, Backspace', ['Enter', 'NumpadEnter', 'Escape', 'Space', 'Tab', 'Backspace'],
    [0x0D, 0x0D, 0x1B, 0x20, 0x09, 0x08]],
  ['either Shift, either Control', ['ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight'],
    [0x10, 0x10, 0x11, 0x11]],
  ['the block above the arrows', ['Insert', 'Delete', 'Home', 'End', 'PageUp', 'PageDown'],
    [0x2D, 0x2E, 0x24, 0x23, 0x21, 0x22]],
  ['Pause and Caps Lock', ['Pause', 'CapsLock'], [0x13, 0x14]],
  ['keys the page cannot name', ['AltLeft', 'MetaLeft', 'IntlBackslash', 'NumpadAdd', '', 'constructor'],
    [0, 0, 0, 0, 0, 0]],
];

for (const [name, codes, keys] of CASES) {
  test(name, () => assert.deepEqual(codes.map(virtualKeyOf), keys));
}
