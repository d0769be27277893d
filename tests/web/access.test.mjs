// The browser edition for screen readers and the keyboard alone: axe-core on
// every state of the page, what the accessibility tree and the live region
// say, Tab order and focus rings, boxes that the browser cannot close behind
// the program's back, a box that fits a phone, and held on-screen keys.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  axeViolations, letPageTimePass, listenToLiveRegion, press, readout, settle, sizeCanvas, startBrowser,
  waitForTracesOn, withDisplay as withDisplayIn,
} from './harness.mjs';
import { decodePng } from './png.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const withDisplay = (options, script, keys) => withDisplayIn(session, options, script, keys);

const at1000x600 = { canvas: { width: 1000, height: 600 } };
const openBoxes = (page) => page.locator('dialog[open]');

// The canvas's node in the browser's accessibility tree, as a screen reader
// gets it through the DevTools protocol.
async function displayNode(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const image = nodes.find((node) => node.role?.value === 'image' && /pulse envelope/i.test(node.name?.value ?? ''));
  assert.ok(image, 'the canvas is an image in the accessibility tree');
  return { name: image.name.value, description: image.description?.value ?? '' };
}

// The page's resize handlers have run by the next frame.
const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

const announcement = (page) => page.locator('#announcement').textContent();

describe('axe-core', () => {
  const cases = [
    ['the page at rest', {}, async () => {}],
    ['the page with every trace on', {}, (page) => press(page, 'F1', 'F2', 'F3')],
    ['the supporting text open', {}, async (page) => {
      await press(page, 'F4');
      assert.equal(await openBoxes(page).count(), 1);
    }],
    ['the Retry/Cancel box open', { failTimers: 1, waitForPaint: false }, async (page) => {
      await page.waitForSelector('dialog[open].qv-message');
    }],
    ['the ended page', { failTimers: 1, waitForPaint: false }, async (page) => {
      await page.waitForSelector('dialog[open].qv-message');
      await page.click('dialog[open] button:has-text("Cancel")');
      await page.waitForSelector('#ended:not([hidden])');
    }],
  ];
  for (const [name, options, story] of cases) {
    test(`finds no violation: ${name}`, () => withDisplay(options, async (page) => {
      await story(page);
      assert.deepEqual(await axeViolations(page), []);
    }));
  }
});

