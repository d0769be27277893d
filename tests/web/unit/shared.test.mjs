// What the page shares with the program, as the build writes it from the
// program's headers: the values the platform gives these names.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pageModule } from './modules.mjs';

const { EventKind, KeyEvent, Route, StateReport, TraceOn, Vk } = await pageModule('generated/shared.js');

test('virtual keys are the platform\'s', () => {
  assert.deepEqual({ ...Vk }, {
    Back: 0x08, Tab: 0x09, Return: 0x0D, Shift: 0x10, Control: 0x11, Pause: 0x13, Capital: 0x14, Escape: 0x1B,
    Space: 0x20, Prior: 0x21, Next: 0x22, End: 0x23, Home: 0x24, Left: 0x25, Up: 0x26, Right: 0x27, Down: 0x28,
    Insert: 0x2D, Delete: 0x2E, F1: 0x70, F5: 0x74,
  });
});

test('event kinds and key flags, routing answers, trace flags and state reports are the program\'s', () => {
  assert.deepEqual({ ...EventKind }, { None: 0, Key: 1, Size: 2, Command: 3 });
  assert.deepEqual({ ...KeyEvent }, { Repeated: 1, Played: 2 });
  assert.deepEqual({ ...StateReport }, { Repaint: 0, ResizedRepaint: 1, Key: 2, KeyBeforeRepaint: 3 });
  assert.deepEqual({ ...Route }, { ToWindow: 1, FromBrowser: 2, CancelsBox: 4, DefaultOfBox: 8 });
  assert.deepEqual({ ...TraceOn }, { Peak: 1, QuasiPeak: 2, Average: 4 });
});

test('no script can change them', () => {
  for (const group of [Vk, EventKind, KeyEvent, Route, TraceOn, StateReport]) assert.ok(Object.isFrozen(group));
});
