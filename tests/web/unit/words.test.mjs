// The display in words: decibels, the readout's rows, the canvas's
// description and what a command changed. Levels are shares of the pulse
// amplitude; the decibels below are 20 log10 of them, worked out apart.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pageModule } from './modules.mjs';

const { changesBetween, decibels, descriptionOf, limitWords, readoutOf } = await pageModule('words.js');

const PEAK = 1, QUASI_PEAK = 2, AVERAGE = 4;

// The default pulse with every trace on: 10 px wide every 50 px, drawn so.
const MODEL = { width: 10, period: 50, duty: 0.2, drawnWidth: 10, drawnPeriod: 50, hasLevels: true, average: 0.195,
  meter: 0.7, on: PEAK | QUASI_PEAK | AVERAGE, outOfStep: false };
// The default pulse of a client 1079 px wide: w = 10.79 and P = 53.95,
// drawn 10 px every 53 px (10/53 = 18.87 %), the average line at 71 of 357 px.
const UNEVEN = { width: 10.79, period: 53.95, duty: 10.79 / 53.95, drawnWidth: 10, drawnPeriod: 53, hasLevels: true,
  average: 71 / 357, meter: 0.7, on: AVERAGE, outOfStep: false };
const OUT_OF_STEP = 'The resize cleared the traces while their keys stayed on; F5 brings them back in step';

describe('decibels', () => {
  const CASES = [
    ['the full amplitude', 1, '0.0 dB'],
    ['half of it, -6.0206', 0.5, '-6.0 dB'],
    ['a tenth', 0.1, '-20.0 dB'],
    ['a fifth, -13.979', 0.2, '-14.0 dB'],
    ['a level just below the peak rounds to 0.0, not -0.0 (-0.0087)', 0.999, '0.0 dB'],
    ['the first level below that shows (-0.0873)', 0.99, '-0.1 dB'],
    ['a small level (-46.0206)', 0.005, '-46.0 dB'],
    ['above the peak (+6.0206)', 2, '6.0 dB'],
    ['no level', 0, '-\u221e dB'],
    ['a negative share', -0.5, '-\u221e dB'],
    ['not a number', NaN, '-\u221e dB'],
  ];
  for (const [name, share, words] of CASES) {
    test(name, () => assert.equal(decibels(share), words));
  }
});

describe('readoutOf', () => {
  test('every row, the levels in amplitude and decibels', () => {
    assert.deepEqual(readoutOf(MODEL), {
      'drawn-width': '10 px', 'drawn-period': '50 px', 'drawn-duty': '20.0 %',
      width: '10.00 px', period: '50.00 px', duty: '20.0 %',
      average: '0.195 A', 'average-db': '-14.2 dB',
      mean: '0.200 A', 'mean-db': '-14.0 dB',
      meter: '0.700 A', 'meter-db': '-3.1 dB',
    });
  });

  // 71/357 = 0.19888, 20 log10 = -14.028; 10/53 = 0.18868.
  test('the pulse as drawn beside the model\'s where they differ', () => {
    assert.deepEqual(readoutOf(UNEVEN), {
      'drawn-width': '10 px', 'drawn-period': '53 px', 'drawn-duty': '18.9 %',
      width: '10.79 px', period: '53.95 px', duty: '20.0 %',
      average: '0.199 A', 'average-db': '-14.0 dB',
      mean: '0.200 A', 'mean-db': '-14.0 dB',
      meter: '0.700 A', 'meter-db': '-3.1 dB',
    });
  });

  test('no levels on a display too low to have them', () => {
    assert.deepEqual(readoutOf({ ...MODEL, width: 11.5, period: 33.25, duty: 11.5 / 33.25, drawnWidth: 11,
      drawnPeriod: 33, hasLevels: false }), {
      'drawn-width': '11 px', 'drawn-period': '33 px', 'drawn-duty': '33.3 %',
      width: '11.50 px', period: '33.25 px', duty: '34.6 %',
      average: '-', 'average-db': '-', mean: '-', 'mean-db': '-', meter: '-', 'meter-db': '-',
    });
  });
});

