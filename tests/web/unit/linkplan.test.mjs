// Links to a state: what a link's fragment asks for and what it leaves out,
// the note's list of what it left out, and the fragment for a state.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { pageModule } from './modules.mjs';

const { fragmentOf, listed, parse } = await pageModule('linkplan.js');

const PEAK = 1, QUASI_PEAK = 2, AVERAGE = 4;

describe('parse', () => {
  const asking = (parts) => ({ tracesOn: 0, duty: NaN, spacing: NaN, steps: null, size: 1, ...parts });
  const CASES = [
    ['an empty fragment is the default display', '', asking({}), []],
    ['every part of a picture', 'traces=peak,quasi-peak,average&duty=26.00&spacing=4.33&size=1.5',
      asking({ tracesOn: PEAK | QUASI_PEAK | AVERAGE, duty: 26, spacing: 4.33, size: 1.5 }), []],
    ['every part of a link of steps, as handed out before', 'traces=average&width=3&period=-2&size=2',
      asking({ tracesOn: AVERAGE, steps: { width: 3, period: -2 }, size: 2 }), []],
    ['the duty cycle alone', 'duty=75.6', asking({ duty: 75.6 }), []],
    ['the whole range, 0 and 100 %', 'duty=100&spacing=0', asking({ duty: 100, spacing: 0 }), []],
    ['one step part alone', 'period=7', asking({ steps: { width: 0, period: 7 } }), []],
    ['traces in any order', 'traces=average,peak', asking({ tracesOn: PEAK | AVERAGE }), []],
    ['no traces', 'traces=', asking({}), []],
    ['a percent-encoded name', 'traces=quasi%2Dpeak', asking({ tracesOn: QUASI_PEAK }), []],
    ['empty parts between the ampersands', '&&traces=peak&', asking({ tracesOn: PEAK }), []],
    // A fragment is no form: a plus sign is a plus sign.
    ['a plus sign', 'width=+4', asking({ steps: { width: 4, period: 0 } }), []],
    ['an encoded sign and four digits', 'width=%2B4&period=-9999', asking({ steps: { width: 4, period: -9999 } }), []],
    ['a size beyond the factors is the page\'s to refuse', 'size=7', asking({ size: 7 }), []],
    ['more than 100 %', 'duty=100.5&spacing=250', asking({}), ['"duty=100.5"', '"spacing=250"']],
    ['not a plain number', 'duty=1e2&spacing=-3&size=2x', asking({}), ['"duty=1e2"', '"spacing=-3"', '"size=2x"']],
    ['five digits of steps', 'width=10000', asking({}), ['"width=10000"']],
    ['no value, an empty value', 'width&period=', asking({}), ['"width"', '"period="']],
    ['steps that are not whole', 'width=1.5&period=0x10', asking({}), ['"width=1.5"', '"period=0x10"']],
    ['a part given twice keeps the first', 'width=1&width=2', asking({ steps: { width: 1, period: 0 } }),
      ['"width=2" (given twice)']],
    ['a trace named twice', 'traces=peak,peak', asking({}), ['"traces=peak,peak"']],
    ['an unknown trace', 'traces=peak,rms', asking({}), ['"traces=peak,rms"']],
    ['an unknown part keeps the others', 'traces=average&zoom=2&duty=30', asking({ tracesOn: AVERAGE, duty: 30 }),
      ['"zoom=2"']],
    ['steps beside a picture are left out', 'width=3&spacing=6&period=1', asking({ spacing: 6 }),
      ['"width=3" (steps, beside a duty cycle or spacing)', '"period=1" (steps, beside a duty cycle or spacing)']],
    ['a bad escape, as typed', '%%garbage%', asking({}), ['"%%garbage%"']],
    ['an escape, shown decoded', 'colour=%3Cb%3Ered', asking({}), ['"colour=<b>red"']],
    // The first 24 characters: "x" and 23 of the a's.
    ['a long part, cut', 'x' + 'a'.repeat(100), asking({}), ['"x' + 'a'.repeat(23) + '\u2026"']],
  ];
  for (const [name, fragment, asked, ignored] of CASES) {
    test(name, () => assert.deepEqual(parse(fragment), { asked, ignored }));
  }

  test('a hundred thousand characters of one part give a short quote', () => {
    const { ignored } = parse('traces=peak&' + 'b'.repeat(100000));
    assert.deepEqual(ignored, ['"' + 'b'.repeat(24) + '\u2026"']);
  });
});

test('a note lists three ignored parts at most, and counts the others', () => {
  assert.deepEqual([[], ['"a"'], ['"a"', '"b"'], ['"a"', '"b"', '"c"'], ['"a"', '"b"', '"c"', '"d"', '"e"']]
    .map(listed), ['', '"a"', '"a" and "b"', '"a", "b" and "c"', '"a", "b", "c" and 2 more']);
});

describe('fragmentOf', () => {
  const state = (parts) => ({ tracesOn: 0, duty: 0.2, share: 0.05, widthSteps: 0, periodSteps: 0, ...parts });
  const CASES = [
    ['the default display has none', state({}), 1, ''],
    // 12 of 52 px is 23.0769 %, 52 of 1000 px 5.2 %.
    ['every part', state({ tracesOn: PEAK | QUASI_PEAK | AVERAGE, duty: 12 / 52, share: 0.052, widthSteps: 2,
      periodSteps: 2 }), 1.5, 'traces=peak,quasi-peak,average&duty=23.08&spacing=5.20&size=1.5'],
    ['the pulse at its defaults is left out', state({ tracesOn: AVERAGE }), 1, 'traces=average'],
    // 10 of 49 px is 20.408 %.
    ['a pulse away from its defaults gives both', state({ duty: 10 / 49, share: 0.049, periodSteps: -1 }), 1,
      'duty=20.41&spacing=4.90'],
    ['the size alone', state({}), 2, 'size=2'],
  ];
  for (const [name, s, factor, fragment] of CASES) {
    test(name, () => assert.equal(fragmentOf(s, factor), fragment));
  }

  test('a link asks for what it was made from, to a hundredth of a percent', () => {
    const made = fragmentOf(state({ tracesOn: PEAK | AVERAGE, duty: 0.7560, share: 0.0433, widthSteps: 23 }), 3);
    assert.deepEqual(parse(made), { asked: { tracesOn: PEAK | AVERAGE, duty: 75.6, spacing: 4.33, steps: null,
      size: 3 }, ignored: [] });
  });
});