describe('words for what is drawn', () => {
  test('the canvas is described by what it shows, after keys and after a resize', () =>
    withDisplay(at1000x600, async (page) => {
      let node = await displayNode(page);
      assert.equal(node.name, 'The pulse envelope and the detector traces');
      assert.equal(node.description, 'Five rectangular pulses 10.00 px wide, one every 50.00 px, duty cycle 20.0 %. ' +
        'Peak off. Quasi-peak off. Average off.');
      // w = 11 of P = 50: the average line at trunc(11 * 300 / 50) = 66 of 300 px, 0.220 A = the exact mean.
      await press(page, 'F1', 'F3', 'ArrowUp');
      node = await displayNode(page);
      assert.equal(node.description, 'Five rectangular pulses 11.00 px wide, one every 50.00 px, duty cycle 22.0 %. ' +
        'Peak on: the envelope in red, at the full amplitude A (0.0 dB). Quasi-peak off. ' +
        'Average on: the magenta line at 0.220 A (-13.2 dB), on whole pixels; ' +
        'the exact mean A \u00b7 w/P is 0.220 A (-13.2 dB).');
      // At 900 px the period stays 5 %, 45 px; 22 % of it is 9.9 px, one step on from 9: 10 px, 22.2 %.
      // The line at trunc(10 * 300 / 45) = 66 px, 0.220 A, the mean 0.222 A (-13.06 dB).
      await sizeCanvas(page, 900, 600);
      await waitForTracesOn(page, ['Peak', 'Average']);
      node = await displayNode(page);
      assert.equal(node.description, 'Five rectangular pulses 10.00 px wide, one every 45.00 px, duty cycle 22.2 %. ' +
        'Peak on: the envelope in red, at the full amplitude A (0.0 dB). Quasi-peak off. ' +
        'Average on: the magenta line at 0.220 A (-13.2 dB), on whole pixels; ' +
        'the exact mean A \u00b7 w/P is 0.222 A (-13.1 dB).');
      assert.equal(await page.locator('#readout-step').isVisible(), false, 'in step again after the resize');
    }));

  // While the supporting text is open the display takes no keys: a resize
  // then clears the traces, and the page brings them back once it closes.
  test('a resize behind the supporting text is said to be out of step until the text closes', () =>
    withDisplay(at1000x600, async (page) => {
      await press(page, 'F1', 'F3', 'ArrowUp', 'F4');
      await sizeCanvas(page, 900, 600);
      // The open box makes the rest of the page inert: the words are read from the description's element.
      assert.match(await page.textContent('#display-words'), /Peak on: .* Average on: .*The resize cleared the traces while their keys stayed on; F5 brings them back in step\.$/);
      assert.equal(await page.locator('#readout-step').isVisible(), true, 'the readout says so');
      assert.match(await page.locator('#readout-step').textContent(), /F5/);
      await press(page, 'Enter');
      await waitForTracesOn(page, ['Peak', 'Average']);
      assert.doesNotMatch((await displayNode(page)).description, /resize/);
      assert.equal(await page.locator('#readout-step').isVisible(), false);
      assert.equal((await page.evaluate(() => window.qvTest.differsFromFreshRender())).count, 0);
    }));

  test('the description is read once: only the canvas carries it', () => withDisplay(at1000x600, async (page) => {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    const carrying = nodes.filter((n) => !n.ignored && /Five rectangular pulses/.test(
      `${n.name?.value ?? ''} ${n.description?.value ?? ''} ${n.value?.value ?? ''}`));
    assert.deepEqual(carrying.map((n) => n.role?.value), ['image']);
  }));

  test('F1 to F3 say whether their trace is on', () => withDisplay(at1000x600, async (page) => {
    const pressed = () => page.evaluate(() => ['F1', 'F2', 'F3', 'F4'].map((key) =>
      document.querySelector(`#keys button[data-key="${key}"]`).getAttribute('aria-pressed')));
    assert.deepEqual(await pressed(), ['false', 'false', 'false', null]);
    await press(page, 'F1', 'F3');
    assert.deepEqual(await pressed(), ['true', 'false', 'true', null]);
    await page.click('#keys button[data-key="F2"]');
    await settle(page);
    assert.deepEqual(await pressed(), ['true', 'true', 'true', null]);
    await press(page, 'F5');
    assert.deepEqual(await pressed(), ['false', 'false', 'false', null]);
  }));

  // At 1000 x 606, worked by hand: A = 303 px, baseline 454, w = 10, P = 50,
  // tau = 125. The line: trunc(10 * 303 / 50) = trunc(60.6) = 60 px, 60 / 303 =
  // 0.198 A (-14.07 dB), while A * w/P = 0.200 A (-13.98 dB). The metered
  // value: yStart = 303 - trunc(303 / exp(40/125)) + 151 = 234, yMeter =
  // 234 - trunc(0.6 * 83) = 185, (454 - 185) / 303 = 0.888 A (-1.03 dB).
  test('the readout gives the exact mean beside a line that falls short of it', () =>
    withDisplay({ canvas: { width: 1000, height: 606 } }, async (page) => {
      assert.deepEqual(await readout(page), {
        width: '10.00 px', period: '50.00 px', duty: '20.0 %',
        average: '0.198 A', 'average-db': '-14.1 dB', mean: '0.200 A', 'mean-db': '-14.0 dB',
        meter: '0.888 A', 'meter-db': '-1.0 dB',
      });
      assert.match(await page.locator('#readout').textContent(), /sits on whole pixels/);
      await press(page, 'F3');
      assert.match((await displayNode(page)).description,
        /Average on: the magenta line at 0\.198 A \(-14\.1 dB\), on whole pixels; the exact mean A · w\/P is 0\.200 A \(-14\.0 dB\)\./);
    }));

  // Worked by hand. At 1366 x 768 the page leaves the canvas 1149 x 715: w =
  // 11.49 and P = 57.45 are drawn 11 px every 57 px, 11/57 = 19.30 % (0.193 A,
  // -14.29 dB), while w/P = 20.0 %. A = 357: the average line at
  // trunc(11.49 * 357 / 57.45) = trunc(71.4) = 71 px, 71/357 = 0.199 A (-14.03
  // dB). At 1281 x 801 the canvas is 1064 x 748; Up 5 times and Left 3 times
  // make w = 10.64 + 5 = 15.64 and P = 53.20 - 3 = 50.20, drawn 15 px every 50
  // px, 15/50 = 30.0 % (0.300 A, -10.46 dB), against w/P = 31.16 %. A = 374:
  // the line at trunc(15.64 * 374 / 50.2) = trunc(116.5) = 116 px, 116/374 =
  // 0.310 A (-10.17 dB); the mean 0.312 A (-10.13 dB).
  for (const c of [
    { viewport: { width: 1366, height: 768 }, canvas: [1149, 715], keys: [],
      drawn: { width: '11 px', period: '57 px', duty: '19.3 %' },
      model: { width: '11.49 px', period: '57.45 px', duty: '20.0 %', average: '0.199 A', mean: '0.200 A' },
      words: 'Five rectangular pulses drawn 11 px wide, one every 57 px, duty cycle 19.3 %; the detectors\' lines ' +
        'follow the model\'s 11.49 px every 57.45 px, duty cycle 20.0 %. Peak off. Quasi-peak off. Average on: the ' +
        'magenta line at 0.199 A (-14.0 dB), on whole pixels; the model\'s mean A \u00b7 w/P is 0.200 A (-14.0 dB), ' +
        'and the pulses as drawn average 0.193 A (-14.3 dB).' },
    { viewport: { width: 1281, height: 801 }, canvas: [1064, 748],
      keys: ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft'],
      drawn: { width: '15 px', period: '50 px', duty: '30.0 %' },
      model: { width: '15.64 px', period: '50.20 px', duty: '31.2 %', average: '0.310 A', mean: '0.312 A' },
      words: 'Five rectangular pulses drawn 15 px wide, one every 50 px, duty cycle 30.0 %; the detectors\' lines ' +
        'follow the model\'s 15.64 px every 50.20 px, duty cycle 31.2 %. Peak off. Quasi-peak off. Average on: the ' +
        'magenta line at 0.310 A (-10.2 dB), on whole pixels; the model\'s mean A \u00b7 w/P is 0.312 A (-10.1 dB), ' +
        'and the pulses as drawn average 0.300 A (-10.5 dB).' },
  ]) {
    test(`at ${c.viewport.width} x ${c.viewport.height}${c.keys.length ? ' after ' + c.keys.length + ' keys' : ''} ` +
      'the readout and the description give the pulse as drawn beside the model\'s', () =>
      withDisplay({ viewport: c.viewport }, async (page) => {
        assert.deepEqual(await page.evaluate(() => window.qvTest.size()), c.canvas);
        await press(page, ...c.keys, 'F3');
        assert.deepEqual(await readout(page, { drawn: true }), c.drawn);
        const model = await readout(page);
        assert.deepEqual({ width: model.width, period: model.period, duty: model.duty, average: model.average,
          mean: model.mean }, c.model);
        assert.equal(await page.locator('#readout-drawn').isVisible(), true, 'the readout says why they differ');
        assert.match(await page.locator('#readout-drawn').textContent(), /drawn on whole pixels/);
        assert.equal((await displayNode(page)).description, c.words);
        // Back to a whole-pixel pulse at 1000 wide: nothing to explain.
        await sizeCanvas(page, 1000, 600);
        await press(page, 'F5');
        assert.deepEqual(await readout(page, { drawn: true }), { width: '10 px', period: '50 px', duty: '20.0 %' });
        assert.equal(await page.locator('#readout-drawn').isVisible(), false);
      }));
  }

  // At 1000 x 600: A = 300 px, defaults w = 10, P = 50; one pixel a step.
  test('the live region says what each command changed, where an arrow met its limit, and nothing when nothing ' +
    'changed', () =>
    withDisplay(at1000x600, async (page) => {
      assert.equal(await page.locator('#announcement').getAttribute('aria-live'), 'polite');
      assert.equal(await page.locator('[aria-live]').count(), 1, 'one live region');
      const story = [
        ['F1', 'Peak on.'],
        ['F2', 'Quasi-peak on.'],
        ['ArrowUp', 'Pulse width 11.00 px, duty cycle 22.0 %.'],
        ['ArrowRight', 'Period 51.00 px, duty cycle 21.6 %.'], // 11 / 51
        ['KeyA', ''],
        ['F2', 'Quasi-peak off.'],
        ['ArrowLeft', 'Period 50.00 px, duty cycle 22.0 %.'],
        ['F3', 'Average on.'],
        ['F5', 'Peak off. Average off. Pulse width 10.00 px, duty cycle 20.0 %.'],
        ['ArrowDown', 'Pulse width at its narrowest, 10.00 px.'], // 1 % of the width
        ['KeyA', ''],
        ['ArrowUp', 'Pulse width 11.00 px, duty cycle 22.0 %.'],
      ];
      const heard = [];
      for (const [key] of story) {
        await press(page, key);
        heard.push([key, await announcement(page)]);
      }
      assert.deepEqual(heard, story);
    }));

  test('every readout value has its label, and the page and the boxes their names', () =>
    withDisplay(at1000x600, async (page) => {
      // Each value's row header and column header, as a screen reader pairs them.
      const cells = await page.evaluate(() => [...document.querySelectorAll('#readout td[id]')].map((td) => {
        const row = td.parentElement.querySelector('th[scope="row"]');
        const column = td.closest('table').querySelectorAll('thead th, thead td')[td.cellIndex];
        return [td.id, row?.textContent.trim() ?? '', column?.matches('th[scope="col"]') ? column.textContent : ''];
      }));
      assert.deepEqual(cells, [
        ['readout-drawn-width', 'Pulse width w', 'drawn'], ['readout-width', 'Pulse width w', 'model'],
        ['readout-drawn-period', 'Period P', 'drawn'], ['readout-period', 'Period P', 'model'],
        ['readout-drawn-duty', 'Duty cycle w/P', 'drawn'], ['readout-duty', 'Duty cycle w/P', 'model'],
        ['readout-average', 'Average line', 'of A'], ['readout-average-db', 'Average line', 'dB'],
        ['readout-mean', 'Mean A\u00b7w/P', 'of A'], ['readout-mean-db', 'Mean A\u00b7w/P', 'dB'],
        ['readout-meter', 'Metered value', 'of A'], ['readout-meter-db', 'Metered value', 'dB'],
      ]);
      assert.equal(await page.locator('h1:visible, h1.visually-hidden').count(), 1, 'one top-level heading');
      await press(page, 'F4');
      const box = await page.evaluate(() => {
        const element = document.querySelector('dialog[open]');
        return { name: element.getAttribute('aria-label'),
          text: element.querySelector('textarea').getAttribute('aria-label') };
      });
      assert.deepEqual(box, { name: 'The detectors and the CISPR requirements', text: 'Supporting text' });
      assert.equal(await page.locator('dialog[open] .qv-caption').textContent(), box.name, 'its caption says so too');
    }));
});

