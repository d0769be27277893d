// A page fuzzer: a seeded stream of what a user does to the page, played in
// Chromium through the test build (the site the browser tests use), with the
// page checked after every event:
// - no page error, no console error, nothing the page's policy refused;
// - the live region said at most one change and at most one limit, and
//   never the same words twice running;
// - with no box open, the traces are in step with their keys (the page
//   brings them back after every resize) and the canvas, where the page
//   has room for one, is a fresh render of the state at its size;
// - with no box open, the page still answers a key: F1, F2 or F3 turns its
//   trace over in the canvas's words.
// The stream depends on the seed alone, never on what the page did, so a
// seed and a count of events play the same events again.
//
//   node tests/web/fuzz.mjs --seed 7 --events 200
//   node tests/web/fuzz.mjs --seed 7 --minutes 30
//
// A failure prints the seed, the event it failed after and the events up to
// it, and the command that plays them again.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { listenToLiveRegion, openDisplay, startBrowser } from './harness.mjs';

// mulberry32: small, fast, and the same stream on every machine.
export function randomStream(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { next, below, pick: (list) => list[below(list.length)] };
}

const ARROWS = ['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft'];
const KEYS = [...ARROWS, 'F1', 'F2', 'F3', 'F4', 'F5', 'Enter', 'Escape', 'Tab', 'Shift+Tab', 'Space', 'KeyA',
  'Digit7', 'PageDown', 'Home', 'Backspace', 'F6', 'F9', 'Alt+ArrowLeft'];
const SCREEN_KEYS = [...ARROWS, 'F1', 'F2', 'F3', 'F4', 'F5'];
const CONTROLS = ['#size-larger', '#size-smaller', '#copy-link', '#page-note-close'];
// Phones to 4K, each also turned.
const SCREENS = [[320, 568], [360, 640], [390, 844], [412, 915], [768, 1024], [800, 600], [1024, 768], [1280, 800],
  [1366, 768], [1440, 900], [1920, 1080], [2560, 1440], [3840, 2160]];
const HOSTILE = ['<script>alert(1)</script>', '"><img src=x onerror=alert(1)>', 'javascript:alert(1)', '%00%01%02',
  '%E0%A4%A', '%', '&&&&', '=', 'traces=peak&traces=average', 'duty=1e309', 'duty=-0', 'spacing=NaN',
  'size=99', 'width=99999&period=-99999', '\u202e\u0000\ud800', 'traces=peak,peak', 'duty=50.0000001'];

function validLink(random) {
  const parts = [];
  const traces = ['peak', 'quasi-peak', 'average'].filter(() => random.next() < 0.5);
  if (random.next() < 0.8) parts.push(`traces=${traces.join(',')}`);
  if (random.next() < 0.5) {
    parts.push(`width=${random.below(60) - 30}`, `period=${random.below(80) - 40}`);
  } else {
    if (random.next() < 0.8) parts.push(`duty=${(random.next() * 100).toFixed(random.below(4))}`);
    if (random.next() < 0.8) parts.push(`spacing=${(random.next() * 40).toFixed(2)}`);
  }
  if (random.next() < 0.3) parts.push(`size=${random.pick(['1', '1.5', '2', '3', '4', '2.5', '0'])}`);
  return parts.join('&');
}

function malformedLink(random) {
  const kind = random.below(4);
  if (kind === 0) return random.pick(HOSTILE);
  if (kind === 1) return validLink(random) + '&' + random.pick(HOSTILE);
  if (kind === 2) return 'duty=' + '9'.repeat(1 + random.below(5000));
  let text = '';
  const length = random.below(3000);
  for (let i = 0; i < length; ++i) text += String.fromCharCode(32 + random.below(0x2fff));
  return text;
}

