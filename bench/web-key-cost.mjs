// What a key costs the browser edition: the page in Debian's Chromium,
// headless, with all three traces on, at a 1000 x 700 and a 3840 x 2160
// canvas. For an arrow key (Up and Down in turn) and for F5 (a full
// repaint) it reports, as medians over many presses:
//
//   - in the page: from the key event (a listener that runs before the
//     page's own) to the return of the last putImageData it caused;
//   - the script time per key as Chromium's performance tools count it
//     (the DevTools protocol's Performance.getMetrics, ScriptDuration),
//     over a batch of presses;
//
// and, for each size, the time from the start of loading the page to the
// first picture on the canvas. Run it after building the site:
//
//   cmake --preset web && cmake --build --preset web --target quorvane && npm ci
//   node bench/web-key-cost.mjs [SITE]
//
// The machine this runs on is usually shared: run it twice and compare.
import { openDisplay, settle, startBrowser } from '../tests/web/harness.mjs';

const SIZES = [[1000, 700], [3840, 2160]];
const ARROW_PRESSES = 60;
const RESETS = 20;

if (process.argv[2]) process.env.QUORVANE_SITE = process.argv[2];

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

async function scriptSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

// Presses `key` `count` times, before each press running `prepare`; returns
// the in-page times and the script time per key.
async function measure(page, cdp, count, key, prepare) {
  const times = [];
  let script = 0;
  for (let i = 0; i < count; ++i) {
    if (prepare) await prepare(i);
    await settle(page);
    await page.evaluate(() => window.takeKeyTime());
    const before = await scriptSeconds(cdp);
    await page.keyboard.press(typeof key === 'function' ? key(i) : key);
    await settle(page);
    script += (await scriptSeconds(cdp)) - before;
    const time = await page.evaluate(() => window.takeKeyTime());
    if (time === undefined) throw new Error(`${key} put nothing on the canvas`);
    times.push(time);
  }
  return { inPage: median(times), script: (1000 * script) / count };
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
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Performance.enable');

      for (const key of ['F1', 'F2', 'F3']) await page.keyboard.press(key);
      const arrow = await measure(page, cdp, ARROW_PRESSES, (i) => (i % 2 ? 'ArrowDown' : 'ArrowUp'));
      const reset = await measure(page, cdp, RESETS, 'F5', async () => {
        for (const key of ['F1', 'F2', 'F3']) await page.keyboard.press(key);
      });
      if (display.errors.length) throw new Error(display.errors.join('\n'));
      results.push({ width, height, firstPaint, arrow, reset });
      await display.close();
    }
  } finally {
    await session.close();
  }

  console.log('canvas        load to first paint   arrow key (page / script)   F5 (page / script)   ms');
  for (const r of results) {
    console.log(`${`${r.width} x ${r.height}`.padEnd(14)}${r.firstPaint.toFixed(0).padStart(8)}` +
      `${r.arrow.inPage.toFixed(2).padStart(20)} / ${r.arrow.script.toFixed(2).padEnd(12)}` +
      `${r.reset.inPage.toFixed(2).padStart(12)} / ${r.reset.script.toFixed(2)}`);
  }
  const big = results[results.length - 1];
  console.log(`arrow / F5 at ${big.width} x ${big.height}: ${(big.arrow.inPage / big.reset.inPage).toFixed(3)} in the page, ` +
    `${(big.arrow.script / big.reset.script).toFixed(3)} in script time`);
}

await main();
