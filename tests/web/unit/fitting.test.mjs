// Fitting the canvas to the room the page leaves it, and the size factors
// the size control offers. The display's minimum here is 825 x 389, as the
// program measures it in Chromium.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pageModule } from './modules.mjs';

const { factorsOffered, fit, isSizeFactor, nearestSizeFactor, steppedFactor } = await pageModule('fitting.js');

const MINIMUM = { width: 825, height: 389 };

describe('fit', () => {
  const CASES = [
    ['no room at all', [0, 0], 1, { width: 0, height: 0, scale: 1 }],
    ['no width', [0, 700], 1, { width: 0, height: 0, scale: 1 }],
    ['room to spare at 1x: the room', [1000, 700], 1, { width: 1000, height: 700, scale: 1 }],
    ['the minimum exactly', [825, 389], 1, { width: 825, height: 389, scale: 1 }],
    ['2x where 2x fits: half the room', [2000, 1000], 2, { width: 1000, height: 500, scale: 2 }],
    ['4x asked, 3x too wide, 2x fits', [2000, 1000], 4, { width: 1000, height: 500, scale: 2 }],
    ['4x where 4x fits', [3840, 2000], 4, { width: 960, height: 500, scale: 4 }],
    ['3x asked, only 1x fits', [1000, 700], 3, { width: 1000, height: 700, scale: 1 }],
    // 412/825 of a CSS pixel per canvas pixel; 700 CSS pixels of height hold 1401.7 canvas pixels.
    ['a narrow phone: the minimum width, shown smaller', [412, 700], 1,
      { width: 825, height: 1401, scale: 412 / 825 }],
    // 300/389 per canvas pixel; 1600 CSS pixels of width hold 2074.7 canvas pixels.
    ['a low, wide window: the minimum height, shown smaller', [1600, 300], 2,
      { width: 2074, height: 389, scale: 300 / 389 }],
  ];
  for (const [name, [width, height], factor, expected] of CASES) {
    test(name, () => assert.deepEqual(fit({ width, height }, MINIMUM, factor), expected));
  }
});

describe('the factors offered', () => {
  const CASES = [
    ['a 4K projector offers all four', [3840, 2000], 1, { largest: 4, shown: 1 }],
    ['only up to 2x, with 4x asked', [2000, 1000], 4, { largest: 2, shown: 2 }],
    ['3x is too wide by one pixel', [2474, 1200], 3, { largest: 2, shown: 2 }],
    ['3x fits exactly', [2475, 1167], 3, { largest: 3, shown: 3 }],
    ['none beyond 1x in a small room', [800, 600], 3, { largest: 1, shown: 1 }],
    ['never beyond 4x', [8000, 8000], 4, { largest: 4, shown: 4 }],
  ];
  for (const [name, [width, height], factor, expected] of CASES) {
    test(name, () => assert.deepEqual(factorsOffered({ width, height }, MINIMUM, factor), expected));
  }

  test('a step goes from the factor shown, within those offered', () => {
    assert.deepEqual([
      steppedFactor(1, 4, +1), steppedFactor(4, 4, +1), steppedFactor(1, 4, -1),
      steppedFactor(4, 2, -1), steppedFactor(3, 2, +1),
    ], [2, 4, 1, 1, 2]);
  });
});

test('size factors are the whole numbers 1 to 4', () => {
  assert.deepEqual([0, 1, 2, 3, 4, 5, 2.5, -1, '2'].map(isSizeFactor),
    [false, true, true, true, true, false, false, false, false]);
  assert.deepEqual([-3, 0, 1, 3, 4, 9].map(nearestSizeFactor), [1, 1, 1, 3, 4, 4]);
});