describe('the keyboard alone', () => {
  const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    return element === document.body ? null : element.dataset.key || element.textContent.trim();
  });

  // Presses Tab until `name` has the focus.
  async function tabTo(page, name) {
    for (let i = 0; i < 40 && await focused(page) !== name; ++i) await page.keyboard.press('Tab');
    assert.equal(await focused(page), name);
  }

  test('Tab reaches every control of the page, the on-screen keys in their order, and the display keys work ' +
    'whatever has the focus', () => withDisplay(at1000x600, async (page) => {
      const reached = [];
      for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        const name = await focused(page);
        if (name === null || reached.includes(name)) break;
        reached.push(name);
      }
      const controls = await page.evaluate(() => [...document.querySelectorAll('#app button, #app a[href], ' +
        '#app input, #app select, #app textarea')].filter((e) => e.getClientRects().length > 0 && !e.disabled).length);
      assert.equal(reached.length, controls, `every control: ${reached}`);
      assert.deepEqual(reached.filter((name) => /^(Arrow|F\d$)/.test(name)),
        ['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft', 'F1', 'F2', 'F3', 'F4', 'F5']);
      await tabTo(page, 'F5');
      await press(page, 'ArrowUp', 'ArrowRight');
      assert.equal(await focused(page), 'F5', 'the arrows leave the focus where it is');
      const model = await readout(page);
      assert.deepEqual([model.width, model.period], ['11.00 px', '51.00 px']);
      await press(page, 'Space'); // the focused on-screen F5
      assert.equal((await readout(page)).width, '10.00 px');
      await press(page, 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Enter'); // the on-screen F2
      assert.equal(await announcement(page), 'Quasi-peak on.');
    }));

  // Tab to Cancel and Enter answers Cancel, as a focused button does on the desktop.
  test('in the Retry/Cancel box Tab reaches each button and Enter answers the one with the focus', () =>
    withDisplay({ failTimers: 1, waitForPaint: false }, async (page) => {
      await page.waitForSelector('dialog[open].qv-message');
      assert.equal(await focused(page), 'Retry');
      await press(page, 'Tab');
      assert.equal(await focused(page), 'Cancel');
      await press(page, 'Enter');
      await page.waitForSelector('#ended:not([hidden])');
    }));

  // The pixels of a control with the focus differ from the same control without it.
  async function shot(page, selector) {
    const box = await page.locator(selector).boundingBox();
    const pad = 8;
    return decodePng(await page.screenshot({ clip: { x: box.x - pad, y: box.y - pad, width: box.width + 2 * pad,
      height: box.height + 2 * pad } }));
  }
  function samePixels(a, b) {
    if (a.width !== b.width || a.height !== b.height) return false;
    for (let y = 0; y < a.height; ++y) {
      for (let x = 0; x < a.width; ++x) if (a.rgb(x, y) !== b.rgb(x, y)) return false;
    }
    return true;
  }

  test('a focused on-screen key and a focused OK show a ring; OK keeps its default mark beside it', () =>
    withDisplay(at1000x600, async (page) => {
      const key = '#keys button[data-key="F1"]';
      const plain = await shot(page, key);
      await tabTo(page, 'F1');
      const ringed = await shot(page, key);
      assert.ok(!samePixels(plain, ringed), 'the focused key looks different');
      await press(page, 'F4');
      const ok = 'dialog[open] button:has-text("OK")';
      assert.equal(await focused(page), 'OK');
      const okRinged = await shot(page, ok);
      await page.evaluate(() => document.querySelector('dialog[open] textarea').focus());
      const okPlain = await shot(page, ok);
      assert.ok(!samePixels(okPlain, okRinged), 'the focused OK looks different');
      const border = await page.evaluate(() => getComputedStyle(document.querySelector('dialog[open] .qv-default'))
        .borderTopWidth);
      assert.equal(border, '2px', 'the default button\'s mark');
      await press(page, 'Enter');
    }));
});