describe('descriptionOf', () => {
  const PULSES = 'Five rectangular pulses 10.00 px wide, one every 50.00 px, duty cycle 20.0 %.';
  const CASES = [
    ['every trace on, at its level', MODEL, PULSES +
      ' Peak on: the envelope in red, at the full amplitude A (0.0 dB).' +
      ' Quasi-peak on: the blue charge-and-discharge curve, its metered value in green at 0.700 A (-3.1 dB).' +
      ' Average on: the magenta line at 0.195 A (-14.2 dB), on whole pixels; the exact mean A \u00b7 w/P is' +
      ' 0.200 A (-14.0 dB).'],
    ['every trace off', { ...MODEL, on: 0 }, PULSES + ' Peak off. Quasi-peak off. Average off.'],
    ['a trace on without levels', { ...MODEL, on: QUASI_PEAK, hasLevels: false },
      PULSES + ' Peak off. Quasi-peak on. Average off.'],
    ['out of step after a resize', { ...MODEL, on: PEAK, hasLevels: false, outOfStep: true },
      PULSES + ' Peak on. Quasi-peak off. Average off. ' + OUT_OF_STEP + '.'],
    // 10/53 = 0.18868 A, -14.485 dB.
    ['the pulse drawn on whole pixels short of the model\'s', UNEVEN,
      'Five rectangular pulses drawn 10 px wide, one every 53 px, duty cycle 18.9 %; the detectors\' lines follow ' +
      'the model\'s 10.79 px every 53.95 px, duty cycle 20.0 %. Peak off. Quasi-peak off. Average on: the magenta ' +
      'line at 0.199 A (-14.0 dB), on whole pixels; the model\'s mean A \u00b7 w/P is 0.200 A (-14.0 dB), and the ' +
      'pulses as drawn average 0.189 A (-14.5 dB).'],
    // 11/52 = 21.15 %; 11/52.95 = 20.77 %.
    ['a whole pulse width with a period drawn short', { ...UNEVEN, width: 11, drawnWidth: 11, period: 52.95,
      drawnPeriod: 52, duty: 11 / 52.95, on: 0 },
    'Five rectangular pulses drawn 11 px wide, one every 52 px, duty cycle 21.2 %; the detectors\' lines follow ' +
      'the model\'s 11.00 px every 52.95 px, duty cycle 20.8 %. Peak off. Quasi-peak off. Average off.'],
  ];
  for (const [name, model, words] of CASES) {
    test(name, () => assert.equal(descriptionOf(model), words));
  }
});

describe('changesBetween', () => {
  const OFF = { ...MODEL, on: 0 };
  const CASES = [
    ['nothing changed', OFF, OFF, ''],
    ['a trace on', OFF, { ...OFF, on: PEAK }, 'Peak on.'],
    ['two traces, in key order', { ...OFF, on: AVERAGE }, { ...OFF, on: QUASI_PEAK },
      'Quasi-peak on. Average off.'],
    ['a wider pulse', OFF, { ...OFF, width: 11, drawnWidth: 11, duty: 0.22 }, 'Pulse width 11.00 px, duty cycle 22.0 %.'],
    ['a longer period', OFF, { ...OFF, period: 51, drawnPeriod: 51, duty: 10 / 51 }, 'Period 51.00 px, duty cycle 19.6 %.'],
    ['a trace off, then the pulse and period together', MODEL,
      { ...MODEL, on: PEAK | QUASI_PEAK, width: 12, period: 60, drawnWidth: 12, drawnPeriod: 60, duty: 0.2 },
      'Average off. Pulse width 12.00 px, period 60.00 px, duty cycle 20.0 %.'],
    ['out of step after a resize', MODEL, { ...MODEL, outOfStep: true }, OUT_OF_STEP + '.'],
    ['still out of step is not said again', { ...MODEL, outOfStep: true }, { ...MODEL, outOfStep: true }, ''],
    ['back in step is said by the traces', { ...MODEL, outOfStep: true }, { ...MODEL, on: 0 },
      'Peak off. Quasi-peak off. Average off.'],
    // 11/53 = 20.75 %; 11.79/53.95 = 21.85 %.
    ['a wider pulse drawn short of the model\'s', UNEVEN,
      { ...UNEVEN, width: 11.79, drawnWidth: 11, duty: 11.79 / 53.95 },
      'Pulse width 11.79 px (drawn 11 px), duty cycle 21.9 % (drawn 20.8 %).'],
    // 10/52 = 19.23 %; 10.79/52.95 = 20.38 %.
    ['a shorter period drawn short of the model\'s', UNEVEN,
      { ...UNEVEN, period: 52.95, drawnPeriod: 52, duty: 10.79 / 52.95 },
      'Period 52.95 px (drawn 52 px), duty cycle 20.4 % (drawn 19.2 %).'],
  ];
  for (const [name, before, after, words] of CASES) {
    test(name, () => assert.equal(changesBetween(before, after), words));
  }
});

test('an arrow that moved nothing says which limit it met, with the value it stays at', () => {
  const VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_F1 = 0x70;
  const widest = { ...MODEL, width: 45, period: 50 };
  assert.deepEqual([VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT, VK_F1].map((key) => limitWords(key, widest)), [
    'Pulse width at its widest, 45.00 px.', 'Pulse width at its narrowest, 45.00 px.',
    'Period at its longest, 50.00 px.', 'Period at its shortest, 50.00 px.', '']);
});
