// The page's main stories in each browser engine a school may have:
// Chromium, Firefox and WebKit (tests/web/engines.mjs drives them). One
// table of stories, run per engine. Where the canvas is compared with a
// fresh render, both come from the same fonts, so the texts are checked
// apart: the ink of the title and of the instructions, and the smallest
// legible client each engine's fonts give (a browser whose text metrics
// fail measures a tiny one and draws no text).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { ENGINES, SMALLEST_CLIENT as SMALLEST, copyForDisk, fitCanvas, launchEngine, serveForStories } from './engines.mjs';

// The three-file site opened from disk: Firefox reads its program file from
// there, the others refuse it.
const FROM_DISK = {
  chromium: 'Quorvane cannot start from this folder on disk',
  firefox: null,
  webkit: 'Quorvane cannot start from this folder on disk',
};

const RED = 0xFF0000;

let server;
before(async () => { server = await serveForStories(); });
after(async () => { await server.close(); });

const painted = () => window.qvTest.puts.length > 0;
// The title's ink, the red of the instructions, and the smallest client.
const texts = () => {
  const [width, height] = window.qvTest.size();
  return {
    title: window.qvTest.count('ink', width / 2 - 120, 5, width / 2 + 120, 55) > 200,
    instructions: window.qvTest.count('red', 0, height - 100, width, height - 20) > 200,
    smallest: [window.QvPage.minimumClientSize().width, window.QvPage.minimumClientSize().height],
  };
};

// A difference is reported with the rectangles the page last put.
async function expectFreshRender(page, message, inFrame = false) {
  const difference = await page.evaluate((frame) => {
    const test = (frame ? document.querySelector('iframe').contentWindow : window).qvTest;
    return { ...test.differsFromFreshRender(), puts: test.puts.slice(-8) };
  }, inFrame);
  assert.equal(difference.count, 0, `${message}: the canvas is a fresh render (first difference at ` +
    `${difference.first}, ${difference.pixels}, on a canvas ${difference.size.join(' x ')}; the last puts ` +
    `${JSON.stringify(difference.puts)})`);
}

async function expectNoErrors(page, inFrame = false) {
  assert.deepEqual(await page.evaluate(inFrame
    ? () => document.querySelector('iframe').contentWindow.qvErrors : () => window.qvErrors), [], 'no errors');
}

async function pressAll(page, ...keys) {
  for (const key of keys) await page.press(key);
}