describe('boxes that never strand the page', () => {
  test('F4, Tab, Tab, Escape three times leaves the supporting text open; after OK the keys work', () =>
    withDisplay(at1000x600, async (page) => {
      await press(page, 'F4', 'Tab', 'Tab', 'Escape', 'Escape', 'Escape');
      assert.equal(await openBoxes(page).count(), 1, 'the box is still open');
      await press(page, 'ArrowUp');
      assert.equal((await readout(page)).width, '10.00 px', 'keys meanwhile change nothing');
      await page.click('dialog[open] button:has-text("OK")');
      await settle(page);
      assert.equal(await openBoxes(page).count(), 0);
      await press(page, 'ArrowUp');
      await press(page, 'F1');
      assert.equal((await readout(page)).width, '11.00 px');
      assert.equal(await announcement(page), 'Peak on.');
    }));

  // However the browser closes the <dialog> (here: as a script would), the program's box stays open.
  for (const [name, options, open, answer] of [
    ['the supporting text', at1000x600, (page) => press(page, 'F4'), 'OK'],
    ['the Retry/Cancel box', { failTimers: 1, waitForPaint: false },
      (page) => page.waitForSelector('dialog[open].qv-message'), 'Retry'],
  ]) {
    test(`${name} closed by the browser comes back until its button answers`, () =>
      withDisplay(options, async (page) => {
        await open(page);
        await page.evaluate(() => document.querySelector('dialog[open]').close());
        // The browser tells the page with a 'close' event, a task of its own.
        await page.waitForSelector('dialog[open]');
        assert.equal(await openBoxes(page).count(), 1, 'shown again');
        assert.equal(await page.evaluate(() => document.querySelector('dialog[open]').matches(':modal')), true);
        await page.click(`dialog[open] button:has-text("${answer}")`);
        await page.waitForFunction(() => window.qvTest.puts.length > 0);
        await settle(page);
        assert.equal(await openBoxes(page).count(), 0);
        await press(page, 'F1');
        assert.equal(await announcement(page), 'Peak on.');
      }));
  }

  // A phone held upright, then turned with the box open: the text flows
  // before OK, its paragraphs wrap, the requirements table keeps each line
  // whole (scrolling sideways inside the box if it must), and the caption
  // has no close control, which would do nothing here.
  test('on a phone the supporting text fits, reads before OK, keeps its table whole, and stays in view when turned',
    () => withDisplay({ viewport: { width: 390, height: 844 }, touch: true }, async (page) => {
      await press(page, 'F4');
      for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
        await page.setViewportSize(viewport);
        await nextFrame(page);
        const fit = await page.evaluate(() => {
          const box = document.querySelector('dialog[open]');
          const rect = (element) => element.getBoundingClientRect().toJSON();
          const text = box.querySelector('.qv-reading');
          // A line of the table that wraps has more than one box.
          const table = text.querySelector('pre');
          const lineBoxes = [];
          let start = 0;
          for (const line of table.textContent.split('\n')) {
            const range = document.createRange();
            range.setStart(table.firstChild, start);
            range.setEnd(table.firstChild, start + line.length);
            lineBoxes.push(new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size);
            start += line.length + 1;
          }
          return {
            box: rect(box), ok: rect(box.querySelector('.qv-default')), text: rect(text),
            shown: text.checkVisibility(), order: [...box.querySelectorAll('.qv-reading, button')]
              .filter((e) => e.checkVisibility()).map((e) => e.textContent.slice(0, 6)),
            closeControls: box.querySelectorAll('.qv-close').length,
            tableLines: table.textContent.split('\n').map((line) => line.trim().slice(0, 14)), lineBoxes,
            tableSideways: table.scrollWidth > table.clientWidth, tableFocusable: table.tabIndex === 0,
            textSideways: text.scrollWidth - text.clientWidth, textScrolls: text.scrollHeight > text.clientHeight,
            boxSideways: box.scrollWidth - box.clientWidth,
            pageSideways: document.documentElement.scrollWidth - window.innerWidth,
          };
        });
        const where = `at ${viewport.width} x ${viewport.height}`;
        const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= viewport.width && r.bottom <= viewport.height;
        assert.ok(inside(fit.box), `${where} the box is in the viewport: ${JSON.stringify(fit.box)}`);
        assert.ok(inside(fit.ok), `${where} OK is in the viewport: ${JSON.stringify(fit.ok)}`);
        assert.ok(fit.ok.bottom <= fit.box.bottom && fit.ok.right <= fit.box.right, `${where} OK is in the box`);
        assert.equal(fit.shown, true, `${where} the text flows as paragraphs`);
        assert.deepEqual(fit.order, ['An EMC', 'OK'], `${where} the text, then OK`);
        assert.ok(fit.text.bottom <= fit.ok.top, `${where} the text stands above OK`);
        assert.equal(fit.closeControls, 0, `${where} no close control`);
        assert.deepEqual(fit.tableLines, ['Frequency Band', '--------------', 'A             ', '--------------',
          'Bandwidth at 6', 'Charge time co', 'Discharge time', 'Meter time con'], `${where} the table in one block`);
        assert.deepEqual(fit.lineBoxes, [1, 1, 1, 1, 1, 1, 1, 1], `${where} no line of the table wraps`);
        assert.equal(fit.tableFocusable, true, `${where} the table can be scrolled from the keyboard`);
        assert.deepEqual([fit.textSideways, fit.boxSideways, fit.pageSideways <= 0], [0, 0, true],
          `${where} nothing but the table scrolls sideways`);
        assert.equal(fit.textScrolls, true, `${where} the text scrolls vertically`);
        assert.ok(fit.ok.width >= 44 && fit.ok.height >= 44, `${where} OK is ${fit.ok.width} x ${fit.ok.height}`);
        if (viewport.width === 390) assert.equal(fit.tableSideways, true, `${where} the table scrolls sideways`);
      }
      assert.deepEqual(await axeViolations(page), [], 'axe-core finds no violation in the box on a phone');
      await page.tap('dialog[open] .qv-default');
      await settle(page);
      assert.equal(await openBoxes(page).count(), 0);
    }));
});

