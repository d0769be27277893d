// The browser edition as a user meets it: the real page in Chromium, keys
// typed on the keyboard and clicks on the on-screen keys, checked by reading
// the canvas back. The strongest check: while the flags are in step with the
// screen, the canvas is a fresh render of the state now in force.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { press, readout, settle, sizeCanvas, startBrowser, withDisplay as withDisplayIn } from './harness.mjs';
import { decodePng } from './png.mjs';

const RED = 0xFF0000;
const BLUE = 0x0000FF;
const MAGENTA = 0xFF00FF;
const DARK_GREEN = 0x006400;
const BLACK = 0x000000;
const WHITE = 0xFFFFFF;

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const withDisplay = (options, script, keys) => withDisplayIn(session, options, script, keys);

const at1000x600 = { canvas: { width: 1000, height: 600 } };

async function expectFreshRender(page, message) {
  const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
  assert.equal(difference.count, 0, `${message}: the canvas is a fresh render (first difference at ${difference.first})`);
}

async function expectSnapshot(page, name, message) {
  const difference = await page.evaluate((n) => window.qvTest.differsFrom(n), name);
  assert.equal(difference.count, 0, `${message}: every pixel as before (first difference at ${difference.first})`);
}

const pixel = (page, x, y) => page.evaluate(([px, py]) => window.qvTest.pixel(px, py), [x, y]);
const count = (page, what, box) => page.evaluate(([w, b]) => window.qvTest.count(w, ...b), [what, box]);
const snapshot = (page, name) => page.evaluate((n) => window.qvTest.snapshot(n), name);

