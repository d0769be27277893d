// The student's work through every resize: turning a phone, full screen in
// and out, the size control and a window resized. Each story starts with
// every trace on and the pulse moved; afterwards the traces are drawn and
// in step with their keys (the canvas is a fresh render of the state), the
// readout, the words, the on-screen keys and the address say so, the live
// region says the result once, and the pulse has the same duty cycle and
// the period the same share of the width, to within one key step of the
// new canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { listenToLiveRegion, openDisplay, press, pulseOf, startBrowser, waitForTracesOn } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const TRACES = ['Peak', 'Quasi-peak', 'Average'];
// Every trace on, the pulse five steps wider and the period six shorter.
const KEYS = ['F1', 'F2', 'F3', ...Array(5).fill('ArrowUp'), ...Array(6).fill('ArrowLeft')];

const phone = { width: 390, height: 844 };
const phoneTurned = { width: 844, height: 390 };
const fullScreen = (entered) => async (page) => {
  await page.click('#full-screen');
  await page.waitForFunction((wanted) => Boolean(document.fullscreenElement) === wanted, entered);
};
const sizeControl = (which) => (page) => page.click(which === '+' ? '#size-larger' : '#size-smaller');
const viewport = (size) => (page) => page.setViewportSize(size);

// `steps`: what the user does, each followed by the display's way back;
// `resizes`: whether a step gives the canvas another size. In a headless
// window full screen keeps the viewport: there only the control's label
// changes, which must not move the canvas.
const STORIES = [
  { name: 'turning a phone', open: { viewport: phone, deviceScaleFactor: 3, touch: true },
    steps: [viewport(phoneTurned)], resizes: true },
  { name: 'turning a phone back', open: { viewport: phoneTurned, deviceScaleFactor: 3, touch: true },
    steps: [viewport(phone)], resizes: true },
  { name: 'a tablet turned', open: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, touch: true },
    steps: [viewport({ width: 768, height: 1024 })], resizes: true },
  { name: 'full screen in and out', open: { viewport: { width: 1280, height: 800 } },
    steps: [fullScreen(true), fullScreen(false)], resizes: false },
  { name: 'size + and - on a 1920 x 1080 projector', open: { viewport: { width: 1920, height: 1080 } },
    steps: [sizeControl('+'), sizeControl('-')], resizes: true },
  { name: 'size + twice and - on a 3840 x 2160 projector', open: { viewport: { width: 3840, height: 2160 } },
    steps: [sizeControl('+'), sizeControl('+'), sizeControl('-')], resizes: true },
  { name: 'a laptop window made smaller', open: { viewport: { width: 1366, height: 768 } },
    steps: [viewport({ width: 1100, height: 700 })], resizes: true },
  { name: 'a window made larger', open: { viewport: { width: 1100, height: 700 } },
    steps: [viewport({ width: 1920, height: 1080 })], resizes: true },
];

async function wordsAgree(page, message) {
  const seen = await page.evaluate(() => ({
    words: document.getElementById('display-words').textContent,
    outOfStep: !document.getElementById('readout-step').hidden,
    pressed: ['F1', 'F2', 'F3'].map((key) => document.querySelector(`#keys button[data-key="${key}"]`)
      .getAttribute('aria-pressed')),
  }));
  for (const name of TRACES) assert.ok(seen.words.includes(`${name} on:`), `${message}: the words say ${name} on`);
  assert.doesNotMatch(seen.words, /resize cleared/, `${message}: the words say nothing is out of step`);
  assert.equal(seen.outOfStep, false, `${message}: the readout says nothing is out of step`);
  assert.deepEqual(seen.pressed, ['true', 'true', 'true'], `${message}: F1 to F3 are pressed`);
}

for (const story of STORIES) {
  test(`${story.name}: the traces stay drawn and the pulse keeps its picture`, async (t) => {
    const display = await openDisplay(session, story.open);
    const page = display.page;
    try {
      await press(page, ...KEYS);
      const start = await pulseOf(page);
      await listenToLiveRegion(page);
      let last = start;
      for (const [i, step] of story.steps.entries()) {
        const size = await page.evaluate(() => window.qvTest.size());
        await step(page);
        await waitForTracesOn(page, TRACES, story.resizes ? { size } : {});
        if (!story.resizes) {
          assert.deepEqual(await page.evaluate(() => window.qvTest.size()), size, 'the canvas keeps its size');
        }
        const now = await pulseOf(page);
        const where = `after step ${i + 1} (${start.canvasWidth} to ${now.canvasWidth} px wide)`;
        const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
        assert.equal(difference.count, 0, `${where}: the canvas is a fresh render (first difference at ` +
          `${difference.first})`);
        await wordsAgree(page, where);
        // One key step moves the width by a pixel, the duty cycle by 1 / P.
        assert.ok(Math.abs(now.duty - start.duty) <= 1 / now.period,
          `${where}: duty cycle ${now.duty} for ${start.duty}`);
        assert.ok(Math.abs(now.share - start.share) <= 1 / now.canvasWidth,
          `${where}: the period's share ${now.share} for ${start.share}`);
        t.diagnostic(`${story.name}, step ${i + 1}: ${start.canvasWidth} px wide, duty ` +
          `${(100 * start.duty).toFixed(2)} %, period ${(100 * start.share).toFixed(2)} % of the width; then ` +
          `${now.canvasWidth} px: ${(100 * now.duty).toFixed(2)} %, ${(100 * now.share).toFixed(2)} % ` +
          `(${last.width} / ${last.period} px to ${now.width} / ${now.period} px)`);
        last = now;
      }
      await page.waitForFunction(() => location.hash.startsWith('#traces=peak,quasi-peak,average&duty='));
      const heard = (await page.evaluate(() => window.heard)).filter((words) => words !== '');
      const resizes = story.resizes ? story.steps.length : 0;
      assert.ok(heard.length <= resizes, `the live region spoke at most once a resize: ${JSON.stringify(heard)}`);
      assert.ok(heard.every((words) => !/^(Peak|Quasi-peak|Average) (on|off)/.test(words)),
        `no trace was heard going off and on: ${JSON.stringify(heard)}`);
      await press(page, 'F1');
      assert.match(await page.textContent('#display-words'), /Peak off\./);
      assert.equal((await page.evaluate(() => window.qvTest.differsFromFreshRender())).count, 0,
        'the next F1 takes the peak trace off, as its words say');
      assert.deepEqual(display.errors, []);
    } finally {
      await display.close();
    }
  });
}

// The size control's click and a key in the same moment: the program takes
// the key after the new size and before its repaint, when the pulse is still
// the old width's; the picture kept is the one from before both.
test('a key taken between a new size and its repaint leaves the picture kept as it was', async () => {
  const display = await openDisplay(session, { viewport: { width: 3840, height: 2160 } });
  const page = display.page;
  try {
    await press(page, ...KEYS);
    const start = await pulseOf(page);
    const size = await page.evaluate(() => window.qvTest.size());
    await page.evaluate(() => {
      document.getElementById('size-larger').click();
      window.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyA' }));
      window.dispatchEvent(new KeyboardEvent('keyup', { code: 'KeyA' }));
    });
    await waitForTracesOn(page, TRACES, { size });
    const now = await pulseOf(page);
    assert.ok(Math.abs(now.duty - start.duty) <= 1 / now.period, `duty cycle ${now.duty} for ${start.duty}`);
    assert.ok(Math.abs(now.share - start.share) <= 1 / now.canvasWidth,
      `the period's share ${now.share} for ${start.share}`);
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});
