// A box's text as blocks for a narrow screen: paragraphs that wrap, and the
// lines laid out with runs of spaces kept together and whole.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pageModule } from './modules.mjs';

const { blocksOf } = await pageModule('textblocks.js');

const paragraph = (text) => ({ laidOut: false, text });
const laidOut = (...lines) => ({ laidOut: true, text: lines.join('\n') });

const CASES = [
  ['one paragraph a line, blank lines between', 'First words.\r\n\r\nSecond words.\r\nThird.',
    [paragraph('First words.'), paragraph('Second words.'), paragraph('Third.')]],
  ['a table with its rules is one block, between paragraphs',
    'Before:\r\n\r\n      Band\r\n      ----\r\nRow:    1 ms   2 ms\r\nNext:   3 ms   4 ms\r\n\r\nAfter.',
    [paragraph('Before:'), laidOut('      Band', '      ----', 'Row:    1 ms   2 ms', 'Next:   3 ms   4 ms'),
      paragraph('After.')]],
  ['a blank line ends a laid-out run', 'a  b\r\n\r\nc  d', [laidOut('a  b'), laidOut('c  d')]],
  ['a paragraph ends a laid-out run', 'a  b\r\nplain words\r\nc  d',
    [laidOut('a  b'), paragraph('plain words'), laidOut('c  d')]],
  ['single spaces are prose', 'one two three', [paragraph('one two three')]],
  ['line feeds alone', 'x\n\ny  z', [paragraph('x'), laidOut('y  z')]],
  ['nothing', '', []],
  ['blank lines only', '\r\n  \r\n', []],
];

for (const [name, text, blocks] of CASES) {
  test(name, () => assert.deepEqual(blocksOf(text), blocks));
}
