// What every platform must show, on the page in Chromium: the cases of
// tests/conformance.json, which the Qt and Windows tests run through their
// own drivers (tests/ConformanceCases.h). This file is the page's driver:
// keys typed at once, the timer's box answered by its buttons and its keys,
// the supporting text's table measured in the font the page draws it in.
// Each test counts the cases it ran, so a driver that stops early fails.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { settle, startBrowser, withDisplay as withDisplayIn } from './harness.mjs';

const cases = JSON.parse(readFileSync(new URL('../conformance.json', import.meta.url), 'utf8'));

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const withDisplay = (options, script) => withDisplayIn(session, options, script);

// The keyboard's `code` of each key the cases name.
const CODES = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', F1: 'F1', F2: 'F2',
  F3: 'F3', F5: 'F5' };

// The key events are dispatched in one go, before the program takes any, as
// keys typed faster than it takes them wait in its queue; it then takes them
// one by one with what each asks for, all before the page's next task.
async function typeAtOnce(page, keys) {
  const codes = keys.map((key) => CODES[key]);
  assert.ok(codes.every(Boolean), `keys the page can type: ${keys}`);
  await page.evaluate((all) => {
    for (const code of all) {
      window.dispatchEvent(new KeyboardEvent('keydown', { code, key: code, bubbles: true, cancelable: true }));
      window.dispatchEvent(new KeyboardEvent('keyup', { code, key: code, bubbles: true, cancelable: true }));
    }
  }, codes);
  await settle(page);
}

// The flags as the canvas's description says them, the pulse as the readout
// gives it, and the pixels that differ from a fresh render.
function look(page) {
  return page.evaluate(() => {
    const words = document.getElementById('display-words').textContent;
    const [width, height] = window.qvTest.size();
    return {
      client: { width, height },
      on: { peak: /\bPeak on\b/.test(words) ? 1 : 0, quasiPeak: /\bQuasi-peak on\b/.test(words) ? 1 : 0,
        average: /\bAverage on\b/.test(words) ? 1 : 0 },
      pulseWidth: parseFloat(document.getElementById('readout-width').textContent),
      pulsePeriod: parseFloat(document.getElementById('readout-period').textContent),
      differingPixels: window.qvTest.differsFromFreshRender().count,
    };
  });
}