describe('held on-screen keys', () => {
  // Records each key the page asks the program to route (Module._qv_route_key)
  // and each key the program takes (QvPage.takeEvent), with its repeat flag.
  const VK_UP = 0x26, VK_F1 = 0x70, VK_F4 = 0x73;
  const KEY_EVENT = 1;
  const recordKeys = (page) => page.evaluate((keyEvent) => {
    window.routed = [];
    window.sent = [];
    // The loader's stub for an export puts the program's own function in
    // its place on its first call, which would drop a wrapper of the stub.
    window.Module._qv_route_key(0, 0);
    const route = window.Module._qv_route_key;
    window.Module._qv_route_key = (key, alt) => {
      window.routed.push(key);
      return route(key, alt);
    };
    const take = window.QvPage.takeEvent;
    window.QvPage.takeEvent = (out) => {
      const kind = take(out);
      if (kind === keyEvent) window.sent.push([window.HEAP32[out >> 2], window.HEAP32[(out >> 2) + 1] === 1]);
      return kind;
    };
  }, KEY_EVENT);

  test('repeat after a delay with the repeat flag, stop at the pulse limit and on release', () =>
    withDisplay(at1000x600, async (page) => {
      await recordKeys(page);
      const key = await page.locator('#keys button[data-key="ArrowUp"]').boundingBox();
      await page.mouse.move(key.x + key.width / 2, key.y + key.height / 2);
      await page.mouse.down();
      // The widest pulse at P = 50: 45 px, 0.91 of the period, 35 steps from 10 px.
      await page.waitForFunction(() => document.getElementById('readout-width').textContent === '45.00 px');
      await page.waitForFunction(() => window.sent.length >= 40);
      assert.equal((await readout(page)).width, '45.00 px', 'the repeats stop at the limit');
      await page.mouse.up();
      const sent = await page.evaluate(() => window.sent);
      assert.deepEqual(sent[0], [VK_UP, false], 'the first press is not a repeat');
      assert.ok(sent.slice(1).every(([key, repeated]) => key === VK_UP && repeated), 'then repeats');
      const count = sent.length;
      // A delay is the point: nine repeat intervals pass, and no repeat comes.
      await letPageTimePass(page, 300);
      assert.equal(await page.evaluate(() => window.sent.length), count, 'no key after the release');
      await press(page, 'ArrowDown');
      assert.equal((await readout(page)).width, '44.00 px');
    }));

  // A finger held on the on-screen F4: the box that opens covers the key,
  // but a touch stays captured by the key it began on.
  test('stop when a box opens', () => withDisplay({ ...at1000x600, touch: true }, async (page) => {
    await recordKeys(page);
    const key = await page.locator('#keys button[data-key="F4"]').boundingBox();
    const finger = [{ x: key.x + key.width / 2, y: key.y + key.height / 2 }];
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
    await page.waitForSelector('dialog[open]');
    // A delay is the point: the key is held past the delay before the first repeat.
    await letPageTimePass(page, 800);
    assert.deepEqual(await page.evaluate(() => [window.routed, window.sent]), [[VK_F4], [[VK_F4, false]]],
      'one F4, no repeat');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await press(page, 'Enter');
    assert.equal(await openBoxes(page).count(), 0);
  }));

  // The hold of 1.5 s is the point: three times the delay before a repeat.
  test('F1 held goes once: one toggle, and the key says it is on', () => withDisplay(at1000x600, async (page) => {
    await recordKeys(page);
    const key = await page.locator('#keys button[data-key="F1"]').boundingBox();
    await page.mouse.move(key.x + key.width / 2, key.y + key.height / 2);
    await page.mouse.down();
    await letPageTimePass(page, 1500);
    await page.mouse.up();
    await settle(page);
    assert.deepEqual(await page.evaluate(() => window.sent), [[VK_F1, false]]);
    assert.match(await page.textContent('#display-words'), /Peak on:/);
    assert.equal(await page.getAttribute('#keys button[data-key="F1"]', 'aria-pressed'), 'true');
    assert.equal(await announcement(page), 'Peak on.');
  }));

  test('stop when the pointer leaves the key', () => withDisplay(at1000x600, async (page) => {
    await recordKeys(page);
    const key = await page.locator('#keys button[data-key="ArrowRight"]').boundingBox();
    await page.mouse.move(key.x + key.width / 2, key.y + key.height / 2);
    await page.mouse.down();
    await page.waitForFunction(() => window.sent.length >= 3);
    await page.mouse.move(key.x + key.width / 2, key.y - 40);
    const count = await page.evaluate(() => window.sent.length);
    // A delay is the point: nine repeat intervals pass, and no repeat comes.
    await letPageTimePass(page, 300);
    assert.equal(await page.evaluate(() => window.sent.length), count, 'no key after the pointer left');
    await page.mouse.up();
  }));
});

