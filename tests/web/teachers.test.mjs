// The teachers' page: it meets the display's accessibility bar, and each of
// its prepared links opens the picture it describes, on a laptop and on a
// phone. The expected readouts are worked by hand from the pulse rules
// (w = W/100, P = W/20 to start; the longest period P with 5P <= (5W)/8, the
// shortest with w <= 0.91 P, the widest pulse w <= 0.91 P) and the detector
// levels, on a canvas 1000 x 600 (A = 300, tau = 125) and on a phone's 825.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { axeViolations, openDisplay, settle, startBrowser } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const ALL_ON = /Peak on: .* Quasi-peak on: .* Average on: /;

// At 1000 x 600. Rare: P = 125, 10/125 = 8.0 %; the average line at
// trunc(10 * 300 / 125) = 24, 0.080 A; yStart = 300 - trunc(300 / exp(115/125))
// + 150 = 331, yMeter = 331 - trunc(0.54 * 181) = 234, 216/300 = 0.720 A.
// Frequent: P = 11 (0.91 * 10 < 10), 10/11 = 90.9 %; trunc(3000/11) = 272,
// 0.907 A; yStart = 300 - 297 + 150 = 153, yMeter = 153 - trunc((1 - 1/22) * 3)
// = 151, 299/300 = 0.997 A. Widest: w = 45 of 50, 0.900 A and 0.997 A.
// Together: the defaults, 0.200 A and 0.887 A.
// On the phone (825 wide: w = 8.25, P = 41.25): rare P = 102.25, 8.1 %;
// frequent P = 9.25, 89.2 %; widest w = 37.25, 90.3 %; together 20.0 %.
const PICTURES = [
  { id: 'rare', laptop: { width: '10.00 px', period: '125.00 px', duty: '8.0 %', average: '0.080 A', meter: '0.720 A' },
    phone: '8.1 %', note: true },
  { id: 'frequent', laptop: { width: '10.00 px', period: '11.00 px', duty: '90.9 %', average: '0.907 A',
    meter: '0.997 A' }, phone: '89.2 %', note: true },
  { id: 'widest', laptop: { width: '45.00 px', period: '50.00 px', duty: '90.0 %', average: '0.900 A',
    meter: '0.997 A' }, phone: '90.3 %', note: true },
  { id: 'together', laptop: { width: '10.00 px', period: '50.00 px', duty: '20.0 %', average: '0.200 A',
    meter: '0.887 A' }, phone: '20.0 %', note: false },
];

// The page leaves the canvas 1000 x 600 of a 1217 x 653 viewport, and the
// least it has, 825 wide, on a phone.
const SCREENS = {
  laptop: { viewport: { width: 1217, height: 653 }, canvasWidth: 1000 },
  phone: { viewport: { width: 390, height: 844 }, touch: true, canvasWidth: 825 },
};

async function openTeachersPage(options) {
  return openDisplay(session, { ...options, address: '/teachers.html', waitForPaint: false });
}

describe('the teachers\' page', () => {
  for (const [name, viewport] of [['a laptop', { width: 1366, height: 768 }], ['a phone', { width: 360, height: 740 }]]) {
    test(`on ${name} axe-core finds no violation, in print as on screen`, async () => {
      const teachers = await openTeachersPage({ viewport });
      try {
        assert.deepEqual(await axeViolations(teachers.page), []);
        await teachers.page.emulateMedia({ media: 'print' });
        assert.deepEqual(await axeViolations(teachers.page), []);
        assert.match(await teachers.page.evaluate(() => getComputedStyle(document.querySelector('#rare'), '::after')
          .content), /quorvane\.html#traces=/, 'printed, each prepared link shows its address');
        assert.ok(await teachers.page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
          'nothing scrolls sideways');
        assert.deepEqual(teachers.errors, []);
      } finally {
        await teachers.close();
      }
    });
  }

  test('the display links to it', async () => {
    const display = await openDisplay(session, {});
    try {
      await display.page.click('#readout a');
      await display.page.waitForURL(/teachers\.html$/);
      assert.equal(await display.page.locator('h1').textContent(),
        'Quorvane for teachers: the detectors of an EMC receiver');
    } finally {
      await display.close();
    }
  });

  for (const picture of PICTURES) {
    for (const [screenName, screen] of Object.entries(SCREENS)) {
      test(`"${picture.id}" opens the picture it describes on a ${screenName}`, async () => {
        const teachers = await openTeachersPage({ viewport: screen.viewport, touch: screen.touch });
        const page = teachers.page;
        try {
          await page.click(`#${picture.id}`);
          await page.waitForFunction(() => window.qvTest && window.qvTest.puts.length > 0);
          const duty = screenName === 'laptop' ? picture.laptop.duty : picture.phone;
          await page.waitForFunction((want) => document.getElementById('readout-duty').textContent === want &&
            / Average on: /.test(document.getElementById('display-words').textContent), duty);
          await settle(page);
          assert.equal((await page.evaluate(() => window.qvTest.size()))[0], screen.canvasWidth);
          assert.match(await page.locator('#display-words').textContent(), ALL_ON, 'every detector on');
          if (screenName === 'laptop') {
            const values = await page.evaluate(() => Object.fromEntries(['width', 'period', 'duty', 'average', 'meter']
              .map((id) => [id, document.getElementById('readout-' + id).textContent])));
            assert.deepEqual(values, picture.laptop);
          }
          assert.equal(await page.locator('#page-note').isVisible(), picture.note,
            picture.note ? 'a note says the keys stopped at their limit' : 'no note');
          assert.deepEqual(teachers.errors, []);
        } finally {
          await teachers.close();
        }
      });
    }
  }
});
