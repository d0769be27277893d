// Three browser engines behind one small interface, so that one table of
// stories runs in each: Debian's Chromium through playwright-core, Debian's
// Firefox ESR through puppeteer-core over WebDriver BiDi, and WebKitGTK's
// MiniBrowser through WebKitWebDriver with the few WebDriver calls below.
// Nothing is downloaded: each engine is the Debian package's own binary.
//
// Firefox and WebKit show real windows on a virtual X server (Xvfb and
// openbox) started here: Firefox grants full screen only to a click the X
// server delivers to a focused window (xdotool), and MiniBrowser has no
// headless mode.
//
// The page's own scripts are never told apart: every page a story opens is
// served (or copied, for a page from disk) with a script of the story's
// placed first in its <head>. It installs the test helper (window.qvTest),
// collects script errors and console errors in window.qvErrors (WebDriver
// reports neither), and notes in window.qvStatusShown each message the
// start shows.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

import { CHROMIUM_ARGS, PATIENCE_MS, installTestHelper, siteDir } from './harness.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

const FIREFOX = '/usr/bin/firefox-esr';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// How long a condition may take before a wait gives up: the safety net of
// every wait, never a delay.
export const PATIENCE = PATIENCE_MS;
// How long a window may take to show a size asked for (a few milliseconds
// here) before it is asked again.
const RESIZE_PATIENCE = 10000;

// The smallest legible client in each engine's Liberation Sans: WebKit
// draws its text a little wider.
export const SMALLEST_CLIENT = { chromium: [825, 389], firefox: [825, 389], webkit: [839, 389] };

