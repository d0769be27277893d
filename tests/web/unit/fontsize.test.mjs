// The pixel size of a font that fills a character cell, from cells given
// by hand: the largest size whose cell fits, found in few tries.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pageModule } from './modules.mjs';

const { largestFittingSize } = await pageModule('fontsize.js');

// Liberation Sans as the browsers round it: ascent 0.905 and descent 0.212
// of the size, each rounded to whole pixels.
const liberation = (size) => Math.round(0.905 * size) + Math.round(0.212 * size);

test('the largest size whose cell fits, and how many sizes were tried', () => {
  const CASES = [
    // Cells 56 at 50, 51 at 45, 49 at 44: the title's font.
    ['the title: a cell of 50', liberation, 50, 50, 44, 3],
    // 33 at 30, 31 at 28, 30 at 27: the labels' font.
    ['the labels: a cell of 30', liberation, 30, 30, 27, 3],
    // 17 at 16 and at 15, 16 at 14: the system font, found below the guess.
    ['the system font: a cell of 16', liberation, 16, 16, 14, 3],
    ['the cell at the height asked for fits', (size) => size, 20, 20, 20, 1],
    // 40 at 30 points to 22; cells s + 10 fit up to 20.
    ['found by walking down', (size) => size + 10, 30, 30, 20, 4],
    // 100 at 50 points to 25; cells s fit up to 45: 50, 25, then 26 to 46.
    ['found by walking up', (size) => (size <= 45 ? size : 100), 50, 50, 45, 23],
    // 99 at 10 points to 1, which does not fit either.
    ['no size fits: the smallest', () => 99, 10, 10, 1, 2],
    ['a height of nothing: size 1', () => 99, 1, 0, 1, 0],
  ];
  for (const [name, cell, top, cellHeight, size, tries] of CASES) {
    const asked = [];
    const found = largestFittingSize(top, cellHeight, (s) => {
      asked.push(s);
      return cell(s);
    });
    assert.equal(found, size, name);
    assert.equal(new Set(asked).size, tries, `${name}: sizes tried ${asked}`);
  }
});