describe('what every platform shows', () => {
  test('keys typed behind a reset act on the clean screen', async () => {
    const { client, stories } = cases.keysBehindReset;
    let ran = 0;
    await withDisplay({ canvas: client }, async (page) => {
      for (const story of stories) {
        await typeAtOnce(page, ['F5']);
        assert.equal((await look(page)).differingPixels, 0, `${story.name}: the story starts on a clean screen`);
        await typeAtOnce(page, story.keys);
        assert.deepEqual(await look(page), {
          client, on: story.on, pulseWidth: story.pulseWidth, pulsePeriod: story.pulsePeriod, differingPixels: 0,
        }, story.name);
        ran++;
      }
    });
    assert.equal(ran, stories.length, 'stories run, of those the data holds');
  });

  test('a refused timer offers Retry and Cancel', async () => {
    const box = cases.timerBox;
    let ran = 0;
    for (const story of box.stories) {
      await withDisplay({ failTimers: story.failures, waitForPaint: false }, async (page) => {
        const run = await refuseTimers(page, story.answers);
        assert.equal(run.boxes.length, story.answers.length, `${story.name}: boxes shown, one for each answer`);
        for (const seen of run.boxes) {
          assert.deepEqual(seen, {
            text: box.text, caption: box.caption, buttons: [...box.buttons].sort(), defaultButton: box.defaultButton,
            windowShown: false,
          }, story.name);
        }
        assert.equal(run.windowShown, story.windowShown, story.name);
        assert.equal(run.ended, !story.windowShown, `${story.name}: the page says the program has ended`);
      });
      ran++;
    }
    assert.equal(ran, box.stories.length, 'stories run, of those the data holds');
  });

  test('the supporting text\'s table lines up in the dialog\'s font', (t) => withDisplay({}, async (page) => {
    const table = cases.supportTable;
    await page.keyboard.press('F4');
    const field = page.locator('dialog[open] textarea');
    await field.waitFor();
    const shown = await field.evaluate((element, known) => {
      const style = getComputedStyle(element);
      const context = new OffscreenCanvas(1, 1).getContext('2d');
      context.font = style.font;
      const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const lines = element.value.split('\n');
      // Each line's prefixes up to every character, measured once here.
      const widths = lines.map((line) => [...line].map((_, i) => context.measureText(line.slice(0, i)).width)
        .concat(context.measureText(line).width));
      // The family the text is drawn in: the first of the field's that is
      // installed, or for a generic family the known one it stands for. A
      // family is installed when naming it changes the width of the text.
      const widthIn = (families) => {
        context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${families}`;
        return context.measureText(element.value).width;
      };
      const installed = (family) => ['monospace', 'serif'].some((generic) =>
        widthIn(`"${family}", ${generic}`) !== widthIn(generic));
      const generics = ['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui'];
      const listed = style.fontFamily.split(',').map((family) => family.trim().replace(/^"|"$/g, ''));
      const first = listed.find((family) => generics.includes(family) || installed(family));
      const family = generics.includes(first)
        ? known.find((name) => installed(name) && widthIn(`"${name}"`) === widthIn(first)) ?? first : first;
      return { lines, widths, room, family };
    }, table.mostSpread.map((spread) => spread.font));
    const cells = (line) => [...line.matchAll(/\S+(?: \S+)*/g)]
      .map((match) => ({ text: match[0], start: match.index }));
    const texts = (line) => cells(line).map((cell) => cell.text);
    const expected = (line) => (line.label ? [line.label] : []).concat(line.cells);
    const first = shown.lines.findIndex((line) => texts(line).join('|') === expected(table.lines[0]).join('|'));
    assert.ok(first >= 0, 'a line of the text is the table\'s first');
    const lowest = [Infinity, Infinity, Infinity];
    const highest = [-Infinity, -Infinity, -Infinity];
    let checked = 0;
    table.lines.forEach((line, i) => {
      const text = shown.lines[first + i] ?? '';
      const widths = shown.widths[first + i] ?? [0];
      assert.deepEqual(texts(text), expected(line), `line ${i} of the table`);
      assert.ok(widths[widths.length - 1] <= shown.room, `wrapped: ${text}`);
      cells(text).slice(line.label ? 1 : 0, (line.label ? 1 : 0) + 3).forEach((cell, column) => {
        lowest[column] = Math.min(lowest[column], widths[cell.start]);
        highest[column] = Math.max(highest[column], widths[cell.start]);
      });
      checked++;
    });
    const most = table.mostSpread.find((spread) => spread.font === shown.family);
    assert.ok(most, `a spread is known for the dialog's font, ${shown.family}`);
    const spreads = highest.map((x, column) => x - lowest[column]);
    spreads.forEach((spread, column) => assert.ok(spread <= most.pixels[column],
      `column ${column} in ${shown.family} starts within ${spread} pixels, at most ${most.pixels[column]}`));
    assert.equal(checked, table.lines.length, 'lines of the table checked, of those the data holds');
    const within = spreads.map((spread) => spread.toFixed(1)).join(', ');
    t.diagnostic(`The table's columns in ${shown.family} start within ${within} pixels`);
    await page.click('dialog[open] button:has-text("OK")');
    await page.locator('dialog[open]').waitFor({ state: 'detached' });
  }));
});

// Answers the timer's boxes in turn (a box past the answers is given Cancel)
// until the window shows or the page says the program has ended.
async function refuseTimers(page, answers) {
  const run = { boxes: [], windowShown: false, ended: false };
  const box = page.locator('dialog[open].qv-message:not([data-qv-seen])');
  for (;;) {
    const next = await page.waitForFunction(() => {
      if (document.querySelector('dialog[open].qv-message:not([data-qv-seen])')) return 'box';
      if (!document.getElementById('ended').hidden) return 'ended';
      if (window.qvTest.puts.length > 0) return 'shown';
      return false;
    });
    const what = await next.jsonValue();
    if (what === 'ended') {
      run.ended = true;
      run.windowShown = await page.evaluate(() => window.qvTest.puts.length > 0);
      return run;
    }
    if (what === 'shown') {
      run.windowShown = await page.evaluate(() =>
        getComputedStyle(document.getElementById('app')).visibility !== 'hidden');
      return run;
    }
    run.boxes.push(await box.evaluate((element) => {
      element.dataset.qvSeen = 'yes';
      return {
        text: element.querySelector('p').textContent,
        caption: element.querySelector('.qv-caption span').textContent,
        buttons: [...element.querySelectorAll('.qv-buttons button')].map((button) => button.textContent).sort(),
        defaultButton: element.querySelector('.qv-buttons button.qv-default')?.textContent ?? '',
        windowShown: getComputedStyle(document.getElementById('app')).visibility !== 'hidden',
      };
    }));
    const answer = answers[run.boxes.length - 1] ?? 'Cancel';
    const seen = page.locator('dialog[open][data-qv-seen].qv-message');
    if (answer === 'Enter' || answer === 'Escape') {
      await page.keyboard.press(answer);
    } else {
      await seen.locator(`.qv-buttons button:has-text("${answer}")`).click();
    }
    await seen.waitFor({ state: 'detached' });
  }
}
