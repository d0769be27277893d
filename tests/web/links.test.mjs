// Links to a state: the address follows the keys without piling up history,
// "Copy link" copies it, and opening it plays the same keys, so the display
// reaches only what the keys could; a link the page cannot take shows the
// default display, or the state the keys stop at, with a note saying so.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { openDisplay, press, readout, settle, startBrowser } from './harness.mjs';

// The viewport that gives a 1000 x 600 canvas, found once by the harness.
let session;
let viewport1000x600;
before(async () => {
  session = await startBrowser();
  const display = await openDisplay(session, { canvas: { width: 1000, height: 600 } });
  viewport1000x600 = display.page.viewportSize();
  await display.close();
});
after(async () => { await session.close(); });

const digest = (page) => page.evaluate(() => {
  const canvas = document.getElementById('display');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 2166136261;
  for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619);
  return [canvas.width, canvas.height, hash >>> 0];
});

const note = (page) => page.evaluate(() => {
  const element = document.getElementById('page-note');
  return element.hidden ? null : document.getElementById('page-note-text').textContent;
});

async function expectFreshRender(page, message) {
  const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
  assert.equal(difference.count, 0, `${message}: the canvas is a fresh render (first difference at ${difference.first})`);
}

// Opening a link plays its keys one after another; done when the address
// says what the link said (or the note has come).
async function openLink(fragment, viewport = viewport1000x600) {
  const display = await openDisplay(session, { viewport, address: '/' + fragment });
  await display.page.waitForFunction(() => window.qvTest.puts.length > 0);
  return display;
}

async function waitForAddress(page, fragment) {
  await page.waitForFunction((f) => location.hash === f, fragment);
}

describe('a key story\'s address', () => {
  const story = ['F1', 'F2', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight'];
  const fragment = '#traces=peak,quasi-peak&width=3&period=2';

  test('follows the keys in one history entry, and opened again gives the same pixels; at another size, the same steps',
    async () => {
      const first = await openDisplay(session, { viewport: viewport1000x600 });
      const page = first.page;
      try {
        const entries = await page.evaluate(() => history.length);
        await press(page, ...story);
        await waitForAddress(page, fragment);
        assert.equal(await page.evaluate(() => history.length), entries, 'no new history entries');
        const pixels = await digest(page);
        assert.deepEqual(pixels.slice(0, 2), [1000, 600]);
        assert.deepEqual(Object.values(await readout(page)).slice(0, 2), ['13.00 px', '52.00 px']);

        const again = await openLink(fragment);
        try {
          await again.page.waitForFunction(() => document.querySelector('#readout-period').textContent === '52.00 px');
          await settle(again.page);
          assert.deepEqual(await digest(again.page), pixels, 'the same canvas, pixel for pixel');
          await expectFreshRender(again.page, 'each trace in step with its key');
          assert.equal(await note(again.page), null, 'nothing to note');
          assert.deepEqual(again.errors, []);
        } finally {
          await again.close();
        }

        // 1300 x 900: defaults of 13 and 65 pixels, three and two steps on.
        const larger = await openLink(fragment,
          { width: viewport1000x600.width + 300, height: viewport1000x600.height + 300 });
        try {
          await larger.page.waitForFunction(() => document.querySelector('#readout-period').textContent === '67.00 px');
          await settle(larger.page);
          assert.deepEqual(await larger.page.evaluate(() => window.qvTest.size()), [1300, 900]);
          assert.equal((await readout(larger.page)).width, '16.00 px');
          await expectFreshRender(larger.page, 'at 1300 x 900');
          assert.equal(await larger.page.evaluate(() => location.hash), fragment);
        } finally {
          await larger.close();
        }
        assert.deepEqual(first.errors, []);
      } finally {
        await first.close();
      }
    });

  // 40 steps on from 10 pixels is more than 0.91 of the default period of
  // 50 allows, but not of the 60 the link also asks for.
  test('a link whose width needs its longer period is played period first', async () => {
    const display = await openLink('#width=40&period=10');
    try {
      await display.page.waitForFunction(() => document.querySelector('#readout-width').textContent === '50.00 px');
      await settle(display.page);
      assert.equal((await readout(display.page)).period, '60.00 px');
      assert.equal(await note(display.page), null);
      await expectFreshRender(display.page, 'the state reached');
    } finally {
      await display.close();
    }
  });

  test('"Copy link" copies the address', async () => {
    const display = await openDisplay(session, { viewport: viewport1000x600 });
    try {
      await display.page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.origin });
      await press(display.page, 'F3', 'ArrowLeft');
      await display.page.click('#copy-link');
      await display.page.waitForFunction(() => !document.getElementById('page-note').hidden);
      const copied = await display.page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, `${session.origin}/#traces=average&period=-1`);
      assert.deepEqual(display.errors, []);
    } finally {
      await display.close();
    }
  });
});