describe('the page', () => {
  test('is called Quorvane, loads nothing from another host and has one canvas, one pixel per CSS pixel',
    () => withDisplay({}, async (page, display) => {
      assert.equal(await page.title(), 'Quorvane');
      const canvas = await page.evaluate(() => {
        const element = document.getElementById('display');
        const room = document.getElementById('client').getBoundingClientRect();
        return {
          count: document.querySelectorAll('canvas').length,
          width: element.width, height: element.height,
          cssWidth: element.getBoundingClientRect().width, cssHeight: element.getBoundingClientRect().height,
          roomWidth: Math.floor(room.width), roomHeight: Math.floor(room.height),
          rendering: getComputedStyle(element).imageRendering,
        };
      });
      assert.equal(canvas.count, 1);
      assert.deepEqual([canvas.cssWidth, canvas.cssHeight], [canvas.width, canvas.height]);
      assert.deepEqual([canvas.width, canvas.height], [canvas.roomWidth, canvas.roomHeight], 'it fills the room');
      assert.equal(canvas.rendering, 'pixelated');
      assert.ok(canvas.width > 900 && canvas.height > 600);
      for (const url of display.requests) {
        assert.ok(url.startsWith(session.origin + '/'), `${url} is on the site's own host`);
      }
      assert.equal(await page.evaluate(() => window.Module._qv_test_live_drawing_objects()), 7,
        'five pens and two fonts made at creation');
    }));

  // The screenshot is in device pixels: each canvas pixel must be a 2 x 2
  // block of exactly its colour, with no blending across block edges.
  test('on a screen of two device pixels per CSS pixel each canvas pixel is shown as an exact 2 x 2 block',
    () => withDisplay({ deviceScaleFactor: 2 }, async (page) => {
      await press(page, 'F1', 'F2', 'F3');
      const canvas = await page.evaluate(() => {
        const element = document.getElementById('display');
        const box = element.getBoundingClientRect();
        return { width: element.width, cssWidth: box.width, ratio: devicePixelRatio,
          rendering: getComputedStyle(element).imageRendering };
      });
      assert.deepEqual([canvas.cssWidth, canvas.ratio, canvas.rendering], [canvas.width, 2, 'pixelated']);
      const [left, top, width, height] = [180, 140, 200, 140]; // labels and traces, in canvas pixels
      const shot = decodePng(await page.screenshot({ clip: { x: left, y: top, width, height } }));
      assert.deepEqual([shot.width, shot.height], [2 * width, 2 * height]);
      const expected = await page.evaluate(([l, t, w, h]) => {
        const d = document.getElementById('display').getContext('2d').getImageData(l, t, w, h).data;
        const out = [];
        for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return out;
      }, [left, top, width, height]);
      let wrong = 0;
      for (let y = 0; y < 2 * height; ++y) {
        for (let x = 0; x < 2 * width; ++x) {
          wrong += shot.rgb(x, y) === expected[(y >> 1) * width + (x >> 1)] ? 0 : 1;
        }
      }
      assert.equal(wrong, 0, 'device pixels that are not their canvas pixel\'s colour');
    }));

  // The static screen and the envelope where the formulas put them, and the
  // whole canvas a fresh render, at two page sizes.
  for (const [width, height] of [[1000, 600], [1300, 870]]) {
    test(`draws the static screen and the envelope at ${width} x ${height}`,
      () => withDisplay({ canvas: { width, height } }, async (page) => {
        await expectFreshRender(page, 'the first repaint at this size');
        const x = Math.floor(width / 4);
        const base = Math.floor((3 * height) / 4);
        const top = base - Math.floor(height / 2);
        const pulse = Math.trunc(width * 0.01);
        const period = Math.trunc(width * 0.05);
        for (let i = 0; i < 5; ++i) {
          const start = x + i * period;
          assert.equal(await pixel(page, start, Math.floor((top + base) / 2)), BLACK, `rising edge of pulse ${i}`);
          assert.equal(await pixel(page, start + Math.floor(pulse / 2), top), BLACK, `top of pulse ${i}`);
          assert.equal(await pixel(page, start + pulse + 2, top), WHITE, `after the top of pulse ${i}`);
          assert.equal(await pixel(page, start + Math.floor((pulse + period) / 2), base), BLACK, `baseline ${i}`);
        }
        assert.equal(await pixel(page, x + 5 * period + 3, base), WHITE, 'the train ends');
        assert.equal(await pixel(page, x - 3, base), WHITE, 'the train starts at a quarter of the width');
        const middle = Math.floor(width / 2);
        assert.ok(await count(page, 'ink', [middle - 120, 5, middle + 120, 55]) > 200, 'the heading');
        assert.ok(await count(page, 'ink', [width - 300, 5, width - 10, 21]) > 20, 'the credit line');
        assert.equal(await count(page, 'ink', [width - 10, 0, width, 40]), 0, 'the credit line ends 10 pixels in');
        for (const [left, label] of [[0, 'left'], [middle, 'right']]) {
          assert.ok(await count(page, 'red', [left, height - 100, left + 300, height - 20]) > 100,
            `the ${label} column of instructions`);
        }
        const model = await readout(page);
        assert.equal(model.width, (width * 0.01).toFixed(2) + ' px', 'the repaint reset the pulse width');
        assert.equal(model.period, (width * 0.05).toFixed(2) + ' px');
      }));
  }

  // Up and Right at 1000 px: 11 of 51 px, the period 5.1 % of the width.
  // At 900 px: 0.051 * 900 = 45.9 px, one step on from 45 to 46; 11 / 51
  // of 46 px is 9.92 px, one step on from 9 to 10.
  test('a resize is a size notification and a full repaint, then the page plays the keys back to the picture',
    () => withDisplay(at1000x600, async (page) => {
      await press(page, 'ArrowUp', 'ArrowRight');
      await page.evaluate(() => { window.qvTest.puts.length = 0; });
      await sizeCanvas(page, 900, 500);
      await page.waitForFunction(() => document.getElementById('readout-period').textContent === '46.00 px');
      await settle(page);
      const model = await readout(page);
      assert.deepEqual([model.width, model.period], ['10.00 px', '46.00 px']);
      const puts = await page.evaluate(() => window.qvTest.puts.slice());
      assert.deepEqual(puts[0], { x: 0, y: 0, width: 900, height: 500 }, 'the repaint puts the whole canvas');
      assert.ok(puts.length > 1 && puts.slice(1).every((r) => r.width * r.height <= 0.2 * 900 * 500),
        `then each key puts what it changed: ${JSON.stringify(puts)}`);
      await expectFreshRender(page, 'after the resize');
    }));

  // The readout and the keys take all of a tiny page: a canvas of no width,
  // no period, and levels that are not numbers. Nothing faults.
  test('a page with no room for the canvas draws nothing and keeps working', () =>
    withDisplay({ viewport: { width: 180, height: 400 }, waitForPaint: false }, async (page) => {
      await page.waitForFunction(() => document.getElementById('app').classList.contains('shown'));
      assert.equal((await page.evaluate(() => window.qvTest.size()))[0], 0);
      await press(page, 'F1', 'F2', 'F3', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'ArrowDown', 'F5');
      assert.deepEqual(await readout(page), {
        width: '0.00 px', period: '0.00 px', duty: '0.0 %',
        average: '-', 'average-db': '-', mean: '-', 'mean-db': '-', meter: '-', 'meter-db': '-',
      });
      await page.setViewportSize({ width: 1280, height: 800 });
      await page.waitForFunction(() => window.qvTest.size()[0] > 0);
      await sizeCanvas(page, 1000, 600);
      await press(page, 'F5');
      await expectFreshRender(page, 'grown to 1000 x 600');
    }));

  test('the canvas grows no larger than 8192 pixels a side', () =>
    withDisplay({ viewport: { width: 9000, height: 700 } }, async (page) => {
      const [width, height] = await page.evaluate(() => window.qvTest.size());
      assert.equal(width, 8192);
      assert.ok(height > 400 && height < 700);
      assert.equal((await readout(page)).width, '81.92 px');
    }));
});

