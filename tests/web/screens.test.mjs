// The page on any screen: phones both ways up, tablets, laptops and
// projectors. At every size each text the display draws is whole and clear
// of the others, the canvas is still a fresh render at its own size, and the
// readout and the keys are on the screen, big enough for a finger, every
// readout value can be brought into view, and axe-core finds nothing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { axeViolations, press, settle, startBrowser, waitForTracesOn, withDisplay as withDisplayIn } from './harness.mjs';
import { inkBands, inside, pageBoxes, readoutInView } from './layout.mjs';
import { decodePng } from './png.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const VIEWPORTS = [
  { name: 'phone, portrait', width: 320, height: 568, scale: 2, touch: true },
  { name: 'phone, portrait', width: 390, height: 844, scale: 3, touch: true, picture: 'web-phone-portrait.png' },
  { name: 'phone, landscape', width: 844, height: 390, scale: 3, touch: true, picture: 'web-phone-landscape.png' },
  { name: 'tablet, portrait', width: 820, height: 1180, scale: 2, touch: true },
  { name: 'tablet, landscape', width: 1024, height: 768, scale: 2, touch: true },
  { name: 'laptop', width: 1366, height: 768, scale: 1, touch: false },
  { name: 'desktop', width: 1920, height: 1080, scale: 1, touch: false },
  { name: '4K projector', width: 3840, height: 2160, scale: 1, touch: false },
  { name: '4K screen', width: 3840, height: 2160, scale: 2, touch: false },
  // Too low for the display's minimum height, ample in width: the height
  // decides the scale, so the canvas has the minimum height exactly.
  { name: 'a wide, low window', width: 1600, height: 420, scale: 1, touch: false },
];

const withDisplay = (options, script, keys) => withDisplayIn(session, options, script, keys);

const withTracesOn = (options, script) => withDisplay(options, script, ['F1', 'F2', 'F3']);

describe('the page on any screen', () => {
  // A canvas where every text has room to spare gives the ink each text has
  // when whole.
  const roomy = { width: 2400, height: 1400 };

  for (const v of VIEWPORTS) {
    test(`${v.name}, ${v.width} x ${v.height} CSS pixels at ${v.scale}x${v.touch ? ', touch' : ''}`,
      () => withTracesOn({ viewport: { width: v.width, height: v.height }, deviceScaleFactor: v.scale, hasTouch: v.touch },
        async (page) => {
          const bands = await page.evaluate(inkBands);
          const whole = await page.evaluate(inkBands, roomy);
          assert.equal(bands.edge, 0, 'no text runs over the canvas\'s edge');
          assert.deepEqual({ above: bands.above, below: bands.below, labels: bands.labels },
            { above: whole.above, below: whole.below, labels: whole.labels },
            'title and credit line, instructions, labels: each whole and clear of the others and of the train');
          const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
          assert.equal(difference.count, 0, `the canvas is a fresh render (first difference at ${difference.first})`);

          const boxes = await page.evaluate(pageBoxes);
          assert.ok(boxes.scrollWidth <= boxes.viewport.width, `no sideways scroll (${boxes.scrollWidth} wide)`);
          assert.ok(inside(boxes.canvas, boxes.viewport), `the canvas is on the screen: ${JSON.stringify(boxes.canvas)}`);
          const [w, h] = boxes.pixels;
          assert.ok(Math.abs(boxes.canvas.width / boxes.canvas.height - w / h) < 0.01, 'shown undistorted');
          if (boxes.canvas.width < w) {
            assert.equal(boxes.rendering, 'auto', 'shown smaller, smoothly');
          }
          assert.ok(inside(boxes.readout, boxes.viewport), 'the readout is on the screen');
          for (const value of boxes.values) assert.ok(inside(value, boxes.viewport), 'each readout value is on the screen');
          for (const key of boxes.keys) {
            assert.ok(inside(key, boxes.viewport), `${key.name} is on the screen`);
            assert.ok(key.width >= 44 && key.height >= 44, `${key.name} is ${key.width} x ${key.height}`);
          }
          const folder = process.env.QUORVANE_SCREENSHOTS;
          if (folder && v.picture) {
            mkdirSync(folder, { recursive: true });
            await page.screenshot({ path: path.join(folder, v.picture), scale: 'css' });
          }

          const view = await page.evaluate(readoutInView);
          assert.deepEqual(view.hidden, [], 'every readout value can be scrolled into view, uncovered');
          assert.deepEqual([view.focusable, view.scrollable || !view.scrolls, view.cue], [view.scrolls, true, view.scrolls],
            `a readout that scrolls (${view.scrolls}) takes the focus, scrolls and shows that more lies below`);
          assert.deepEqual(await axeViolations(page), [], 'axe-core finds no violation');
        }));
  }

  test('turning a phone is a resize: the canvas follows and is still a fresh render',
    () => withDisplay({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true }, async (page) => {
      const portrait = await page.evaluate(() => window.qvTest.size());
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForFunction((p) => window.qvTest.size().join() !== p.join(), portrait);
      await settle(page);
      const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
      assert.equal(difference.count, 0, 'a fresh render after turning');
      const boxes = await page.evaluate(pageBoxes);
      assert.ok(inside(boxes.canvas, boxes.viewport) && inside(boxes.readout, boxes.viewport));
    }));
});