// Runs in the page before its own scripts (as a string, in any engine).
function capture() {
  window.qvErrors = [];
  window.qvStatusShown = [];
  window.addEventListener('error', (event) => window.qvErrors.push(`page error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => window.qvErrors.push(`unhandled rejection: ${event.reason}`));
  const error = console.error;
  console.error = function () {
    window.qvErrors.push(`console error: ${[...arguments].join(' ')}`);
    error.apply(this, arguments);
  };
  new MutationObserver(() => {
    const status = document.getElementById('status');
    if (status && status.classList.contains('failed')) {
      const title = status.querySelector('h1').textContent;
      if (!window.qvStatusShown.includes(title)) window.qvStatusShown.push(title);
    }
  }).observe(document.documentElement, { subtree: true, childList: true, attributes: true, attributeFilter: ['class'] });
}

// The script placed first in each page: `before` (a function's source, run
// before everything else) and the capture above.
function firstScript(before) {
  return `<script>${before ? `(${before})();` : ''}(${capture})();(${installTestHelper})({ failTimers: 0 });</script>`;
}

function withFirstScript(html, before) {
  return html.replace(/<head>/i, () => `<head>${firstScript(before)}`);
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm' };

// Serves the site's folder on the loopback address, each HTML page with the
// first script of the query's `before` (a name in `befores`); /frame.html
// is a page holding the site in a frame of ?w x h CSS pixels.
export async function serveForStories(befores = {}) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const before = befores[url.searchParams.get('before')];
    if (url.pathname === '/frame.html') {
      const inner = `/?${url.searchParams.has('before') ? `before=${url.searchParams.get('before')}` : ''}${url.hash}`;
      response.writeHead(200, { 'Content-Type': TYPES['.html'] }).end(`<!doctype html><html><head><title>Frame</title>
        <style>body { margin: 0; } iframe { border: 0; display: block; }</style></head><body>
        <iframe src="${inner}" width="${url.searchParams.get('w')}" height="${url.searchParams.get('h')}"></iframe>
        </body></html>`);
      return;
    }
    const name = url.pathname === '/' ? 'index.html' : path.posix.basename(url.pathname);
    let bytes;
    try {
      bytes = readFileSync(path.join(siteDir, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const type = TYPES[path.extname(name)] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    response.end(type === TYPES['.html'] ? withFirstScript(bytes.toString('utf8'), before) : bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://localhost:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A copy of the site's files in a folder of its own, each page with the
// first script, to open from disk; `files` names those copied.
export function copyForDisk(files, before) {
  const folder = mkdtempSync(path.join(tmpdir(), 'quorvane-disk-'));
  for (const name of files) {
    if (name.endsWith('.html')) {
      writeFileSync(path.join(folder, name), withFirstScript(readFileSync(path.join(siteDir, name), 'utf8'), before));
    } else {
      copyFileSync(path.join(siteDir, name), path.join(folder, name));
    }
  }
  return { url: (name) => pathToFileURL(path.join(folder, name)).href, remove: () => rmSync(folder, { recursive: true }) };
}

// A virtual X server with a window manager, for the engines that show windows.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
  const display = `:${number}`;
  const openbox = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  return {
    display,
    stop() {
      openbox.kill();
      xvfb.kill();
    },
  };
}

const KEY_CODES = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Escape: '\uE00C',
  Enter: '\uE007', Tab: '\uE004', F1: '\uE031', F2: '\uE032', F3: '\uE033', F4: '\uE034', F5: '\uE035',
};

// Lets the page finish what the last event started: the program runs in the
// promise callbacks that follow an event, which are done before a timeout's.
const settleScript = () => new Promise((resolve) => setTimeout(resolve, 0));

async function chromiumEngine() {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    async open({ width, height }) {
      const context = await browser.newContext({ viewport: { width, height } });
      context.setDefaultTimeout(PATIENCE);
      const page = await context.newPage();
      return {
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, patience = PATIENCE) => page.waitForFunction(fn, arg, { timeout: patience }),
        async press(key) {
          await page.keyboard.press(key);
          await page.evaluate(settleScript);
        },
        click: (selector) => page.click(selector),
        resize: (w, h) => page.setViewportSize({ width: w, height: h }),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

async function firefoxEngine(display) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: false, defaultViewport: null,
    env: { ...process.env, DISPLAY: display.display },
    extraPrefsFirefox: { 'full-screen-api.transition-duration.enter': '0 0', 'full-screen-api.transition-duration.leave': '0 0' },
  });
  return {
    name: 'firefox',
    version: `Firefox ${(await browser.version()).replace(/^firefox\//i, '')}`,
    async open({ width, height }) {
      const page = await browser.newPage();
      page.setDefaultTimeout(PATIENCE);
      await page.setViewport({ width, height });
      return {
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, patience = PATIENCE) => page.waitForFunction(fn, { timeout: patience }, arg),
        async press(key) {
          await page.keyboard.press(key);
          await page.evaluate(settleScript);
        },
        // A click the X server delivers, at the element's place on the screen.
        async click(selector) {
          await page.bringToFront();
          const [x, y] = await page.evaluate((s) => {
            const box = document.querySelector(s).getBoundingClientRect();
            return [Math.round(window.mozInnerScreenX + box.left + box.width / 2),
              Math.round(window.mozInnerScreenY + box.top + box.height / 2)];
          }, selector);
          const done = spawnSync('xdotool', ['mousemove', '--sync', String(x), String(y), 'click', '1'],
            { env: { ...process.env, DISPLAY: display.display }, encoding: 'utf8' });
          if (done.status !== 0) throw new Error(`xdotool: ${done.stderr}`);
        },
        resize: (w, h) => page.setViewport({ width: w, height: h }),
        close: () => page.close(),
      };
    },
    close: () => browser.close(),
  };
}

// A WebDriver session on WebKitWebDriver: one window, which each page
// opened takes over.
async function webkitEngine(display) {
  const port = 4400 + Math.floor(Math.random() * 1000);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, DISPLAY: display.display },
    stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    const response = await fetch(base + route, {
      method, headers: { 'Content-Type': 'application/json' }, body: body ? JSON.stringify(body) : undefined });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${route}: ${answer.value?.message || response.status}`);
    return answer.value;
  };
  let created;
  for (const deadline = Date.now() + PATIENCE; ;) {
    try {
      created = await call('POST', '/session', { capabilities: { alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } });
      break;
    } catch (error) {
      // The driver takes a moment to listen; each try is answered at once.
      if (Date.now() > deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  const session = `/session/${created.sessionId}`;
  const run = (fn, arg) => call('POST', `${session}/execute/sync`, {
    script: `return (${fn}).apply(null, arguments);`, args: [arg === undefined ? null : arg] });
  // The window's outer size includes MiniBrowser's toolbar. The driver
  // answers before the window takes a new size: each size asked for is
  // waited for, as one asked for twice, or applied late, could land after the
  // next, in the middle of a story. Should a size never come, the next try
  // asks again, as before.
  const resize = async (width, height) => {
    for (let i = 0; i < 3; ++i) {
      const [inner, outer] = await run(() => [[innerWidth, innerHeight], [outerWidth, outerHeight]]);
      if (inner[0] === width && inner[1] === height) return;
      await call('POST', `${session}/window/rect`,
        { width: outer[0] + width - inner[0], height: outer[1] + height - inner[1] });
      for (const deadline = Date.now() + RESIZE_PATIENCE; Date.now() < deadline;) {
        const now = await run(() => [innerWidth, innerHeight]);
        if (now[0] !== inner[0] || now[1] !== inner[1]) break;
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    }
  };
  return {
    name: 'webkit',
    version: `WebKitGTK ${created.capabilities.browserVersion}`,
    async open({ width, height }) {
      await resize(width, height);
      return {
        goto: (url) => call('POST', `${session}/url`, { url }),
        evaluate: run,
        async waitFor(fn, arg, patience = PATIENCE) {
          const deadline = Date.now() + patience;
          for (;;) {
            const value = await run(fn, arg);
            if (value) return value;
            if (Date.now() > deadline) throw new Error(`not met in ${patience} ms: ${fn}`);
            await run(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
          }
        },
        async press(key) {
          const value = KEY_CODES[key] || key;
          await call('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keyboard',
            actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
          await run(settleScript);
        },
        async click(selector) {
          const element = await call('POST', `${session}/element`, { using: 'css selector', value: selector });
          await call('POST', `${session}/element/${Object.values(element)[0]}/click`, {});
        },
        resize,
        close: () => call('POST', `${session}/url`, { url: 'about:blank' }),
      };
    },
    async close() {
      await call('DELETE', session).catch(() => {});
      driver.kill();
    },
  };
}

// The canvas given exactly `width` x `height` pixels: the window grows or
// shrinks by what the rest of the page takes.
export async function fitCanvas(page, width, height) {
  for (let i = 0; i < 3; ++i) {
    const [w, h, innerW, innerH] = await page.evaluate(() => [...window.qvTest.size(), innerWidth, innerHeight]);
    if (w === width && h === height) return;
    await page.resize(innerW + width - w, innerH + height - h);
    await page.waitFor(([oldW, oldH]) => {
      const [newW, newH] = window.qvTest.size();
      return newW !== oldW || newH !== oldH;
    }, [w, h]);
  }
  assert.deepEqual(await page.evaluate(() => window.qvTest.size()), [width, height], 'the canvas fitted');
}

// Starts the engine named; close() ends it and its X server.
export async function launchEngine(name) {
  if (name === 'chromium') return chromiumEngine();
  const display = await startDisplay();
  try {
    const engine = await (name === 'firefox' ? firefoxEngine(display) : webkitEngine(display));
    return { ...engine, async close() { await engine.close(); display.stop(); } };
  } catch (error) {
    display.stop();
    throw error;
  }
}
