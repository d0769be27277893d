// Drives the browser edition in Debian's Chromium, headless, against the site
// served on this machine's loopback address. The site folder comes from
// QUORVANE_SITE (default build/web/test-site: the page built with the test
// hooks, Module._qv_test_..., which the shipped build/web/site has not).
//
// Every page gets a small test helper, window.qvTest, that reads the canvas
// back, keeps snapshots of it, compares it with a fresh render of the state
// now in force (the program's test export) and records each putImageData
// rectangle. Page errors and console errors are collected per page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { chromium } from 'playwright-core';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveSite } from '../../tools/serve/serve.mjs';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = path.resolve(process.env.QUORVANE_SITE || path.join(sourceDir, 'build/web/test-site'));

// As root, with no network but the loopback: no sandbox, and nothing that
// would try to reach other hosts.
export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// How long a wait goes on before it gives up: a safety net for a state that
// never comes, so that a busy machine makes a test slower, never failed.
export const PATIENCE_MS = 60000;

export async function startBrowser() {
  const server = await serveSite(siteDir);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  const origin = `http://localhost:${server.address().port}`;
  return {
    browser,
    origin,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Runs in the page before its own script.
export function installTestHelper(options) {
  // Whatever the page's Content-Security-Policy refuses is a console error,
  // in every engine, and kept in qvTest.violations.
  const violations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    const what = { directive: event.effectiveDirective, blocked: event.blockedURI, sample: event.sample };
    violations.push(what);
    console.error(`policy violation: ${what.directive} refused ${what.blocked || 'a script or style'} ${what.sample}`);
  });
  const puts = [];
  const original = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, width, height) {
    original.apply(this, arguments);
    puts.push(arguments.length > 3 ? { x, y, width, height } : { x: dx, y: dy, width: image.width, height: image.height });
  };
  if (options.failTimers > 0) {
    window.Module = {
      onRuntimeInitialized() { window.Module._qv_test_fail_next_timer_creations(options.failTimers); },
    };
  }
  const canvas = () => document.getElementById('display');
  const pixels = () => canvas().getContext('2d').getImageData(0, 0, canvas().width, canvas().height).data;
  const snapshots = new Map();
  const rgba = (data, i) => [data[i], data[i + 1], data[i + 2], data[i + 3]].join();
  // The first difference comes with both pixels, for a report.
  const compare = (a, b) => {
    let count = 0;
    let first = -1;
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
        if (first < 0) first = i / 4;
        count++;
      }
    }
    const width = canvas().width;
    return { count, first: first < 0 ? null : [first % width, Math.floor(first / width)],
      pixels: first < 0 ? null : `${rgba(a, first * 4)} for ${rgba(b, first * 4)}`, size: [width, canvas().height] };
  };
  window.qvTest = {
    puts,
    violations,
    size: () => [canvas().width, canvas().height],
    pixel(x, y) {
      const d = canvas().getContext('2d').getImageData(x, y, 1, 1).data;
      return (d[0] << 16) | (d[1] << 8) | d[2];
    },
    snapshot(name) { snapshots.set(name, pixels().slice()); },
    differsFrom(name) { return compare(pixels(), snapshots.get(name)); },
    differsFromFreshRender() {
      const [width, height] = this.size();
      const address = window.Module._qv_test_fresh_render(width, height);
      return compare(pixels(), window.HEAPU8.subarray(address, address + width * height * 4));
    },
    // Pixels within a box that are exactly `rgb`, or with 'ink' anything but
    // white, or with 'red' a red as anti-aliased text has it.
    count(what, left, top, right, bottom) {
      const d = canvas().getContext('2d').getImageData(left, top, right - left, bottom - top).data;
      const test = what === 'ink' ? (r, g, b) => r !== 255 || g !== 255 || b !== 255
        : what === 'red' ? (r, g, b) => r > 200 && g < 90 && b < 90
          : (r, g, b) => ((r << 16) | (g << 8) | b) === what;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += test(d[i], d[i + 1], d[i + 2]) ? 1 : 0;
      return n;
    },
  };
}