// The display places its texts by rule: the title centred at half the
// width, the credit line ending 10 pixels from the right edge, the right
// column of instructions starting at half the width, the labels ending at a
// fifth of it, the instructions a fixed distance above the bottom and the
// baseline of the train at three quarters of the height. From the ink of
// each text on a roomy canvas, those rules give the least canvas on which no
// two inks meet; the minimum the program measured (with a space between
// texts and their whole character cells) must lie a little above it.
test('the minimum size the program measured is what its texts need, and little more',
  () => withTracesOn({ viewport: { width: 2400, height: 1400 } }, async (page) => {
    const need = await page.evaluate(() => {
      const canvas = document.getElementById('display');
      const width = canvas.width;
      const height = canvas.height;
      const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      const ink = (x, y) => {
        const i = 4 * (y * width + x);
        return data[i] !== 255 || data[i + 1] !== 255 || data[i + 2] !== 255;
      };
      const box = (left, top, right, bottom) => {
        const b = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
        for (let y = top; y < bottom; ++y) {
          for (let x = left; x < right; ++x) {
            if (ink(x, y)) Object.assign(b, { left: Math.min(b.left, x), top: Math.min(b.top, y),
              right: Math.max(b.right, x + 1), bottom: Math.max(b.bottom, y + 1) });
          }
        }
        return b;
      };
      const half = Math.floor(width / 2);
      const above = Math.floor(height / 4) - 3;
      const below = Math.floor((3 * height) / 4) + 3;
      const title = box(0, 0, Math.floor(0.75 * width), above);
      const credit = box(Math.floor(0.75 * width), 0, width, above);
      const left = box(0, below, half, height);
      const right = box(half, below, width, height);
      const labels = box(0, above, Math.floor(width / 4) - 3, below - 3);
      return {
        width: Math.max(
          2 * ((title.right - half) + (width - credit.left)), // title beside the credit line
          2 * left.right, // the left column ends before the right one starts
          2 * (right.right - half), // the right column inside the canvas
          5 * (Math.floor(width / 5) - labels.left)), // the labels right of the left edge
        // The instructions below the baseline and its 2-pixel pen.
        height: 4 * (height - box(0, below, width, height).top + 2),
      };
    });
    const minimum = await page.evaluate(() => window.QvPage.minimumClientSize());
    assert.ok(minimum.width >= need.width && minimum.width <= need.width + 24,
      `${minimum.width} pixels wide where the inks need ${need.width}`);
    assert.ok(minimum.height >= need.height && minimum.height <= need.height + 16,
      `${minimum.height} pixels high where the inks need ${need.height}`);
  }));