describe('what a held key says', () => {
  const spoken = async (page) => (await page.evaluate(() => window.heard)).filter((words) => words !== '');

  async function holdOnScreen(page, code, held) {
    const key = await page.locator(`#keys button[data-key="${code}"]`).boundingBox();
    await page.mouse.move(key.x + key.width / 2, key.y + key.height / 2);
    await page.mouse.down();
    await held();
    await page.mouse.up();
    await settle(page);
  }

  test('an on-screen arrow held says the result once, when the hold ends', () =>
    withDisplay(at1000x600, async (page) => {
      await listenToLiveRegion(page);
      // The hold of 1.5 s is the point: some thirty repeats, short of the longest period.
      await holdOnScreen(page, 'ArrowRight', () => letPageTimePass(page, 1500));
      const model = await readout(page);
      assert.ok(parseFloat(model.period) > 60, `the key repeated: ${model.period}`);
      assert.deepEqual(await spoken(page), [`Period ${model.period}, duty cycle ${model.duty}.`]);
    }));

  test('an on-screen arrow held past its limit says the limit once', () => withDisplay(at1000x600, async (page) => {
    await listenToLiveRegion(page);
    await page.evaluate(() => {
      window.commands = 0;
      const show = window.QvPage.showReadout;
      window.QvPage.showReadout = (...values) => {
        window.commands++;
        return show(...values);
      };
    });
    await holdOnScreen(page, 'ArrowUp', async () => {
      await page.waitForFunction(() => document.getElementById('readout-width').textContent === '45.00 px');
      // Five more repeats, each stopped by the rule.
      const reached = await page.evaluate(() => window.commands);
      await page.waitForFunction((n) => window.commands >= n + 5, reached);
    });
    assert.deepEqual(await spoken(page), ['Pulse width at its widest, 45.00 px.']);
  }));

  test('of two keys held on the keyboard, the one let go first says nothing while the other repeats', () =>
    withDisplay(at1000x600, async (page) => {
      await listenToLiveRegion(page);
      await page.keyboard.down('ArrowRight');
      await page.keyboard.down('ArrowUp');
      await page.keyboard.up('ArrowUp');
      for (let i = 0; i < 5; ++i) await page.keyboard.down('ArrowRight');
      await settle(page);
      assert.deepEqual(await spoken(page), [], 'nothing while Right is still held');
      await page.keyboard.up('ArrowRight');
      await settle(page);
      // 10 + 1 px every 50 + 6 px: 11 / 56 = 19.64 %.
      assert.deepEqual(await spoken(page), ['Pulse width 11.00 px, period 56.00 px, duty cycle 19.6 %.']);
    }));

  // Keys typed with the keyboard repeat from the second key-down on.
  for (const [key, count, words] of [
    ['ArrowRight', 60, 'Period 110.00 px, duty cycle 9.1 %.'], // 50 + 60 px; 10 / 110
    ['ArrowUp', 120, 'Pulse width at its widest, 45.00 px.'], // 0.91 of 50 px, 35 steps on
    ['ArrowLeft', 60, 'Period at its shortest, 11.00 px.'], // 10 px <= 0.91 * 11 px, 39 steps on
  ]) {
    test(`${key} held on the keyboard for ${count} key-downs says once: ${words}`, () =>
      withDisplay(at1000x600, async (page) => {
        await listenToLiveRegion(page);
        for (let i = 0; i < count; ++i) await page.keyboard.down(key);
        await page.keyboard.up(key);
        await settle(page);
        assert.deepEqual(await spoken(page), [words]);
      }));
  }
});
