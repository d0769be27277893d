// What a key costs the browser edition: the page in Debian's Chromium,
// headless, with all three traces on, at a 1000 x 700 and a 3840 x 2160
// canvas. For an arrow key (Up and Down in turn) and for F5 (a full
// repaint) it reports the median over many presses of the page's script
// time per key: from the key event (performance.now() in a listener that
// runs before the page's own) to the return of the last putImageData the key
// caused. The program runs in the promise callbacks that follow the event,
// within the same task, so this span is all of it. For each size it also
// reports the time from the start of loading the page to the first picture
// on the canvas, for the three-file site served over HTTP and for the
// one-file quorvane.html opened from disk, and what each form weighs. Run it
// after building the page with the hooks the tests' helper reads
// (build/web/test-site, the default SITE):
//
//   npm ci && cmake --preset web && cmake --build --preset web
//   node bench/web-key-cost.mjs [SITE]
//
// The machine this runs on is usually shared: run it twice and compare.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const SIZES = [[1000, 700], [3840, 2160]];
const ARROW_PRESSES = 60;
const RESETS = 20;

// The harness reads the site's folder when it is loaded, so it is loaded
// after the folder given here is set.
if (process.argv[2]) process.env.QUORVANE_SITE = path.resolve(process.argv[2]);
const { openDisplay, settle, siteDir, startBrowser } = await import('../tests/web/harness.mjs');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Runs in the page before its own script: times each key from its event to
// the last rectangle it put on the canvas.
function installTimer() {
  window.keyTimes = [];
  let keyAt = null;
  window.addEventListener('keydown', () => { keyAt = performance.now(); }, { capture: true });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    const now = performance.now();
    if (window.firstPutAt === undefined) window.firstPutAt = now;
    if (keyAt !== null) window.lastKeyPut = now - keyAt;
  };
  window.takeKeyTime = () => {
    const time = window.lastKeyPut;
    window.lastKeyPut = undefined;
    keyAt = null;
    return time;
  };
}

// Presses `key` `count` times, before each press running `prepare`; returns
// the median time per key.
async function measure(page, count, key, prepare) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    if (prepare) await prepare(i);
    await settle(page);
    await page.evaluate(() => window.takeKeyTime());
    await page.keyboard.press(typeof key === 'function' ? key(i) : key);
    await settle(page);
    const time = await page.evaluate(() => window.takeKeyTime());
    if (time === undefined) throw new Error(`${key} put nothing on the canvas`);
    times.push(time);
  }
  return median(times);
}

async function main() {
  const session = await startBrowser();
  const results = [];
  try {
    for (const [width, height] of SIZES) {
      // The page decides the canvas's size; a first visit finds the viewport
      // that gives this canvas, and a second one loads the page at it.
      const probe = await openDisplay(session, { canvas: { width, height } });
      const viewport = probe.page.viewportSize();
      await probe.close();

      const display = await openDisplay(session, { viewport });
      const { page } = display;
      await page.addInitScript(installTimer);
      await page.reload();
      await page.waitForFunction(() => window.firstPutAt !== undefined);
      const firstPaint = await page.evaluate(() => window.firstPutAt);
      const [w, h] = await page.evaluate(() => window.qvTest.size());
      if (w !== width || h !== height) throw new Error(`the canvas is ${w} x ${h}, not ${width} x ${height}`);
      for (const key of ['F1', 'F2', 'F3']) await page.keyboard.press(key);
      const arrow = await measure(page, ARROW_PRESSES, (i) => (i % 2 ? 'ArrowDown' : 'ArrowUp'));
      const reset = await measure(page, RESETS, 'F5', async () => {
        for (const key of ['F1', 'F2', 'F3']) await page.keyboard.press(key);
      });
      if (display.errors.length) throw new Error(display.errors.join('\n'));
      await display.close();

      const oneFile = await openDisplay(session, { viewport, address: pathToFileURL(path.join(siteDir, 'quorvane.html')).href });
      await oneFile.page.addInitScript(installTimer);
      await oneFile.page.reload();
      await oneFile.page.waitForFunction(() => window.firstPutAt !== undefined);
      const oneFileFirstPaint = await oneFile.page.evaluate(() => window.firstPutAt);
      await oneFile.close();
      results.push({ width, height, firstPaint, oneFileFirstPaint, arrow, reset });
    }
  } finally {
    await session.close();
  }

  const weigh = (names) => names.map((name) => readFileSync(path.join(siteDir, name)))
    .reduce((sum, bytes) => [sum[0] + bytes.length, sum[1] + gzipSync(bytes, { level: 9 }).length], [0, 0]);
  for (const [form, names] of [['three-file site', ['index.html', 'quorvane.js', 'quorvane.wasm']],
    ['quorvane.html', ['quorvane.html']]]) {
    const [raw, gzipped] = weigh(names);
    console.log(`${form.padEnd(16)}${(raw / 1024).toFixed(1)} KB, ${(gzipped / 1024).toFixed(1)} KB gzipped`);
  }
  console.log('canvas          first paint: site   one file   arrow key   F5 (full repaint)   (ms)');
  for (const r of results) {
    console.log(`${`${r.width} x ${r.height}`.padEnd(16)}${r.firstPaint.toFixed(0).padStart(10)}` +
      `${r.oneFileFirstPaint.toFixed(0).padStart(11)}${r.arrow.toFixed(2).padStart(12)}${r.reset.toFixed(2).padStart(16)}`);
  }
  const big = results[results.length - 1];
  console.log(`arrow key / F5 at ${big.width} x ${big.height}: ${(big.arrow / big.reset).toFixed(3)}`);
}

await main();
