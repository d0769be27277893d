// Fitting the canvas to the room the page leaves it, and the size factors
// the size control offers as the page's controls grow with them. The
// display's minimum here is 825 x 389, as the program measures it in
// Chromium.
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
    ['2x in twice the minimum exactly', [1650, 778], 2, { width: 825, height: 389, scale: 2 }],
    ['4x asked, 3x too wide, 2x fits', [2000, 1000], 4, { width: 1000, height: 500, scale: 2 }],
    // 1633 / 1.5 = 1088.7, 1027 / 1.5 = 684.7.
    ['1.5x where 2x is too wide', [1633, 1027], 2, { width: 1088, height: 684, scale: 1.5 }],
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

// A page whose controls take 287 x 53 CSS pixels at 1x and grow with the
// factor: the room at factor k is the viewport less 287k by 53k.
const roomBeside = (width, height) => (k) => ({ width: Math.floor(width - 287 * k), height: Math.floor(height - 53 * k) });

describe('the factors offered', () => {
  const CASES = [
    // 1.5: 1489 / 1.5 = 992 wide, 1000 / 1.5 = 666 high; 2: 1346 / 2 = 673 < 825.
    ['a 1920 x 1080 projector offers 1.5x', [1920, 1080], 4, { largest: 1.5, shown: 1.5 }],
    // 3: 2979 / 3 = 993, 2001 / 3 = 667; 4: 2692 / 4 = 673 < 825.
    ['a 3840 x 2160 projector offers up to 3x', [3840, 2160], 1, { largest: 3, shown: 1 }],
    ['3x where 4x is asked', [3840, 2160], 4, { largest: 3, shown: 3 }],
    // 1.5: (1700 - 430.5) / 1.5 = 846; 2: 1126 / 2 = 563.
    ['2x asked where only 1.5x fits', [1700, 1080], 2, { largest: 1.5, shown: 1.5 }],
    // 1.5: (1525 - 430.5) / 1.5 = 729 < 825.
    ['none beyond 1x in a laptop\'s room', [1525, 1080], 3, { largest: 1, shown: 1 }],
    // 4: (8000 - 1148) / 4 = 1713, (8000 - 212) / 4 = 1947.
    ['never beyond 4x', [8000, 8000], 4, { largest: 4, shown: 4 }],
    ['a factor between two is the one below it', [8000, 8000], 2.5, { largest: 4, shown: 2 }],
  ];
  for (const [name, [width, height], factor, expected] of CASES) {
    test(name, () => assert.deepEqual(factorsOffered(roomBeside(width, height), MINIMUM, factor), expected));
  }

  // Each room measured is a layout of the whole page. The room at 1 bounds
  // the others, so a factor whose minimum it cannot hold is never measured.
  const MEASURED = [
    // 1.5: 1633 / 1.5 = 1088 at 1, 1489 / 1.5 = 992 at 1.5; 2: 1633 / 2 = 816 < 825 already at 1.
    ['a 1920 x 1080 projector: 1 and 1.5', roomBeside(1920, 1080), [1, 1.5]],
    // 1.5: 1079 / 1.5 = 719 < 825 already at 1.
    ['a 1366 x 768 laptop: 1 alone', roomBeside(1366, 768), [1]],
    // 2: 1913 / 2 = 956 at 1, (2200 - 574) / 2 = 813 < 825 at 2.
    ['2200 x 1200: up to the first that does not fit, 2', roomBeside(2200, 1200), [1, 1.5, 2]],
    ['a phone: 1 alone', roomBeside(390, 844), [1]],
    // Controls 900 wide at 1x: 3300 / 4 = 825 at 1, so only a measurement
    // rules out 4; 3: (4200 - 2700) / 3 = 500 < 825 ends the search first.
    ['wide controls: not past the first measured that does not fit, 3',
      (k) => ({ width: 4200 - 900 * k, height: 4000 }), [1, 1.5, 2, 3]],
  ];
  for (const [name, roomAt, expected] of MEASURED) {
    test(`rooms measured, ${name}`, () => {
      const asked = [];
      factorsOffered((k) => {
        asked.push(k);
        return roomAt(k);
      }, MINIMUM, 4);
      assert.deepEqual(asked, expected);
    });
  }

  test('a step goes along the factors from the one shown, within those offered', () => {
    assert.deepEqual([
      steppedFactor(1, 4, +1), steppedFactor(1.5, 4, +1), steppedFactor(4, 4, +1), steppedFactor(1, 4, -1),
      steppedFactor(4, 2, -1), steppedFactor(3, 2, +1), steppedFactor(2, 1.5, +1), steppedFactor(1.5, 3, -1),
    ], [1.5, 2, 4, 1, 1.5, 2, 1.5, 1]);
  });
});

test('size factors are 1, 1.5, 2, 3 and 4', () => {
  assert.deepEqual([0, 1, 1.5, 2, 3, 4, 5, 2.5, -1, '2'].map(isSizeFactor),
    [false, true, true, true, true, true, false, false, false, false]);
  assert.deepEqual([-3, 0, 1, 1.2, 1.5, 2.9, 3, 4, 9].map(nearestSizeFactor), [1, 1, 1, 1, 1.5, 2, 3, 4, 4]);
});
