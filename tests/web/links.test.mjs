// Links to a state: the address follows the keys without piling up history,
// "Copy link" copies it, and opening it, at the start or later in the same
// page, plays the keys the program plans for the picture it records on that
// screen, so the display reaches only what the keys could. The parts of a
// link the page understands are kept; a short note says what it left out
// and where the keys stopped, and goes on the next key or after a while.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { openDisplay, press, pulseOf, readout, settle, startBrowser, waitForTracesOn } from './harness.mjs';

// The viewports that give a 1000 x 600 and an 844 x 600 canvas, found once
// by the harness: the readout's column keeps its width.
let session;
let viewport1000x600;
let viewport844x600;
before(async () => {
  session = await startBrowser();
  const display = await openDisplay(session, { canvas: { width: 1000, height: 600 } });
  viewport1000x600 = display.page.viewportSize();
  viewport844x600 = { width: viewport1000x600.width - 156, height: viewport1000x600.height };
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

async function openLink(fragment, viewport = viewport1000x600, options = {}) {
  return openDisplay(session, { viewport, address: '/' + fragment, ...options });
}

async function waitForAddress(page, fragment) {
  await page.waitForFunction((f) => location.hash === f, fragment);
}

const pulse = async (page) => {
  const model = await readout(page);
  return [model.width, model.period, model.duty];
};

describe('a key story\'s address', () => {
  const story = ['F1', 'F2', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'ArrowRight'];
  // At 1000 px: 13 of 52 px is 25 % of the period, and the period 5.2 % of the width.
  const fragment = '#traces=peak,quasi-peak&duty=25.00&spacing=5.20';

  test('follows the keys in one history entry, and opened again gives the same pixels; at another size, the ' +
    'same picture', async () => {
    const first = await openDisplay(session, { viewport: viewport1000x600 });
    const page = first.page;
    try {
      const entries = await page.evaluate(() => history.length);
      await press(page, ...story);
      await waitForAddress(page, fragment);
      assert.equal(await page.evaluate(() => history.length), entries, 'no new history entries');
      const pixels = await digest(page);
      assert.deepEqual(pixels.slice(0, 2), [1000, 600]);
      assert.deepEqual(await pulse(page), ['13.00 px', '52.00 px', '25.0 %']);

      const again = await openLink(fragment);
      try {
        await waitForTracesOn(again.page, ['Peak', 'Quasi-peak']);
        assert.deepEqual(await digest(again.page), pixels, 'the same canvas, pixel for pixel');
        await expectFreshRender(again.page, 'each trace in step with its key');
        assert.equal(await note(again.page), null, 'nothing to note');
        assert.deepEqual(again.errors, []);
      } finally {
        await again.close();
      }

      // 1300 x 900: the period 0.052 * 1300 = 67.6 px, three steps on from
      // 65 to 68; the width a quarter of it, 17 px, four steps on from 13.
      const larger = await openLink(fragment,
        { width: viewport1000x600.width + 300, height: viewport1000x600.height + 300 });
      try {
        await waitForTracesOn(larger.page, ['Peak', 'Quasi-peak']);
        assert.deepEqual(await larger.page.evaluate(() => window.qvTest.size()), [1300, 900]);
        assert.deepEqual(await pulse(larger.page), ['17.00 px', '68.00 px', '25.0 %']);
        await expectFreshRender(larger.page, 'at 1300 x 900');
        await waitForAddress(larger.page, '#traces=peak,quasi-peak&duty=25.00&spacing=5.23');
      } finally {
        await larger.close();
      }
      assert.deepEqual(first.errors, []);
    } finally {
      await first.close();
    }
  });

  test('"Copy link" copies the address; its note goes on the next key', async () => {
    const display = await openDisplay(session, { viewport: viewport1000x600 });
    const page = display.page;
    try {
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.origin });
      await press(page, 'F3', 'ArrowLeft');
      await page.click('#copy-link');
      await page.waitForFunction(() => !document.getElementById('page-note').hidden);
      // 10 of 49 px is 20.41 %; 49 of 1000 px 4.90 %.
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, `${session.origin}/#traces=average&duty=20.41&spacing=4.90`);
      assert.equal(await note(page), 'Link copied: ' + copied);
      await press(page, 'ArrowRight');
      assert.equal(await note(page), null, 'the next key took the note away');
      assert.deepEqual(display.errors, []);
    } finally {
      await display.close();
    }
  });
});