const STORIES = [
  {
    name: 'the static screen, and a key story, are each a fresh render at the canvas\'s size, with every text',
    async run(page, engine) {
      await page.goto(server.origin + '/');
      await page.waitFor(painted);
      await fitCanvas(page, 1000, 600);
      await expectFreshRender(page, 'the static screen');
      assert.deepEqual(await page.evaluate(texts),
        { title: true, instructions: true, smallest: SMALLEST[engine.name] });
      await pressAll(page, 'F1', 'F2', 'F3', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'ArrowLeft');
      await expectFreshRender(page, 'after the keys');
      assert.deepEqual(await page.evaluate(() => ['readout-width', 'readout-period']
        .map((id) => document.getElementById(id).textContent)), ['12.00 px', '49.00 px']);
      assert.ok(await page.evaluate((red) => window.qvTest.count(red, 0, 0, 1000, 600), RED) > 100, 'the peak trace');
      await expectNoErrors(page);
    },
  },
  {
    name: 'F4 opens the supporting text in a box, and its OK button closes it',
    async run(page) {
      await page.goto(server.origin + '/');
      await page.waitFor(painted);
      await page.press('F4');
      await page.waitFor(() => document.querySelector('dialog[open] textarea'));
      assert.match(await page.evaluate(() => document.querySelector('dialog[open] textarea').value), /quasi-peak/i);
      await page.click('dialog[open] .qv-default');
      await page.waitFor(() => !document.querySelector('dialog[open]'));
      await page.press('F1');
      await expectFreshRender(page, 'the peak trace after the box');
      await expectNoErrors(page);
    },
  },
  {
    name: 'a link opened in a new page shows the state it records',
    async run(page, engine) {
      await page.goto(server.origin + '/');
      await page.waitFor(painted);
      await fitCanvas(page, 1000, 600);
      const viewport = await page.evaluate(() => [innerWidth, innerHeight]);
      await page.close();
      const linked = await engine.open({ width: viewport[0], height: viewport[1] });
      await linked.goto(server.origin + '/#traces=peak,average&width=3&period=-2');
      await linked.waitFor(() => document.getElementById('readout-period').textContent === '48.00 px');
      assert.equal(await linked.evaluate(() => document.getElementById('readout-width').textContent), '13.00 px');
      assert.equal(await linked.evaluate(() => document.getElementById('page-note').hidden), true, 'nothing to note');
      await expectFreshRender(linked, 'the state the link records');
      assert.ok(await linked.evaluate((red) => window.qvTest.count(red, 0, 0, 1000, 600), RED) > 100, 'the peak trace');
      await expectNoErrors(linked);
      return linked;
    },
  },
  {
    name: 'quorvane.html opened from disk paints and takes keys',
    async run(page) {
      const disk = copyForDisk(['quorvane.html']);
      try {
        await page.goto(disk.url('quorvane.html'));
        await page.waitFor(painted);
        await pressAll(page, 'F2', 'ArrowRight');
        await expectFreshRender(page, 'the quasi-peak curve after a longer period');
        await expectNoErrors(page);
      } finally {
        disk.remove();
      }
    },
  },
  {
    name: 'the three-file site opened from disk runs, or says it cannot, and never both',
    async run(page, engine) {
      const disk = copyForDisk(['index.html', 'quorvane.js', 'quorvane.wasm']);
      try {
        await page.goto(disk.url('index.html'));
        await page.waitFor(() => window.qvTest.puts.length > 0 || window.qvStatusShown.length > 0);
        const refusal = FROM_DISK[engine.name];
        if (refusal) {
          assert.deepEqual(await page.evaluate(() => window.qvStatusShown), [refusal]);
        } else {
          await page.press('F3');
          await expectFreshRender(page, 'the average line, from disk');
          assert.deepEqual(await page.evaluate(() => window.qvStatusShown), [], 'no message shown, not even for a moment');
          await expectNoErrors(page);
        }
      } finally {
        disk.remove();
      }
    },
  },
  {
    name: 'in a phone-sized frame, 390 x 844, the display keeps its smallest legible size, shown smaller',
    async run(page, engine) {
      await page.goto(`${server.origin}/frame.html?w=390&h=844`);
      await page.waitFor(() => {
        const frame = document.querySelector('iframe').contentWindow;
        return frame.qvTest && frame.qvTest.puts.length > 0;
      });
      const shown = await page.evaluate(() => {
        const frame = document.querySelector('iframe').contentWindow;
        const canvas = frame.document.getElementById('display');
        return { width: canvas.width, shownWidth: canvas.getBoundingClientRect().width, fits: canvas.getBoundingClientRect().right <= 390 };
      });
      assert.equal(shown.width, SMALLEST[engine.name][0], 'the smallest legible width');
      assert.ok(shown.shownWidth <= 390 && shown.fits, `shown ${shown.shownWidth} CSS pixels wide, inside the frame`);
      assert.ok(await page.evaluate(() => document.querySelector('iframe').contentWindow.qvTest
        .count('ink', 300, 5, 525, 55)) > 200, 'the title');
      await expectFreshRender(page, 'in the frame', true);
      await expectNoErrors(page, true);
    },
  },
  {
    name: 'the full-screen control puts the page in full screen and takes it back',
    async run(page) {
      await page.goto(server.origin + '/');
      await page.waitFor(painted);
      await page.click('#full-screen');
      await page.waitFor(() => document.fullscreenElement === document.documentElement &&
        document.getElementById('full-screen').textContent === 'Leave full screen');
      await page.click('#full-screen');
      await page.waitFor(() => document.fullscreenElement === null &&
        document.getElementById('full-screen').textContent === 'Full screen');
      await page.waitFor(() => {
        const [w, h] = window.qvTest.size();
        const room = document.getElementById('client').getBoundingClientRect();
        return w === Math.floor(room.width) && h === Math.floor(room.height);
      });
      await expectFreshRender(page, 'back from full screen');
      await expectNoErrors(page);
    },
  },
];

for (const name of ENGINES) {
  describe(`in ${name}`, () => {
    let engine;
    before(async () => {
      engine = await launchEngine(name);
      console.log(`# ${engine.version}`);
    });
    after(async () => { await engine.close(); });

    for (const story of STORIES) {
      test(story.name, async () => {
        let page = await engine.open({ width: 1280, height: 800 });
        try {
          page = (await story.run(page, engine)) || page;
        } finally {
          await page.close();
        }
      });
    }
  });
}
