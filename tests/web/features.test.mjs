// The page in browsers older than its tests' engines: each engine with one
// feature an older browser lacks taken away by a script that runs before
// the page's own. Without a feature the page can do without, the display
// runs with every text and the same pixels as in the full browser; without
// one it cannot, the page says in plain words which feature is missing.
// Either way the page never stays on its loading message: each row waits
// for the first picture or the message; a message must come within 10 s
// (only a safety net), a display that runs within the harness's patience,
// as a sanitized build on a busy machine may take longer to start.
// An exception while the scripts load ends in a message too.
//
// wasm SIMD cannot be taken from these engines at run time; the site's test
// checks instead that the program needs nothing beyond WebAssembly's first
// release.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { ENGINES, PATIENCE, SMALLEST_CLIENT, fitCanvas, launchEngine, serveForStories } from './engines.mjs';

const NO_STAY = 10000;
const CANNOT_RUN = 'This browser cannot run Quorvane';

const REMOVALS = [
  {
    name: 'no OffscreenCanvas (Safari before 16.4, Firefox before 105)',
    before: () => {
      delete window.OffscreenCanvas;
      delete window.OffscreenCanvasRenderingContext2D;
    },
    runs: true,
  },
  {
    name: 'no font box in text metrics (Firefox before 116)',
    before: () => {
      delete TextMetrics.prototype.fontBoundingBoxAscent;
      delete TextMetrics.prototype.fontBoundingBoxDescent;
    },
    runs: true,
  },
  {
    name: 'no <dialog> (Firefox before 98, Safari before 15.4)',
    before: () => { delete window.HTMLDialogElement; },
    title: CANNOT_RUN, words: /dialog element.*newer browser.*iOS 15\.4/,
  },
  {
    name: 'no WebAssembly',
    before: () => { delete window.WebAssembly; },
    title: CANNOT_RUN, words: /has no WebAssembly.*newer browser.*allow WebAssembly/,
  },
  {
    name: 'no 2D canvas',
    before: () => { HTMLCanvasElement.prototype.getContext = () => null; },
    title: CANNOT_RUN, words: /cannot draw on one.*newer browser/,
  },
  {
    name: 'an exception while the page\'s scripts load',
    before: () => { window.ResizeObserver = function () { throw new Error('no room to observe'); }; },
    title: 'Quorvane could not start', words: /no room to observe/,
  },
  {
    name: 'an exception before the page\'s start script runs',
    before: () => { Object.defineProperty(document, 'currentScript', { get() { throw new Error('no script'); } }); },
    title: CANNOT_RUN, words: /\(quorvane\.js\) did not run.*newer browser/,
  },
];

let server;
before(async () => {
  server = await serveForStories(Object.fromEntries(REMOVALS.map((r, i) => [`r${i}`, r.before.toString()])));
});
after(async () => { await server.close(); });

// The canvas's pixels, all three traces on, in a few numbers.
async function digest(page) {
  await page.press('F1');
  await page.press('F2');
  await page.press('F3');
  return page.evaluate(() => {
    const canvas = document.getElementById('display');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 2166136261;
    let ink = 0;
    for (let i = 0; i < pixels.length; ++i) {
      hash = Math.imul(hash ^ pixels[i], 16777619) >>> 0;
      if (i % 4 === 0 && pixels[i] + pixels[i + 1] + pixels[i + 2] < 765) ++ink;
    }
    return { width: canvas.width, height: canvas.height, hash, ink };
  });
}

const firstPictureOrMessage = () => window.qvTest.puts.length > 0 || window.qvStatusShown.length > 0;

for (const name of ENGINES) {
  describe(`in ${name}`, () => {
    let engine;
    let full;
    before(async () => {
      engine = await launchEngine(name);
      const page = await engine.open({ width: 1280, height: 800 });
      try {
        await page.goto(server.origin + '/');
        await page.waitFor(firstPictureOrMessage);
        await fitCanvas(page, 1000, 600);
        full = await digest(page);
      } finally {
        await page.close();
      }
    });
    after(async () => { await engine.close(); });

    for (const [index, removal] of REMOVALS.entries()) {
      test(removal.name, async () => {
        const page = await engine.open({ width: 1280, height: 800 });
        try {
          await page.goto(`${server.origin}/?before=r${index}`);
          await page.waitFor(firstPictureOrMessage, undefined, removal.runs ? PATIENCE : NO_STAY);
          if (removal.runs) {
            await fitCanvas(page, 1000, 600);
            const smallest = await page.evaluate(() => [window.QvPage.minimumClientSize().width, window.QvPage.minimumClientSize().height]);
            assert.deepEqual(smallest, SMALLEST_CLIENT[name], 'the smallest legible client, measured in the same fonts');
            assert.deepEqual(await digest(page), full, 'the same pixels as in the full browser');
            assert.deepEqual(await page.evaluate(() => window.qvStatusShown), []);
            assert.deepEqual(await page.evaluate(() => window.qvErrors), []);
          } else {
            const shown = await page.evaluate(() => {
              const status = document.getElementById('status');
              return { title: status.querySelector('h1').textContent, words: status.textContent.replace(/\s+/g, ' '),
                visible: !status.hidden && status.getBoundingClientRect().height > 0,
                role: status.getAttribute('role'), puts: window.qvTest.puts.length };
            });
            assert.equal(shown.title, removal.title);
            assert.match(shown.words, removal.words);
            if (removal.title === CANNOT_RUN) assert.doesNotMatch(shown.words, /reload/i, 'a reload would not help');
            assert.deepEqual([shown.visible, shown.role, shown.puts], [true, 'alert', 0]);
          }
        } finally {
          await page.close();
        }
      });
    }
  });
}