describe('a link made on one screen, opened on others', () => {
  // 75.6 % of a period 5 % of the width. At 1000 px the period stays 50 px
  // and the width 0.756 * 50 = 37.8 px is 28 steps on from 10: 38 px. At
  // 844 px the period stays 42.2 px and 0.756 * 42.2 = 31.90 px is 23 steps
  // on from 8.44: 31.44 px.
  const link = '#traces=average&duty=75.60&spacing=5.00';
  for (const [viewport, expected] of [
    [() => viewport1000x600, ['38.00 px', '50.00 px', '76.0 %']],
    [() => viewport844x600, ['31.44 px', '42.20 px', '74.5 %']],
  ]) {
    test(`${link} on a canvas ${expected[1] === '50.00 px' ? 1000 : 844} pixels wide`, async () => {
      const display = await openLink(link, viewport());
      try {
        await waitForTracesOn(display.page, ['Average']);
        assert.deepEqual(await pulse(display.page), expected);
        assert.equal(await note(display.page), null, 'nothing stopped short');
        await expectFreshRender(display.page, 'the state reached');
      } finally {
        await display.close();
      }
    });
  }

  const SCREENS = [
    { name: 'phone, portrait', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, touch: true },
    { name: 'phone, landscape', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, touch: true },
    { name: 'laptop', viewport: { width: 1366, height: 768 } },
    { name: '4K projector', viewport: { width: 3840, height: 2160 } },
  ];

  test('a link made at 1920 x 1080 keeps its duty cycle and spacing, to a key step, on four other screens',
    async (t) => {
      const maker = await openDisplay(session, { viewport: { width: 1920, height: 1080 } });
      let made;
      let link;
      try {
        await press(maker.page, 'F3', ...Array(9).fill('ArrowUp'), ...Array(7).fill('ArrowLeft'));
        made = await pulseOf(maker.page);
        // The address is written once the keys pause, which a busy machine
        // may do between two of them: wait for the one of the last.
        link = await maker.page.waitForFunction(({ duty, share }) => {
          const parts = /duty=([\d.]+)&spacing=([\d.]+)/.exec(location.hash);
          const near = (written, value) => Math.abs(Number(written) - 100 * value) < 0.02;
          return parts && near(parts[1], duty) && near(parts[2], share) && location.hash;
        }, made).then((handle) => handle.jsonValue());
      } finally {
        await maker.close();
      }
      t.diagnostic(`desktop, 1920 x 1080: ${link}, ${made.canvasWidth} px wide, ${made.width} / ${made.period} px, ` +
        `duty ${(100 * made.duty).toFixed(2)} %`);
      for (const screen of SCREENS) {
        const display = await openLink(link, screen.viewport, screen);
        try {
          await waitForTracesOn(display.page, ['Average']);
          const now = await pulseOf(display.page);
          t.diagnostic(`${screen.name}, ${screen.viewport.width} x ${screen.viewport.height}: ${now.canvasWidth} px ` +
            `wide, ${now.width} / ${now.period} px, duty ${(100 * now.duty).toFixed(2)} %, period ` +
            `${(100 * now.share).toFixed(2)} % of the width`);
          assert.ok(Math.abs(now.duty - made.duty) <= 1 / now.period, `${screen.name}: duty ${now.duty} for ${made.duty}`);
          assert.ok(Math.abs(now.share - made.share) <= 1 / now.canvasWidth,
            `${screen.name}: the period's share ${now.share} for ${made.share}`);
          await expectFreshRender(display.page, screen.name);
          assert.equal(await note(display.page), null, `${screen.name}: nothing stopped short`);
          assert.deepEqual(display.errors, []);
        } finally {
          await display.close();
        }
      }
    });
});

