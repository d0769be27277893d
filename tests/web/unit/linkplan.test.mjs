// Links to a state: what a link's fragment asks for, the keys that lead
// there, and the fragment for a state.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pageModule } from './modules.mjs';

const { fragmentOf, parse, planFor } = await pageModule('linkplan.js');

const VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72;
const NONE = [false, false, false];

describe('parse', () => {
  const asking = (parts) => ({ traces: NONE, width: 0, period: 0, size: 1, ...parts });
  const CASES = [
    ['an empty fragment is the default display', '', asking({}), []],
    ['every part', 'traces=peak,quasi-peak,average&width=3&period=-2&size=2',
      asking({ traces: [true, true, true], width: 3, period: -2, size: 2 }), []],
    ['one trace', 'traces=average', asking({ traces: [false, false, true] }), []],
    ['traces in any order', 'traces=average,peak', asking({ traces: [true, false, true] }), []],
    ['no traces', 'traces=', asking({}), []],
    ['a percent-encoded name', 'traces=quasi%2Dpeak', asking({ traces: [false, true, false] }), []],
    ['a sign and four digits', 'width=%2B4&period=-9999', asking({ width: 4, period: -9999 }), []],
    // In a query string a bare plus sign is a space.
    ['a bare plus sign', 'width=+4', asking({}), ['"width= 4"']],
    ['a size beyond the factors is the page\'s to refuse', 'size=7', asking({ size: 7 }), []],
    ['five digits', 'width=10000', asking({}), ['"width=10000"']],
    ['no value', 'width', asking({}), ['"width"']],
    ['an empty value', 'period=', asking({}), ['"period"']],
    ['not a whole number', 'width=1.5&period=0x10', asking({}), ['"width=1.5"', '"period=0x10"']],
    ['a part given twice keeps the first', 'width=1&width=2', asking({ width: 1 }), ['"width=2" (given twice)']],
    ['a trace named twice', 'traces=peak,peak', asking({}), ['"traces=peak,peak"']],
    ['an unknown trace', 'traces=peak,rms', asking({}), ['"traces=peak,rms"']],
    ['an unknown part', 'width=3&zoom=2', asking({ width: 3 }), ['"zoom=2"']],
  ];
  for (const [name, fragment, asked, wrong] of CASES) {
    test(name, () => assert.deepEqual(parse(fragment), { asked, wrong }));
  }
});

describe('planFor', () => {
  const CASES = [
    ['nothing for the default display', { traces: NONE, width: 0, period: 0 }, []],
    ['a shorter period after the width, then the traces in key order',
      { traces: [true, false, true], width: 3, period: -2 },
      [{ what: 'width', key: VK_UP, count: 3 }, { what: 'period', key: VK_LEFT, count: 2 },
        { what: 'trace', key: VK_F1, count: 1 }, { what: 'trace', key: VK_F3, count: 1 }]],
    ['a longer period before the width', { traces: NONE, width: -4, period: 5 },
      [{ what: 'period', key: VK_RIGHT, count: 5 }, { what: 'width', key: VK_DOWN, count: 4 }]],
    ['a trace alone', { traces: [false, true, false], width: 0, period: 0 }, [{ what: 'trace', key: VK_F2, count: 1 }]],
  ];
  for (const [name, asked, groups] of CASES) {
    test(name, () => assert.deepEqual(planFor(asked), groups));
  }
});

describe('fragmentOf', () => {
  const CASES = [
    ['the default display has none', { traces: NONE, width: 0, period: 0 }, 1, ''],
    ['every part', { traces: [true, true, true], width: 3, period: -2 }, 2,
      'traces=peak,quasi-peak,average&width=3&period=-2&size=2'],
    ['only the parts away from their defaults', { traces: [false, true, false], width: 0, period: 7 }, 1,
      'traces=quasi-peak&period=7'],
  ];
  for (const [name, state, factor, fragment] of CASES) {
    test(name, () => assert.equal(fragmentOf(state, factor), fragment));
  }

  test('a link opens at the state it was made from', () => {
    const state = { traces: [true, false, true], width: -12, period: 40 };
    assert.deepEqual(parse(fragmentOf(state, 3)), { asked: { ...state, size: 3 }, wrong: [] });
  });
});
