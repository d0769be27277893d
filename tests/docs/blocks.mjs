// The command blocks of the documentation, and whether each is accounted for:
// run by the docs test (as written, or with the substitutions its entry
// lists) or marked in its own text as not run, with the reason.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

// What a reader sees just before a block that the tests do not run.
export const NOT_RUN_MARK = 'not run by the tests:';

// The Markdown files a reader copies commands from.
export function documentationFiles(sourceDir) {
  const docs = readdirSync(path.join(sourceDir, 'docs')).filter((name) => name.endsWith('.md')).sort();
  return ['README.md', ...docs.map((name) => `docs/${name}`)];
}

// Every fenced block of a Markdown text: its language, its text, the line its
// fence opens on, and the paragraph just before it. An indented code block is
// reported as such, since the docs test would not see what it holds.
export function readBlocks(file, markdown) {
  const lines = markdown.split('\n');
  const blocks = [];
  const problems = [];
  let paragraph = [];
  let previous = [];
  for (let i = 0; i < lines.length; i++) {
    const fence = lines[i].match(/^```(\w*)\s*$/);
    if (fence) {
      const end = lines.findIndex((line, j) => j > i && line.startsWith('```'));
      if (end < 0) {
        problems.push(`${file}:${i + 1}: a code block that is never closed`);
        break;
      }
      blocks.push({ file, line: i + 1, language: fence[1], text: lines.slice(i + 1, end).join('\n'),
        before: (paragraph.length > 0 ? paragraph : previous).join(' ') });
      paragraph = [];
      previous = [];
      i = end;
    } else if (lines[i].trim() === '') {
      if (/^ {4,}\S/.test(lines[i + 1] ?? '') && !paragraphIsListItem(paragraph)) {
        problems.push(`${file}:${i + 2}: an indented code block; fence it so the docs test sees it`);
      }
      if (paragraph.length > 0) previous = paragraph;
      paragraph = [];
    } else {
      paragraph.push(lines[i].trim());
    }
  }
  return { blocks, problems };
}

function paragraphIsListItem(paragraph) {
  return paragraph.length > 0 && /^([-*]|\d+\.)\s/.test(paragraph[0]);
}

export const isMarkedNotRun = (block) => block.before.toLowerCase().includes(NOT_RUN_MARK);

// Matches blocks with the entries of the docs test's table. Returns what is
// wrong: a block no entry names, an entry whose block is gone, a block run
// although its text says it is not, a block marked neither way.
export function accountFor(blocks, entries) {
  const problems = [];
  const matched = new Set();
  for (const block of blocks) {
    const entry = entries.find((e) => e.file === block.file && e.block === block.text);
    const where = `${block.file}:${block.line}`;
    if (!entry) {
      problems.push(isMarkedNotRun(block)
        ? `${where}: the block is marked as not run, but the docs test's table does not list it:\n${block.text}`
        : `${where}: the block is neither run by the docs test nor marked "(${NOT_RUN_MARK} <why>)":\n${block.text}`);
      continue;
    }
    matched.add(entry);
    if (entry.notRun && !isMarkedNotRun(block)) {
      problems.push(`${where}: the docs test does not run this block (${entry.notRun}), but its text does not say so`);
    }
    if (!entry.notRun && isMarkedNotRun(block)) {
      problems.push(`${where}: the docs test runs this block, but its text says it is not run`);
    }
  }
  for (const entry of entries) {
    if (!matched.has(entry)) {
      problems.push(`${entry.file}: the docs test's table names a block that is no longer there:\n${entry.block}`);
    }
  }
  return problems;
}

// The script the docs test runs for an entry: its block with each
// substitution made; a substitution whose text is not in the block is a
// stale row of the table.
export function substitute(entry) {
  let script = entry.block;
  for (const [from, to] of entry.substitutions ?? []) {
    if (!script.includes(from)) throw new Error(`${entry.file}: "${from}" is not in the block:\n${entry.block}`);
    script = script.replace(from, () => to);
  }
  return script;
}

export function readAllBlocks(sourceDir) {
  const blocks = [];
  const problems = [];
  for (const file of documentationFiles(sourceDir)) {
    const found = readBlocks(file, readFileSync(path.join(sourceDir, file), 'utf8'));
    blocks.push(...found.blocks);
    problems.push(...found.problems);
  }
  return { blocks, problems };
}