describe('links handed out before, in key steps', () => {
  // 30 steps on from 10 px at P = 50: 40 px, as such a link has always given at 1000 px.
  test('#traces=average&width=30 opens 30 steps on, and the address then records its picture', async () => {
    const display = await openLink('#traces=average&width=30');
    try {
      await waitForTracesOn(display.page, ['Average']);
      assert.deepEqual(await pulse(display.page), ['40.00 px', '50.00 px', '80.0 %']);
      await waitForAddress(display.page, '#traces=average&duty=80.00&spacing=5.00');
      assert.equal(await note(display.page), null);
      await expectFreshRender(display.page, 'the state reached');
    } finally {
      await display.close();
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
});

test('a link pasted into an open page applies as a first one would, without reloading', async () => {
  const display = await openDisplay(session, { viewport: viewport1000x600 });
  const page = display.page;
  try {
    await page.evaluate(() => { window.notReloaded = true; });
    await press(page, 'F1', 'ArrowUp', 'ArrowUp');
    // 6 % of 1000 px: 10 steps on to 60 px; half of it 30 px, 20 steps on.
    await page.goto(session.origin + '/#traces=average&duty=50.00&spacing=6.00');
    await waitForTracesOn(page, ['Average']);
    assert.equal(await page.evaluate(() => window.notReloaded), true, 'the page was not reloaded');
    assert.deepEqual(await pulse(page), ['30.00 px', '60.00 px', '50.0 %']);
    assert.match(await page.textContent('#display-words'), /Peak off\./);
    await expectFreshRender(page, 'the state the new link asked for');
    await press(page, 'ArrowDown');
    await waitForAddress(page, '#traces=average&duty=48.33&spacing=6.00');
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});

// The address the page writes once the keys pause can land between a link
// pasted and the page hearing of it: the link is still the one opened.
test('a link pasted as the page writes its address is the one opened', async () => {
  const display = await openDisplay(session, { viewport: viewport1000x600 });
  const page = display.page;
  try {
    await press(page, 'F1');
    await page.evaluate(() => {
      location.hash = '#traces=average&duty=50.00&spacing=6.00';
      history.replaceState(history.state, '', location.pathname + '#traces=peak&duty=20.00&spacing=5.00');
    });
    await waitForTracesOn(page, ['Average']);
    assert.deepEqual(await pulse(page), ['30.00 px', '60.00 px', '50.0 %']);
    assert.match(await page.textContent('#display-words'), /Peak off\./);
    await waitForAddress(page, '#traces=average&duty=50.00&spacing=6.00');
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});

// The new factor's size reaches the program before the link's first key,
// whose repaint is then the first at the new size: the keys planned for the
// old width start again for the new one.
test('a link pasted with another size factor reaches its picture at the new size', async (t) => {
  const display = await openDisplay(session, { viewport: { width: 3840, height: 2160 } });
  const page = display.page;
  try {
    await press(page, 'F2', 'ArrowUp');
    const size = await page.evaluate(() => window.qvTest.size());
    await page.goto(session.origin + '/#traces=peak&duty=40.00&spacing=8.00&size=2');
    await waitForTracesOn(page, ['Peak'], { size });
    assert.equal(await page.textContent('#size-factor'), '2\u00d7');
    const now = await pulseOf(page);
    t.diagnostic(`${now.canvasWidth} px wide: ${now.width} / ${now.period} px`);
    assert.ok(Math.abs(now.duty - 0.4) <= 1 / now.period, `duty cycle ${now.duty}`);
    assert.ok(Math.abs(now.share - 0.08) <= 1 / now.canvasWidth, `the period's share ${now.share}`);
    await expectFreshRender(page, 'at 2x');
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});

// At 1000 x 600 the pulse starts 10 pixels wide every 50. The width may grow
// to 0.91 of the period (45) and not below its start; the period may grow
// while five of them fit in 625 pixels (125) and shrink while the width is at
// most 0.91 of it (11).
describe('a link the keys cannot follow all the way', () => {
  const cases = [
    { name: 'an unknown part', fragment: '#colour=red', width: '10.00 px', period: '50.00 px', says: '"colour=red"',
      address: '' },
    { name: 'garbage', fragment: '#%%garbage%', width: '10.00 px', period: '50.00 px', says: '"%%garbage%"',
      address: '' },
    { name: 'a huge number beside a trace', fragment: '#traces=peak&width=99999999999', width: '10.00 px',
      period: '50.00 px', says: '"width=99999999999"', address: '#traces=peak' },
    { name: 'a fraction of a step', fragment: '#width=2.5', width: '10.00 px', period: '50.00 px',
      says: '"width=2.5"', address: '' },
    { name: 'a part given twice', fragment: '#width=3&width=4', width: '13.00 px', period: '50.00 px',
      says: '"width=4" (given twice)', address: '#duty=26.00&spacing=5.00' },
    { name: 'a trace named twice', fragment: '#traces=peak,peak', width: '10.00 px', period: '50.00 px',
      says: '"traces=peak,peak"', address: '' },
    { name: 'negative width steps', fragment: '#width=-3', width: '10.00 px', period: '50.00 px',
      says: 'pulse width 0 steps of the -3 asked for', address: '' },
    { name: 'width steps past the limit', fragment: '#traces=average&width=40', width: '45.00 px', period: '50.00 px',
      says: 'pulse width 35 steps of the 40 asked for', address: '#traces=average&duty=90.00&spacing=5.00' },
    { name: 'period steps past the limit', fragment: '#period=9999', width: '10.00 px', period: '125.00 px',
      says: 'pulse period 75 steps of the 9999 asked for', address: '#duty=8.00&spacing=12.50' },
    { name: 'period steps below the limit', fragment: '#period=-45', width: '10.00 px', period: '11.00 px',
      says: 'pulse period -39 steps of the -45 asked for', address: '#duty=90.91&spacing=1.10' },
    // 0.95 * 50 = 47.5 px is past 0.91 * 50: the widest, 45 px, is 90 %.
    { name: 'a duty cycle past the limit', fragment: '#traces=average&duty=95', width: '45.00 px',
      period: '50.00 px', says: 'duty cycle 90.00 % of the 95.00 % asked for',
      address: '#traces=average&duty=90.00&spacing=5.00' },
    // 20 % of 1000 px is past the longest, 125 px; 20 % of it is 25 px.
    { name: 'a spacing past the limit', fragment: '#spacing=20', width: '25.00 px', period: '125.00 px',
      says: 'spacing 12.50 % of the 20.00 % asked for', address: '#duty=20.00&spacing=12.50' },
    { name: 'a duty cycle above 100 %', fragment: '#duty=150', width: '10.00 px', period: '50.00 px',
      says: '"duty=150"', address: '' },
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
        await waitForAddress(page, c.address);
        assert.deepEqual(display.errors, []);
      } finally {
        await display.close();
      }
    });
  }
});

describe('bad links: long, repeated and mixed parts', () => {
  const cases = [
    // The first 24 characters of the part, and a mark that it goes on.
    { name: 'a hundred thousand characters in one part', fragment: '#traces=peak&' + 'x'.repeat(100000),
      traces: ['Peak'], pulse: ['10.00 px', '50.00 px'], says: ['"' + 'x'.repeat(24) + '\u2026"'] },
    // The first part counts; 2 steps on from 10 px.
    { name: 'a part given a thousand times', fragment: '#traces=average&' + Array(1000).fill('width=2').join('&'),
      traces: ['Average'], pulse: ['12.00 px', '50.00 px'],
      says: ['"width=2" (given twice), "width=2" (given twice), "width=2" (given twice) and 996 more'] },
    // 6 % of 1000 px is 60 px; 30 % of it 18 px.
    { name: 'valid, unknown and mixed parts', fragment: '#colour=red&traces=quasi-peak&duty=30&width=3&' +
      'zoom=%3Cb%3Ebold%3C%2Fb%3E&spacing=6', traces: ['Quasi-peak'], pulse: ['18.00 px', '60.00 px'],
    says: ['"colour=red", "zoom=<b>bold</b>" and "width=3" (steps, beside a duty cycle or spacing)'] },
    // A plus sign is typed as such: 5 steps on from 10 px.
    { name: 'plus signs', fragment: '#traces=peak&width=+5&colour=+red', traces: ['Peak'],
      pulse: ['15.00 px', '50.00 px'], says: ['"colour=+red"'] },
  ];
  for (const c of cases) {
    test(`${c.name}: the parts understood are kept, the note is short`, async () => {
      const display = await openLink(c.fragment);
      try {
        const page = display.page;
        await waitForTracesOn(page, c.traces);
        await page.waitForFunction(() => !document.getElementById('page-note').hidden);
        const text = await note(page);
        for (const words of c.says) assert.ok(text.includes(words), `the note says ${words}: ${text}`);
        assert.ok(text.length <= 200, `the note has ${text.length} characters`);
        const box = await page.evaluate(() => ({
          height: document.getElementById('page-note').getBoundingClientRect().height,
          elements: document.getElementById('page-note-text').children.length,
        }));
        assert.ok(box.height <= 60, `the note is ${box.height} px high`);
        assert.equal(box.elements, 0, 'what the link held is shown as text');
        assert.deepEqual((await pulse(page)).slice(0, 2), c.pulse);
        await expectFreshRender(page, 'the state reached');
        assert.deepEqual(display.errors, []);
      } finally {
        await display.close();
      }
    });
  }

  test('a note goes with its close control, 44 x 44 pixels, and by itself after a few seconds', async () => {
    const display = await openLink('#colour=red');
    try {
      const page = display.page;
      await page.waitForFunction(() => !document.getElementById('page-note').hidden);
      const close = await page.locator('#page-note-close').boundingBox();
      assert.ok(close.width >= 44 && close.height >= 44, `the close control is ${close.width} x ${close.height}`);
      await page.click('#page-note-close');
      assert.equal(await note(page), null);
      await page.goto(session.origin + '/#shade=blue');
      await page.waitForFunction(() => !document.getElementById('page-note').hidden);
      await page.waitForFunction(() => document.getElementById('page-note').hidden, null, { timeout: 20000 });
    } finally {
      await display.close();
    }
  });
});