// At 1000 x 600 the pulse starts 10 pixels wide every 50. The width may grow
// to 0.91 of the period (45) and not below its start; the period may grow
// while five of them fit in 625 pixels (125) and shrink while the width is at
// most 0.91 of it (11).
describe('a link the keys cannot follow', () => {
  const cases = [
    { name: 'an unknown part', fragment: '#colour=red', width: '10.00 px', period: '50.00 px', says: '"colour=red"' },
    { name: 'garbage', fragment: '#%%garbage%', width: '10.00 px', period: '50.00 px', says: '%%garbage%' },
    { name: 'a huge number', fragment: '#traces=peak&width=99999999999', width: '10.00 px', period: '50.00 px',
      says: '"width=99999999999"' },
    { name: 'a fraction', fragment: '#width=2.5', width: '10.00 px', period: '50.00 px', says: '"width=2.5"' },
    { name: 'a part given twice', fragment: '#width=3&width=4', width: '10.00 px', period: '50.00 px',
      says: 'given twice' },
    { name: 'a trace named twice', fragment: '#traces=peak,peak', width: '10.00 px', period: '50.00 px',
      says: '"traces=peak,peak"' },
    { name: 'an unknown trace', fragment: '#traces=peak,rms', width: '10.00 px', period: '50.00 px',
      says: '"traces=peak,rms"' },
    { name: 'negative width steps', fragment: '#width=-3', width: '10.00 px', period: '50.00 px',
      says: 'pulse width 0 steps of the -3 asked for' },
    { name: 'width steps past the limit', fragment: '#traces=average&width=40', width: '45.00 px', period: '50.00 px',
      says: 'pulse width 35 steps of the 40 asked for', address: '#traces=average&width=35' },
    { name: 'period steps past the limit', fragment: '#period=9999', width: '10.00 px', period: '125.00 px',
      says: 'pulse period 75 steps of the 9999 asked for', address: '#period=75' },
    { name: 'period steps below the limit', fragment: '#period=-45', width: '10.00 px', period: '11.00 px',
      says: 'pulse period -39 steps of the -45 asked for', address: '#period=-39' },
    { name: 'a size factor out of range', fragment: '#size=9', width: '10.00 px', period: '50.00 px',
      says: 'size 9', address: '#size=4' },
  ];
  for (const c of cases) {
    test(`${c.name}: ${c.fragment}`, async () => {
      const display = await openLink(c.fragment);
      try {
        const page = display.page;
        await page.waitForFunction(() => !document.getElementById('page-note').hidden);
        await settle(page);
        assert.ok((await note(page)).includes(c.says), `the note says ${c.says}: ${await note(page)}`);
        const model = await readout(page);
        assert.deepEqual([model.width, model.period], [c.width, c.period]);
        await expectFreshRender(page, 'the state reached');
        if (!c.address) {
          assert.deepEqual(await digest(page), await (async () => {
            const plain = await openDisplay(session, { viewport: viewport1000x600 });
            try { return await digest(plain.page); } finally { await plain.close(); }
          })(), 'the default display');
        } else {
          await waitForAddress(page, c.address);
        }
        assert.deepEqual(display.errors, []);
      } finally {
        await display.close();
      }
    });
  }
});
