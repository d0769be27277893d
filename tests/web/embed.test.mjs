// The page inside another site's page: a cross-origin <iframe> of a course
// page, at the sizes such frames usually have (and one a phone gives), a
// new link the course page gives the frame, and the full-screen control.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';

import { serveSite } from '../../tools/serve/serve.mjs';
import { axeViolations, openDisplay, settle, siteDir, startBrowser, waitForTracesOn } from './harness.mjs';
import { inkBands, inside, pageBoxes, readoutInView } from './layout.mjs';

// The course page on one origin, the display on another (another loopback
// address and port).
let session;
let displayServer;
let displayOrigin;
let whole;
before(async () => {
  session = await startBrowser();
  displayServer = await serveSite(siteDir);
  displayOrigin = `http://127.0.0.1:${displayServer.address().port}`;
  courseServer = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(coursePage);
  });
  await new Promise((resolve) => courseServer.listen(0, '127.0.0.1', resolve));
  const reference = await openDisplay(session, { viewport: { width: 2400, height: 1400 } });
  await reference.page.keyboard.press('F1');
  await reference.page.keyboard.press('F2');
  await reference.page.keyboard.press('F3');
  await settle(reference.page);
  whole = await reference.page.evaluate(inkBands);
  await reference.close();
});
after(async () => {
  await session.close();
  await new Promise((resolve) => displayServer.close(resolve));
  await new Promise((resolve) => courseServer.close(resolve));
});

// A course page served for real: the browser lets only a page from a local
// address embed one.
let coursePage = '';
let courseServer;
async function openCoursePage(width, height, allowFullScreen) {
  coursePage = `<!doctype html><title>A course</title><p>Before the display.</p>
    <iframe src="${displayOrigin}/" title="Quorvane" width="${width}" height="${height}"
      style="border: 1px solid #888"${allowFullScreen ? ' allowfullscreen' : ''}></iframe><p>After it.</p>`;
  const display = await openDisplay(session, {
    viewport: { width: 1200, height: 900 }, waitForPaint: false,
    address: `http://localhost:${courseServer.address().port}/course.html`,
  });
  // The display's frame: there already if it loaded with the course page, else when it does.
  const isDisplay = (f) => f.url().startsWith(displayOrigin);
  const frame = display.page.frames().find(isDisplay) ??
    await display.page.waitForEvent('framenavigated', { predicate: isDisplay });
  await frame.waitForFunction(() => window.qvTest && window.qvTest.puts.length > 0);
  return { ...display, frame };
}

const fresh = async (frame) => (await frame.evaluate(() => window.qvTest.differsFromFreshRender())).count;

describe('in a cross-origin frame', () => {
  for (const [width, height] of [[800, 500], [560, 315], [360, 640]]) {
    test(`of ${width} x ${height} nothing is cut off, a click gives it the keys, and its on-screen keys work`,
      async () => {
        const course = await openCoursePage(width, height, false);
        const { page, frame } = course;
        try {
          assert.notEqual(await frame.evaluate(() => location.origin), await page.evaluate(() => location.origin));
          const box = await page.locator('iframe').boundingBox();
          await page.mouse.click(box.x + box.width / 4, box.y + box.height / 4);
          for (const key of ['F1', 'F2', 'F3']) await page.keyboard.press(key);
          await settle(frame);
          assert.ok(await frame.evaluate(() => window.qvTest.count(0xFF0000, 0, 0, ...window.qvTest.size())) > 100,
            'the keys reached the frame: the peak trace in red');
          assert.equal(await fresh(frame), 0, 'a fresh render with all three traces on');

          const bands = await frame.evaluate(inkBands);
          assert.equal(bands.edge, 0, 'no text runs over the canvas\'s edge');
          assert.deepEqual({ above: bands.above, below: bands.below, labels: bands.labels },
            { above: whole.above, below: whole.below, labels: whole.labels }, 'every text whole and clear');
          const boxes = await frame.evaluate(pageBoxes);
          assert.deepEqual(boxes.viewport, { width, height });
          assert.ok(boxes.scrollWidth <= width, 'no sideways scroll');
          assert.ok(inside(boxes.canvas, boxes.viewport), 'the canvas is inside the frame');
          assert.ok(inside(boxes.readout, boxes.viewport), 'the readout is inside the frame');
          for (const key of boxes.keys) {
            assert.ok(inside(key, boxes.viewport), `${key.name} is inside the frame`);
            assert.ok(key.width >= 44 && key.height >= 44, `${key.name} is ${key.width} x ${key.height}`);
          }
          assert.equal(await frame.isVisible('#full-screen'), false, 'no full-screen control where it is not allowed');
          const view = await frame.evaluate(readoutInView);
          assert.deepEqual(view.hidden, [], 'every readout value can be scrolled into view, uncovered');
          assert.deepEqual([view.focusable, view.scrollable || !view.scrolls, view.cue], [view.scrolls, true, view.scrolls],
            `a readout that scrolls (${view.scrolls}) takes the focus, scrolls and shows that more lies below`);

          await frame.click('#keys button[data-key="F3"]');
          await settle(frame);
          assert.equal(await frame.evaluate(() => window.qvTest.count(0xFF00FF, 0, 0, ...window.qvTest.size())), 0,
            'the on-screen F3 took the average line off');
          assert.equal(await fresh(frame), 0, 'a fresh render with the average off');
          assert.deepEqual(await axeViolations(frame), [], 'axe-core finds no violation in the frame');
          assert.deepEqual(course.errors, []);
        } finally {
          await course.close();
        }
      });
  }

  // The frame is 825 canvas pixels wide, the display's least width, shown
  // smaller: 8 % of it is 66 px, 24.75 steps on from 41.25, taken as 25:
  // 66.25 px; 40 % of that is 26.5 px, 18.25 steps on from 8.25, taken as
  // 18: 26.25 px, 39.6 %.
  test('a new link the course page gives its frame applies in the same page', async () => {
    const course = await openCoursePage(800, 500, false);
    const { page, frame } = course;
    try {
      await frame.evaluate(() => { window.notReloaded = true; });
      await page.evaluate((origin) => {
        document.querySelector('iframe').src = origin + '/#traces=average&duty=40.00&spacing=8.00';
      }, displayOrigin);
      await waitForTracesOn(frame, ['Average']);
      assert.equal(await frame.evaluate(() => window.notReloaded), true, 'the same page, not loaded again');
      assert.deepEqual(await frame.evaluate(() => ['width', 'period', 'duty'].map((id) =>
        document.getElementById('readout-' + id).textContent)), ['26.25 px', '66.25 px', '39.6 %']);
      assert.equal(await fresh(frame), 0, 'a fresh render of the state reached');
      assert.deepEqual(course.errors, []);
    } finally {
      await course.close();
    }
  });

  test('with allowfullscreen the full-screen control is there', async () => {
    const course = await openCoursePage(800, 500, true);
    try {
      assert.equal(await course.frame.isVisible('#full-screen'), true);
    } finally {
      await course.close();
    }
  });
});

test('the full-screen control puts the page in full screen and back', async () => {
  const display = await openDisplay(session, {});
  try {
    const page = display.page;
    assert.equal(await page.textContent('#full-screen'), 'Full screen');
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.waitForFunction(() => document.getElementById('full-screen').textContent === 'Leave full screen');
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForFunction(() => document.getElementById('full-screen').textContent === 'Full screen');
    await page.keyboard.press('F1');
    await settle(page);
    assert.equal((await page.evaluate(() => window.qvTest.differsFromFreshRender())).count, 0, 'the display works on');
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});