// Opens the page. With `canvas`, the viewport is sized so the canvas gets
// exactly that many pixels; `failTimers` makes that many timer creations fail.
// `address` is a path (with a fragment) on the site or a whole URL; `touch`
// makes a phone's context (a touch screen and a coarse pointer), `hasTouch`
// only a touch screen.
export async function openDisplay(session, { canvas, viewport = { width: 1280, height: 800 }, failTimers = 0,
  deviceScaleFactor = 1, waitForPaint = true, address = '/', touch = false, hasTouch = touch, beforeLoad } = {}) {
  const context = await session.browser.newContext({ viewport, deviceScaleFactor, hasTouch, isMobile: touch });
  context.setDefaultTimeout(PATIENCE_MS);
  const page = await context.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/favicon\.ico/.test(message.location().url)) {
      errors.push(`console error: ${message.text()}`);
    }
  });
  page.on('request', (request) => requests.push(request.url()));
  await page.addInitScript(installTestHelper, { failTimers });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(/^[a-z]+:/.test(address) ? address : session.origin + address);
  if (waitForPaint) {
    await page.waitForFunction(() => window.qvTest.puts.length > 0);
  }
  if (canvas) await sizeCanvas(page, canvas.width, canvas.height);
  return {
    page,
    errors,
    requests,
    async close() { await context.close(); },
  };
}

// The page's own layout decides the canvas's size; the viewport is grown or
// shrunk by what the rest of the page takes.
export async function sizeCanvas(page, width, height) {
  const [w, h] = await page.evaluate(() => window.qvTest.size());
  const viewport = page.viewportSize();
  await page.setViewportSize({ width: viewport.width + width - w, height: viewport.height + height - h });
  await page.waitForFunction(([wantW, wantH]) => {
    const [w, h] = window.qvTest.size();
    return w === wantW && h === wantH;
  }, [width, height]);
  await settle(page);
}

// Lets the page finish what the last event started: the program runs in the
// promise callbacks that follow an event, which are done before a timeout's.
export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

// Lets `milliseconds` pass on the page's own clock: every timer the page set
// earlier for no longer has fired by then, however busy the machine is.
export async function letPageTimePass(page, milliseconds) {
  await page.evaluate((ms) => new Promise((resolve) => setTimeout(resolve, ms)), milliseconds);
}

export async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
  }
  await settle(page);
}

// Waits until the canvas's description says each trace named is on, in step
// with its key: the keys a link or a resize plays end with the traces, so
// they have all been played then. With `size` ([width, height] in canvas
// pixels), waits for the canvas to have some other size first.
export async function waitForTracesOn(page, names, { size } = {}) {
  await page.waitForFunction(([wanted, from]) => {
    const words = document.getElementById('display-words').textContent;
    const sized = !from || window.qvTest.size().join() !== from.join();
    return sized && wanted.every((name) => words.includes(`${name} on`)) && !/resize cleared/.test(words);
  }, [names, size]);
  await settle(page);
}

// The pulse as the readout shows it, in pixels, and the canvas's width: the
// duty cycle and the period's share of the width follow from them.
export async function pulseOf(page) {
  const [width, period, canvasWidth] = await page.evaluate(() => [
    parseFloat(document.getElementById('readout-width').textContent),
    parseFloat(document.getElementById('readout-period').textContent), window.qvTest.size()[0]]);
  return { width, period, canvasWidth, duty: width / period, share: period / canvasWidth };
}

// From now on, each text the live region is given, in window.heard.
export async function listenToLiveRegion(page) {
  await page.evaluate(() => {
    window.heard = [];
    const region = document.getElementById('announcement');
    new MutationObserver(() => window.heard.push(region.textContent))
      .observe(region, { childList: true, characterData: true, subtree: true });
  });
}

// The readout's values of the display's model, by their ids without
// "readout-"; with `drawn`, those of the pulse as drawn, without "readout-drawn-".
export async function readout(page, { drawn = false } = {}) {
  return page.evaluate((wantDrawn) => Object.fromEntries([...document.querySelectorAll('#readout td[id]')]
    .filter((td) => td.id.startsWith('readout-drawn-') === wantDrawn)
    .map((td) => [td.id.replace(/^readout-(drawn-)?/, ''), td.textContent])), drawn);
}

// Opens the page, presses `keys`, runs `script` on it, and fails on any page
// or console error.
export async function withDisplay(session, options, script, keys = []) {
  const display = await openDisplay(session, options);
  try {
    await press(display.page, ...keys);
    await script(display.page, display);
    await settle(display.page);
    assert.deepEqual(display.errors, [], 'no page or console errors');
  } finally {
    await display.close();
  }
}

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// What axe-core finds on a page or a frame, one line a violation.
export async function axeViolations(pageOrFrame) {
  // Run as the test's own script: the page's policy would refuse a <script> added to it.
  await pageOrFrame.evaluate(readFileSync(axeSource, 'utf8'));
  const result = await pageOrFrame.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}