describe('the keys', () => {
  const traces = [
    { key: 'F1', colour: RED, at: [250, 300], label: [100, 150, 200, 180], what: 'the peak trace' },
    { key: 'F2', colour: BLUE, at: [281, 197], label: [40, 225, 200, 255], what: 'the quasi-peak curve' },
    { key: 'F3', colour: MAGENTA, at: [420, 390], label: [100, 300, 200, 330], what: 'the average line' },
  ];

  test('F1, F2 and F3 each draw their trace with its coloured label, and pressed again restore every pixel',
    () => withDisplay(at1000x600, async (page) => {
      await snapshot(page, 'clean');
      for (const trace of traces) {
        await press(page, trace.key);
        assert.equal(await pixel(page, ...trace.at), trace.colour, trace.what);
        assert.ok(await count(page, trace.colour, trace.label) > 50, `${trace.what}'s label in its colour`);
        await expectFreshRender(page, `${trace.key} on`);
        await press(page, trace.key);
        await expectSnapshot(page, 'clean', `${trace.key} twice`);
      }
      await press(page, 'F2');
      assert.equal(await pixel(page, 420, 184), DARK_GREEN, 'the metered-value line');
      assert.ok(await count(page, DARK_GREEN, [40, 255, 200, 275]) > 5, '"(metered value)" in dark green');
    }));

  test('with all traces on, arrow sequences leave a fresh render, and each key puts only what it changed',
    () => withDisplay(at1000x600, async (page) => {
      await press(page, 'F1', 'F2', 'F3');
      await expectFreshRender(page, 'the three traces on the default screen');
      const sequences = [
        ['ArrowUp'],
        ['ArrowDown'],
        ['ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'ArrowLeft'],
        ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight'],
        Array(60).fill('ArrowRight'),
        Array(50).fill('ArrowUp'),
      ];
      for (const keys of sequences) {
        for (const key of keys) {
          await page.evaluate(() => { window.qvTest.puts.length = 0; });
          await press(page, key);
          const puts = await page.evaluate(() => window.qvTest.puts.slice());
          const period = parseFloat((await readout(page)).period);
          // The traces span W/4 to W/4 + 5P and H/4 to 3H/4; their labels end at W/5.
          const right = 250 + Math.ceil(5 * period) + 8;
          const area = puts.reduce((sum, r) => sum + r.width * r.height, 0);
          assert.ok(puts.length >= 1, `${key} puts what it changed`);
          assert.ok(area <= (right - 40) * 320, `${key} puts ${area} pixels, no more than the traces' box holds`);
          if (period === 50) {
            assert.ok(area <= 0.2 * 1000 * 600, `${key} puts ${area} pixels, a fifth of the canvas at most`);
          }
          for (const r of puts) {
            assert.ok(r.x >= 0 && r.y >= 140 && r.x + r.width <= right && r.y + r.height <= 460,
              `${key} puts ${JSON.stringify(r)} within the traces and their labels`);
          }
        }
        await expectFreshRender(page, `after ${keys.slice(0, 6).join(' ')}${keys.length > 6 ? ' ...' : ''}`);
      }
    }));

  test('held arrows stop at their limits under key repeat', () => withDisplay(at1000x600, async (page) => {
    const cases = [
      { key: 'ArrowUp', width: '45.00 px', period: '50.00 px' },
      { key: 'ArrowRight', width: '10.00 px', period: '125.00 px' },
      { key: 'ArrowLeft', width: '10.00 px', period: '11.00 px' },
      { key: 'ArrowDown', width: '10.00 px', period: '50.00 px' },
    ];
    await press(page, 'F2');
    for (const c of cases) {
      await press(page, 'F2', 'F5', 'F2'); // a clean screen at the defaults, the quasi-peak trace on
      await snapshot(page, 'start');
      for (let i = 0; i < 120; ++i) await page.keyboard.down(c.key); // repeated key-downs
      await page.keyboard.up(c.key);
      await settle(page);
      const model = await readout(page);
      assert.deepEqual([model.width, model.period], [c.width, c.period], c.key);
      await expectFreshRender(page, `${c.key} held`);
      if (c.key === 'ArrowDown') await expectSnapshot(page, 'start', 'narrowing at the least width');
    }
  }));

  test('F5 clears the traces and repaints the whole canvas without reloading the page',
    () => withDisplay(at1000x600, async (page) => {
      await snapshot(page, 'clean');
      await page.evaluate(() => { window.notReloaded = true; });
      await press(page, 'F1', 'F2', 'F3', 'ArrowUp', 'ArrowRight', 'F1');
      await page.evaluate(() => { window.qvTest.puts.length = 0; });
      await press(page, 'F5');
      assert.equal(await page.evaluate(() => window.notReloaded), true, 'the page was not reloaded');
      await expectSnapshot(page, 'clean', 'F5');
      const puts = await page.evaluate(() => window.qvTest.puts.slice());
      assert.deepEqual(puts, [{ x: 0, y: 0, width: 1000, height: 600 }], 'the repaint puts its invalid area');
      const model = await readout(page);
      assert.deepEqual([model.width, model.period], ['10.00 px', '50.00 px']);
      await press(page, 'F1', 'F2', 'F3');
      await expectFreshRender(page, 'all three traces with coloured labels after F5');
    }));

  // The page's own listener runs first; this one, added later, sees whether
  // it kept the key from the browser.
  test('the nine keys are kept from the browser; Alt combinations and other keys are not the display\'s',
    () => withDisplay(at1000x600, async (page) => {
      await page.evaluate(() => {
        window.seen = [];
        window.addEventListener('keydown', (e) => window.seen.push({ key: e.key, alt: e.altKey, prevented: e.defaultPrevented }));
      });
      const displayKeys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'F1', 'F2', 'F3', 'F4', 'F5'];
      await press(page, 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'F1', 'F2', 'F3', 'Control+F5', 'F5');
      await snapshot(page, 'clean');
      const state = await readout(page);
      await press(page, 'Escape', 'Enter', 'Space', 'a', '9', 'F6', 'F12', 'Home', 'Tab', 'Shift', 'Alt+ArrowUp',
        'Alt+F1', 'Alt+F5', 'Control+a');
      for (const { key, alt, prevented } of await page.evaluate(() => window.seen)) {
        const owned = displayKeys.includes(key) && !alt;
        assert.equal(prevented, owned, `${alt ? 'Alt+' : ''}${key} is ${owned ? 'kept from' : 'left to'} the browser`);
      }
      await expectSnapshot(page, 'clean', 'other keys and Alt combinations');
      assert.deepEqual(await readout(page), state);
      await press(page, 'Control+ArrowUp', 'Shift+ArrowRight');
      const model = await readout(page);
      assert.deepEqual([model.width, model.period], ['11.00 px', '51.00 px'], 'Ctrl and Shift combinations are keys');
    }));

  test('the on-screen keys do what the keys do', () => withDisplay(at1000x600, async (page) => {
    const click = async (label) => {
      await page.click(`#keys button:has-text("${label}")`);
      await settle(page);
    };
    await snapshot(page, 'clean');
    await click('peak on/off');
    assert.equal(await pixel(page, 250, 300), RED);
    await click('quasi-peak on/off');
    await click('average on/off');
    await click('wider pulse');
    await click('wider pulse');
    await click('longer period');
    await click('narrower pulse');
    await click('shorter period');
    await click('shorter period');
    const model = await readout(page);
    assert.deepEqual([model.width, model.period], ['11.00 px', '49.00 px']);
    await expectFreshRender(page, 'after the on-screen keys');
    await click('reset');
    await expectSnapshot(page, 'clean', 'the on-screen F5');
    await click('supporting text');
    assert.equal(await page.locator('dialog[open]').count(), 1, 'the on-screen F4 opens the dialog');
    await page.keyboard.press('Enter');
    await settle(page);
    assert.equal(await page.locator('dialog[open]').count(), 0);
  }));

  test('the readout shows the display\'s model after a key story', () => withDisplay(at1000x600, async (page) => {
    assert.match(await page.locator('#readout h2').textContent(), /display's own model/);
    // The defaults: w/P = 0.2, yAvg = 450 - 60, yMeter = 184, so 266 / 300 of A.
    assert.deepEqual(await readout(page), {
      width: '10.00 px', period: '50.00 px', duty: '20.0 %',
      average: '0.200 A', 'average-db': '-14.0 dB', mean: '0.200 A', 'mean-db': '-14.0 dB',
      meter: '0.887 A', 'meter-db': '-1.0 dB',
    });
    // w = 12, P = 53: trunc(12 * 300 / 53) = 67; yStart = 450 - trunc(300 / exp(41/125)) = 234,
    // yMeter = 234 - trunc((1 - 41/106) * 84) = 183, 267 / 300 of A.
    await press(page, 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'F2');
    assert.deepEqual(await readout(page), {
      width: '12.00 px', period: '53.00 px', duty: '22.6 %',
      average: '0.223 A', 'average-db': '-13.0 dB', mean: '0.226 A', 'mean-db': '-12.9 dB',
      meter: '0.890 A', 'meter-db': '-1.0 dB',
    });
    // The widest pulse: w = 45 of P = 50; the average at 270 / 300, the metered value at 299 / 300.
    await press(page, 'F5');
    for (let i = 0; i < 40; ++i) await page.keyboard.press('ArrowUp');
    await settle(page);
    assert.deepEqual(await readout(page), {
      width: '45.00 px', period: '50.00 px', duty: '90.0 %',
      average: '0.900 A', 'average-db': '-0.9 dB', mean: '0.900 A', 'mean-db': '-0.9 dB',
      meter: '0.997 A', 'meter-db': '0.0 dB',
    });
  }));
});

describe('the supporting-text dialog', () => {
  const open = (page) => page.locator('dialog[open]');

  test('F4 opens it with the text, the focus on OK; only OK and Enter close it; keys meanwhile change nothing',
    () => withDisplay(at1000x600, async (page) => {
      await press(page, 'F2');
      await snapshot(page, 'before');
      const state = await readout(page);
      await press(page, 'F4');
      assert.equal(await open(page).count(), 1);
      const dialog = await page.evaluate(() => {
        const element = document.querySelector('dialog[open]');
        const field = element.querySelector('textarea');
        return {
          caption: element.querySelector('.qv-caption span').textContent,
          closeControls: element.querySelectorAll('.qv-close').length,
          text: field.value, readOnly: field.readOnly, scrollTop: field.scrollTop,
          scrolls: field.scrollHeight > field.clientHeight, overflow: getComputedStyle(field).overflowY,
          focus: document.activeElement.textContent, modal: element.matches(':modal'),
        };
      });
      assert.equal(dialog.caption, 'The detectors and the CISPR requirements', 'captioned by what it holds');
      assert.ok(dialog.text.startsWith('An EMC receiver built from a spectrum analyzer offers three detectors'));
      assert.match(dialog.text, /Frequency Band\n/);
      assert.match(dialog.text, /Meter time constant: {2,}160 ms {2,}160 ms {2,}100 ms\n/);
      assert.ok(dialog.text.endsWith('at the mean level of the envelope.'));
      assert.equal(dialog.text.split('\n').length, 20, 'twenty lines');
      assert.deepEqual([dialog.readOnly, dialog.scrollTop, dialog.scrolls, dialog.overflow], [true, 0, true, 'scroll']);
      assert.equal(dialog.focus, 'OK');
      assert.equal(dialog.modal, true);
      assert.equal(dialog.closeControls, 0, 'no close control: the cancel command it would give changes nothing');

      await page.evaluate(() => { window.notReloaded = true; });
      await press(page, 'Escape', 'ArrowUp', 'ArrowRight', 'F1', 'F2', 'F3', 'F5', 'F4', 'a');
      await page.locator('dialog[open] textarea').click();
      await press(page, 'Escape', 'ArrowDown', 'PageDown');
      await settle(page);
      assert.equal(await open(page).count(), 1, 'Escape leaves it open, as on the desktop');
      assert.equal(await page.evaluate(() => window.notReloaded), true, 'F5 did not reload the page');
      assert.equal(await page.locator('dialog').count(), 1, 'F4 opened no second dialog');
      await page.keyboard.press('Enter'); // in the text field: the default button's command
      await settle(page);
      assert.equal(await open(page).count(), 0, 'Enter closes it');
      await expectSnapshot(page, 'before', 'the keys pressed while it was open');
      assert.deepEqual(await readout(page), state);

      await press(page, 'F4');
      assert.equal(await page.evaluate(() => document.querySelector('dialog[open] textarea').scrollTop), 0);
      await page.click('dialog[open] button:has-text("OK")');
      await settle(page);
      assert.equal(await open(page).count(), 0, 'OK closes it');
      await press(page, 'F2');
      await press(page, 'F2');
      await expectSnapshot(page, 'before', 'the display works as before');
    }));
});

describe('the timer', () => {
  const box = (page) => page.locator('dialog[open].qv-message');

  test('Cancel ends the program; the page says so and offers to start again',
    () => withDisplay({ failTimers: 1, waitForPaint: false }, async (page) => {
      await box(page).waitFor();
      await page.keyboard.press('Escape'); // the box's Cancel
      await page.locator('#ended').waitFor();
      assert.match(await page.locator('#ended h1').textContent(), /Quorvane has ended/);
      assert.equal(await page.locator('#app').isHidden(), true);
      assert.equal(await page.evaluate(() => window.qvTest.puts.length), 0, 'the window was never shown');
      await page.click('#ended button:has-text("Start again")');
      await box(page).waitFor(); // the page starts afresh, and the timer fails once more
      await box(page).locator('button:has-text("Retry")').click();
      await page.waitForFunction(() => window.qvTest.puts.length > 0);
    }));

  test('ticks while the program waits, and nothing on the screen depends on them',
    () => withDisplay(at1000x600, async (page) => {
      await press(page, 'F1');
      await snapshot(page, 'now');
      await page.evaluate(() => {
        window.ticksTaken = 0;
        const take = window.QvPage.takeTimerTick;
        window.QvPage.takeTimerTick = () => {
          const handle = take();
          if (handle !== 0) window.ticksTaken++;
          return handle;
        };
      });
      await page.waitForFunction(() => window.ticksTaken >= 6);
      await expectSnapshot(page, 'now', 'six ticks later');
    }));
});

describe('a picture for the README', () => {
  const folder = process.env.QUORVANE_SCREENSHOTS;
  test('all three detectors at 1000 x 600', { skip: !folder && 'QUORVANE_SCREENSHOTS is not set' },
    () => withDisplay({ canvas: { width: 1000, height: 600 } }, async (page) => {
      await press(page, 'F1', 'F2', 'F3', 'ArrowUp', 'ArrowUp');
      await expectFreshRender(page, 'the pictured state');
      mkdirSync(folder, { recursive: true });
      await page.screenshot({ path: path.join(folder, 'web-chromium.png') });
    }));
});