describe('the size control', () => {
  // At 2x each canvas pixel is a 2 x 2 block of the room the page leaves it
  // at that factor, the canvas half of it each way.
  test('on a 4K projector a whole factor shows each canvas pixel as an exact block',
    () => withDisplay({ viewport: { width: 3840, height: 2160 } }, async (page) => {
      const room = () => page.evaluate(() => {
        const r = document.getElementById('client').getBoundingClientRect();
        return [Math.floor(r.width), Math.floor(r.height)];
      });
      const atOne = await room();
      assert.deepEqual(await page.evaluate(() => window.qvTest.size()), atOne, 'at 1x the canvas fills the room');
      await page.click('#size-larger');
      await page.waitForFunction(() => document.getElementById('size-factor').textContent === '1.5\u00d7');
      await page.click('#size-larger');
      await page.waitForFunction(() => document.getElementById('size-factor').textContent === '2\u00d7');
      const atTwo = await room();
      await page.waitForFunction((r) => window.qvTest.size()[0] === Math.floor(r[0] / 2), atTwo);
      await settle(page);
      const boxes = await page.evaluate(pageBoxes);
      assert.deepEqual(boxes.pixels, [Math.floor(atTwo[0] / 2), Math.floor(atTwo[1] / 2)]);
      assert.deepEqual([boxes.canvas.width, boxes.canvas.height], [2 * boxes.pixels[0], 2 * boxes.pixels[1]]);
      assert.equal(boxes.rendering, 'pixelated');
      const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
      assert.equal(difference.count, 0, 'a fresh render at the new size');
      await page.click('#size-smaller');
      await page.click('#size-smaller');
      await page.waitForFunction((r) => window.qvTest.size()[0] === r[0], atOne);
    }));

  test('offers no factor at which the display would lose its minimum size', () =>
    withTracesOn({ viewport: { width: 1366, height: 768 } }, async (page) => {
      assert.deepEqual(await page.evaluate(() => [document.getElementById('size-smaller').disabled,
        document.getElementById('size-larger').disabled]), [true, true]);
    }));

  // The title's ink as the screen shows it (a screenshot, one device pixel
  // per CSS pixel), by rows: its own columns on the canvas, found from the
  // canvas's pixels, taken to the screen at the canvas's scale.
  async function titleOnScreen(page) {
    const title = await page.evaluate(() => {
      const canvas = document.getElementById('display');
      // Above the pulse tops, at a quarter of the height.
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, Math.floor(canvas.height / 4) - 3).data;
      const middle = Math.floor(canvas.width / 2);
      let top = -1;
      let bottom = -1;
      for (let y = 0; 4 * y * canvas.width < data.length; ++y) {
        for (let x = middle - 60; x < middle + 60; ++x) {
          if (data[4 * (y * canvas.width + x)] < 128) {
            if (top < 0) top = y;
            bottom = y + 1;
          }
        }
      }
      const box = canvas.getBoundingClientRect();
      return { top, bottom, middle, scale: box.width / canvas.width, left: box.left, screenTop: box.top };
    });
    const clip = { x: title.left + (title.middle - 60) * title.scale, y: title.screenTop,
      width: 120 * title.scale, height: (title.bottom + 2) * title.scale };
    const shot = decodePng(await page.screenshot({ clip }));
    const rows = [];
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        if ((shot.rgb(x, y) >> 16) < 128) {
          rows.push(y);
          break;
        }
      }
    }
    return rows.length;
  }

  // The pulse train as the screen shows it has only the canvas's own
  // colours there: no pixel blended between two.
  async function blendedPixels(page) {
    const area = await page.evaluate(() => {
      const canvas = document.getElementById('display');
      const [left, top] = [Math.floor(canvas.width / 4) - 2, Math.floor((3 * canvas.height) / 4) - 40];
      const data = canvas.getContext('2d').getImageData(left, top, 60, 44).data;
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      const box = canvas.getBoundingClientRect();
      const scale = box.width / canvas.width;
      return { colours: [...colours], clip: { x: box.left + left * scale, y: box.top + top * scale,
        width: 60 * scale, height: 44 * scale } };
    });
    const shot = decodePng(await page.screenshot({ clip: area.clip }));
    let blended = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) blended += area.colours.includes(shot.rgb(x, y)) ? 0 : 1;
    }
    return blended;
  }

  const partsOf = (page) => page.evaluate(() => ({
    key: document.querySelector('#keys button').getBoundingClientRect().height,
    readout: document.getElementById('readout').getBoundingClientRect().width,
    close: document.getElementById('page-note-close').getBoundingClientRect().width,
  }));

  // The largest factor offered: 1.5 beside the readout on a 1920 x 1080
  // screen, 3 on a 3840 x 2160 one, where 4 would leave the canvas too narrow.
  for (const [viewport, factor, shown] of [[{ width: 1920, height: 1080 }, 1.5, '1.5\u00d7'],
    [{ width: 3840, height: 2160 }, 3, '3\u00d7']]) {
    test(`on a ${viewport.width} x ${viewport.height} projector the largest factor, ${shown}, makes the text ` +
      `${factor} times as tall, sharp, and the readout, the keys and the box grow with it`,
    (t) => withTracesOn({ viewport }, async (page) => {
      const title = await titleOnScreen(page);
      const parts = await partsOf(page);
      await press(page, 'F4');
      const ok = (await page.locator('dialog[open] .qv-default').boundingBox()).height;
      await press(page, 'Enter');
      while (!await page.evaluate(() => document.getElementById('size-larger').disabled)) {
        const size = await page.evaluate(() => window.qvTest.size());
        await page.click('#size-larger');
        await waitForTracesOn(page, ['Peak', 'Quasi-peak', 'Average'], { size });
      }
      assert.equal(await page.textContent('#size-factor'), shown);
      const titleLarger = await titleOnScreen(page);
      t.diagnostic(`the title ${title} px high at 1x, ${titleLarger} px at ${shown}`);
      // Nearest-neighbour scaling by 1.5 may take a device pixel off.
      assert.ok(titleLarger >= factor * title - 1, `the title is ${titleLarger} px high, at 1x ${title} px`);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('display')).imageRendering),
        'pixelated');
      assert.equal(await blendedPixels(page), 0, 'no pixel blended between two of the canvas\'s colours');
      const grown = await partsOf(page);
      assert.equal(grown.key, factor * parts.key, `a key is ${grown.key} px high`);
      assert.ok(Math.abs(grown.readout - factor * parts.readout) <= 1, `the readout is ${grown.readout} px wide`);
      assert.equal(grown.close, factor * parts.close, 'the note\'s close control');
      await press(page, 'F4');
      const okLarger = (await page.locator('dialog[open] .qv-default').boundingBox()).height;
      assert.ok(Math.abs(okLarger - factor * ok) <= 1, `the box's OK is ${okLarger} px high, at 1x ${ok} px`);
      await press(page, 'Enter');
    }));
  }

  test('a link handed out before with size=2 opens at 2x on a 4K projector', () =>
    withDisplay({ viewport: { width: 3840, height: 2160 }, address: '/#size=2' }, async (page) => {
      assert.equal(await page.textContent('#size-factor'), '2\u00d7');
      const boxes = await page.evaluate(pageBoxes);
      assert.deepEqual([boxes.canvas.width, boxes.canvas.height], [2 * boxes.pixels[0], 2 * boxes.pixels[1]]);
    }));
});
