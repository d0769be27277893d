// How the docs test reads command blocks and holds them against its table,
// on small Markdown texts: each way a block can be left unaccounted for.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { accountFor, readBlocks, substitute } from './blocks.mjs';

const MARKDOWN = [
  '# Title',
  '',
  'Build it:',
  '',
  '```sh',
  'cmake --preset app',
  '```',
  '',
  'On Windows (not run by the tests: needs Windows):',
  '',
  '```bat',
  'build\\quorvane.exe',
  '```',
  '',
].join('\n');

const RUN = { file: 'README.md', block: 'cmake --preset app' };
const NOT_RUN = { file: 'README.md', block: 'build\\quorvane.exe', notRun: 'needs Windows' };

describe('reading the blocks of a Markdown text', () => {
  test('fenced blocks with their language, text, line and the paragraph before them', () => {
    const { blocks, problems } = readBlocks('README.md', MARKDOWN);
    assert.deepEqual(problems, []);
    assert.deepEqual(blocks, [
      { file: 'README.md', line: 5, language: 'sh', text: 'cmake --preset app', before: 'Build it:' },
      { file: 'README.md', line: 11, language: 'bat', text: 'build\\quorvane.exe',
        before: 'On Windows (not run by the tests: needs Windows):' },
    ]);
  });

  const cases = [
    { name: 'an indented code block', text: 'Run:\n\n    ./run\n', problem: 'README.md:3: an indented code block' },
    { name: 'a block never closed', text: 'Run:\n\n```sh\n./run\n', problem: 'README.md:3: a code block that is never closed' },
  ];
  for (const c of cases) {
    test(`reports ${c.name}`, () => {
      const { problems } = readBlocks('README.md', c.text);
      assert.equal(problems.length, 1);
      assert.ok(problems[0].startsWith(c.problem), problems[0]);
    });
  }

  test('a list item\'s indented lines are not a code block', () => {
    const text = '- one\n\n  more of it\n\n- two, with a table:\n\n      | a | b |\n';
    assert.deepEqual(readBlocks('README.md', text).problems, []);
  });
});

describe('holding the blocks against the table', () => {
  const { blocks } = readBlocks('README.md', MARKDOWN);

  test('every block run or marked, every row found: nothing to report', () => {
    assert.deepEqual(accountFor(blocks, [RUN, NOT_RUN]), []);
  });

  const cases = [
    { name: 'a block that is neither run nor marked', table: [NOT_RUN], markdown: MARKDOWN,
      problem: 'README.md:5: the block is neither run by the docs test nor marked' },
    { name: 'a marked block the table does not list', table: [RUN], markdown: MARKDOWN,
      problem: 'README.md:11: the block is marked as not run, but the docs test\'s table does not list it' },
    { name: 'a row whose block is gone', table: [RUN, NOT_RUN, { file: 'README.md', block: './run web' }],
      markdown: MARKDOWN, problem: 'README.md: the docs test\'s table names a block that is no longer there' },
    { name: 'a block whose text changed', table: [RUN, NOT_RUN],
      markdown: MARKDOWN.replace('cmake --preset app', 'cmake --preset application'),
      problem: 'README.md:5: the block is neither run by the docs test nor marked' },
    { name: 'a not-run block whose mark is gone from the text', table: [RUN, NOT_RUN],
      markdown: MARKDOWN.replace(' (not run by the tests: needs Windows)', ''),
      problem: 'README.md:11: the docs test does not run this block (needs Windows), but its text does not say so' },
    { name: 'a run block marked as not run', table: [RUN, NOT_RUN],
      markdown: MARKDOWN.replace('Build it:', 'Build it (not run by the tests: slow):'),
      problem: 'README.md:5: the docs test runs this block, but its text says it is not run' },
  ];
  for (const c of cases) {
    test(`reports ${c.name}`, () => {
      const problems = accountFor(readBlocks('README.md', c.markdown).blocks, c.table);
      assert.ok(problems.some((p) => p.startsWith(c.problem)), problems.join('\n'));
    });
  }
});

describe('the script run for a row', () => {
  test('the block with each substitution made once', () => {
    const row = { file: 'README.md', block: 'ctest --preset linux\nbuild/linux/quorvane',
      substitutions: [['ctest --preset linux', "ctest --preset linux -R '^Model$'"], ['build/', 'run build/']] };
    assert.equal(substitute(row), "ctest --preset linux -R '^Model$'\nrun build/linux/quorvane");
  });

  test('a substitution whose text is not in the block fails', () => {
    const row = { file: 'README.md', block: './run', substitutions: [['./run web', 'x']] };
    assert.throws(() => substitute(row), /"\.\/run web" is not in the block/);
  });
});
