// How soon a cheap phone shows the first picture: the page in Debian's
// Chromium, headless, with the processor slowed six times (the DevTools
// protocol's CPU throttling), from the start of the navigation to the first
// putImageData on the canvas. Beside it, in the same run and the same way, a
// bare page that only fetches and compiles the same quorvane.wasm and puts
// one white frame of the canvas's size: what no page with this program can
// beat. Loads alternate between the forms, each in a fresh browser context,
// and the medians are printed with their ratio to the bare page's. For the
// site it also prints where the time went (median of each stage, from the
// start of the navigation): the page's scripts run, the program compiled and
// instantiated, the first text measured, the first picture.
//
//   node bench/web-first-picture.mjs [SITE] [LOADS]
//
// Build the site first (see bench/web-key-cost.mjs). The machine is usually
// shared: run it twice and compare.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { serveSite } from '../tools/serve/serve.mjs';
import { CHROMIUM_ARGS, siteDir } from '../tests/web/harness.mjs';

const VIEWPORTS = [[390, 844], [1366, 768]];
const SLOWDOWN = 6;
const site = path.resolve(process.argv[2] || siteDir);
const LOADS = Number(process.argv[3] || 7);

// Fetches and compiles the program and puts one white frame of the size
// the query string asks for.
const BARE_PAGE = `<!doctype html><meta charset="utf-8"><title>bare</title>
<canvas id="display"></canvas>
<script>
const [width, height] = location.search.slice(1).split('x').map(Number);
WebAssembly.compileStreaming(fetch('quorvane.wasm')).then(() => {
  const canvas = document.getElementById('display');
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(width, height);
  image.data.fill(255);
  canvas.getContext('2d').putImageData(image, 0, 0);
});
</script>`;

// Runs in the page before its own scripts: notes when each stage is reached.
function noteStages() {
  const stages = {};
  window.qvStages = stages;
  const note = (name) => { if (stages[name] === undefined) stages[name] = performance.now(); };
  let page;
  Object.defineProperty(globalThis, 'QvPage', {
    configurable: true,
    get() { return page; },
    set(value) { page = value; note('scripts'); },
  });
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function () {
      return original.apply(this, arguments).then((result) => { note('program'); return result; });
    };
  }
  for (const prototype of [CanvasRenderingContext2D.prototype, globalThis.OffscreenCanvasRenderingContext2D?.prototype]) {
    if (!prototype) continue;
    const measure = prototype.measureText;
    prototype.measureText = function () { note('text'); return measure.apply(this, arguments); };
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    if (this.canvas.id === 'display') note('picture');
  };
}

async function load(browser, viewport, address) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.addInitScript(noteStages);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
  await page.goto(address);
  await page.waitForFunction(() => window.qvStages.picture !== undefined, null, { timeout: 60000 });
  const stages = await page.evaluate(() => window.qvStages);
  const size = await page.evaluate(() => [document.getElementById('display').width, document.getElementById('display').height]);
  await context.close();
  return { stages, size };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main() {
  const bare = mkdtempSync(path.join(tmpdir(), 'quorvane-bare-'));
  copyFileSync(path.join(site, 'quorvane.wasm'), path.join(bare, 'quorvane.wasm'));
  writeFileSync(path.join(bare, 'index.html'), BARE_PAGE);
  const siteServer = await serveSite(site);
  const bareServer = await serveSite(bare);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  const at = (server) => `http://localhost:${server.address().port}/`;
  try {
    console.log(`first picture, CPU slowed ${SLOWDOWN} times, median of ${LOADS} loads each (ms from navigation)`);
    for (const [width, height] of VIEWPORTS) {
      const viewport = { width, height };
      const probe = await load(browser, viewport, at(siteServer));
      const frame = probe.size.join('x');
      const forms = {
        site: () => load(browser, viewport, at(siteServer)),
        'one file': () => load(browser, viewport, pathToFileURL(path.join(site, 'quorvane.html')).href),
        bare: () => load(browser, viewport, `${at(bareServer)}?${frame}`),
      };
      const runs = Object.fromEntries(Object.keys(forms).map((name) => [name, []]));
      for (let i = 0; i < LOADS; ++i) {
        for (const [name, form] of Object.entries(forms)) runs[name].push((await form()).stages);
      }
      const picture = (name) => median(runs[name].map((s) => s.picture));
      const stages = ['scripts', 'program', 'text', 'picture']
        .map((stage) => `${stage} ${median(runs.site.map((s) => s[stage])).toFixed(0)}`).join(', ');
      console.log(`${width} x ${height} (canvas ${probe.size.join(' x ')}): bare page ${picture('bare').toFixed(0)}; ` +
        `site ${picture('site').toFixed(0)} (${(picture('site') / picture('bare')).toFixed(2)}x); ` +
        `one file ${picture('one file').toFixed(0)} (${(picture('one file') / picture('bare')).toFixed(2)}x)`);
      console.log(`    the site's stages: ${stages}`);
    }
  } finally {
    await browser.close();
    siteServer.close();
    bareServer.close();
    rmSync(bare, { recursive: true, force: true });
  }
}

await main();