// The next event, from the stream alone.
export function nextEvent(random) {
  const roll = random.next();
  if (roll < 0.36) {
    const key = random.pick(KEYS);
    return { type: 'key', key, times: ARROWS.includes(key) && random.next() < 0.4 ? 2 + random.below(14) : 1 };
  }
  if (roll < 0.46) return { type: 'tap', key: random.pick(SCREEN_KEYS) };
  if (roll < 0.52) return { type: 'hold', key: random.pick(ARROWS), repeats: random.below(12) };
  if (roll < 0.60) return { type: 'control', selector: random.pick(CONTROLS) };
  if (roll < 0.72) {
    const [w, h] = random.next() < 0.75 ? random.pick(SCREENS) : [200 + random.below(3000), 200 + random.below(1800)];
    return { type: 'viewport', width: random.next() < 0.5 ? w : h, height: random.next() < 0.5 ? h : w };
  }
  if (roll < 0.76) return { type: 'fullscreen' };
  if (roll < 0.88) return { type: 'hash', fragment: random.next() < 0.5 ? validLink(random) : malformedLink(random) };
  if (roll < 0.92) return { type: 'key', key: 'F4', times: 1 };
  return { type: 'close-box', how: random.pick(['by the browser', 'Escape', 'OK']) };
}

const boxOpen = (page) => page.evaluate(() => document.querySelector('dialog[open]') !== null);

// Clickable now: shown, enabled and not behind a modal box.
async function clickable(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    if (!element || element.disabled || element.closest('[hidden]')) return false;
    return document.querySelector('dialog[open]') === null && element.getBoundingClientRect().width > 0;
  }, selector);
}

// Waits until the page has done what the last event started: two frames
// (a resize's observer runs in the first) and the turns of work after them,
// again until nothing the checks read changed in a round.
async function idle(page) {
  let last = null;
  for (let round = 0; round < 500; ++round) {
    const now = await page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      await new Promise((resolve) => setTimeout(resolve, 0));
      await new Promise((resolve) => setTimeout(resolve, 0));
      const canvas = document.getElementById('display');
      return JSON.stringify([window.qvTest.puts.length, document.getElementById('display-words').textContent,
        canvas.width, canvas.height, window.heard.length, Boolean(document.querySelector('dialog[open]'))]);
    });
    if (now === last) return;
    last = now;
  }
  throw new Error('the page never settled');
}

async function play(page, event) {
  switch (event.type) {
    case 'key':
      if (event.times > 1) {
        for (let i = 0; i < event.times; ++i) await page.keyboard.down(event.key);
        await page.keyboard.up(event.key);
      } else {
        await page.keyboard.press(event.key);
      }
      return;
    case 'tap':
    case 'hold': {
      const selector = `#keys button[data-key="${event.key}"]`;
      if (!(await clickable(page, selector))) return;
      if (event.type === 'tap') {
        await page.click(selector);
        return;
      }
      await page.hover(selector);
      await page.mouse.down();
      // The delay is the point: held past the repeat delay (500 ms), then some repeats (33 ms each).
      await page.evaluate((ms) => new Promise((resolve) => setTimeout(resolve, ms)), 520 + 33 * event.repeats);
      await page.mouse.up();
      return;
    }
    case 'control':
      if (await clickable(page, event.selector)) await page.click(event.selector);
      return;
    case 'viewport':
      await page.setViewportSize({ width: event.width, height: event.height });
      return;
    case 'fullscreen': {
      if (!(await clickable(page, '#full-screen'))) return;
      const was = await page.evaluate(() => Boolean(document.fullscreenElement));
      await page.click('#full-screen');
      await page.waitForFunction((w) => Boolean(document.fullscreenElement) !== w, was);
      return;
    }
    case 'hash':
      await page.evaluate((fragment) => { location.hash = fragment; }, event.fragment);
      return;
    case 'close-box':
      if (!(await boxOpen(page))) return;
      if (event.how === 'Escape') {
        await page.keyboard.press('Escape');
      } else if (event.how === 'OK') {
        await page.click('dialog[open] button:has-text("OK")');
      } else {
        await page.evaluate(() => document.querySelector('dialog[open]').close());
        // The page hears 'close' in a task of its own and shows its box again.
        await page.waitForSelector('dialog[open]');
      }
      return;
    default:
      throw new Error(`no such event: ${event.type}`);
  }
}

const LIMIT = /at its (widest|narrowest|longest|shortest)/;
const TRACE_OF = { F1: 'Peak', F2: 'Quasi-peak', F3: 'Average' };

// The checks after an event; counts what it compared.
async function check(display, counts) {
  const { page } = display;
  if (display.errors.length > 0) throw new Error(`page or console errors: ${display.errors.join(' | ')}`);
  const heard = (await page.evaluate(() => window.heard.splice(0))).filter((words) => words !== '');
  const changes = heard.filter((words) => !LIMIT.test(words));
  if (changes.length > 1 || heard.length - changes.length > 1 ||
      heard.some((words, i) => i > 0 && words === heard[i - 1])) {
    throw new Error(`the live region said more than one thing: ${JSON.stringify(heard)}`);
  }
  if (await boxOpen(page)) return;
  const outOfStep = await page.evaluate(() => !document.getElementById('readout-step').hidden);
  if (outOfStep) {
    const size = await page.evaluate(() => window.qvTest.size());
    throw new Error(`with no box open, the traces are out of step with their keys (canvas ${size.join(' x ')})`);
  }
  // A page with no room for the canvas (a viewport smaller than its controls) shows none.
  if ((await page.evaluate(() => window.qvTest.size())).includes(0)) return;
  const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
  counts.compared += 1;
  if (difference.count !== 0) {
    throw new Error(`the canvas is not a fresh render: ${difference.count} pixels differ, the first at ` +
      `${difference.first}`);
  }
}

// F1, F2 or F3 (from the stream) turns its trace over in the canvas's words.
async function answersKey(page, key) {
  if (await boxOpen(page)) return false;
  const trace = TRACE_OF[key];
  const wasOn = await page.evaluate((t) => document.getElementById('display-words').textContent.includes(`${t} on`),
    trace);
  await page.keyboard.press(key);
  await page.waitForFunction(([t, on]) => document.getElementById('display-words').textContent.includes(
    `${t} ${on ? 'off' : 'on'}`), [trace, wasOn]);
  return true;
}

// Plays `events` events from `seed` (or until `until`, a time in ms since
// the epoch, when given), on one page of `session`; returns the counts, or
// throws an error that says how to play the failure again.
export async function fuzz(session, { seed, events = Infinity, until = Infinity, viewport = { width: 1280, height: 800 } }) {
  const random = randomStream(seed);
  const display = await openDisplay(session, { viewport });
  const played = [];
  const counts = { events: 0, compared: 0, probes: 0 };
  try {
    await listenToLiveRegion(display.page);
    while (counts.events < events && Date.now() < until) {
      const event = nextEvent(random);
      const probe = random.pick(['F1', 'F2', 'F3']);
      played.push(event);
      try {
        await play(display.page, event);
        await idle(display.page);
        await check(display, counts);
        if (await answersKey(display.page, probe)) {
          counts.probes += 1;
          await idle(display.page);
          await display.page.evaluate(() => window.heard.splice(0));
          await check(display, counts);
        }
      } catch (error) {
        const script = path.relative(process.cwd(), fileURLToPath(import.meta.url));
        error.message = `page fuzzer, seed ${seed}, after event ${played.length} ${JSON.stringify(event)}: ` +
          `${error.message}\nplay again: node ${script} --seed ${seed} --events ${played.length}\n` +
          `events: ${JSON.stringify(played)}`;
        throw error;
      }
      counts.events += 1;
    }
    return counts;
  } finally {
    await display.close();
  }
}

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const seed = option('seed', 1);
  const minutes = option('minutes', 0);
  const events = option('events', minutes > 0 ? Infinity : 200);
  const session = await startBrowser();
  const until = minutes > 0 ? Date.now() + minutes * 60000 : Infinity;
  const total = { events: 0, compared: 0, probes: 0, pages: 0 };
  let status = 0;
  try {
    // A long run opens a fresh page every thousand events, each from the next seed.
    for (let s = seed; total.events < events && Date.now() < until; ++s) {
      const counts = await fuzz(session, { seed: s, events: Math.min(1000, events - total.events), until });
      for (const key of ['events', 'compared', 'probes']) total[key] += counts[key];
      total.pages += 1;
      console.log(`seed ${s}: ${counts.events} events, ${counts.compared} states compared with a fresh render, ` +
        `${counts.probes} keys answered`);
    }
  } catch (error) {
    console.error(error.message);
    status = 1;
  } finally {
    await session.close();
  }
  console.log(`in all: ${total.events} events, ${total.pages} pages, ${total.compared} states compared, ` +
    `${total.probes} keys answered${status ? ', and a failure' : ', no failure'}`);
  process.exit(status);
}
