// The page's start: something to see while the program loads, a plain
// message with what to do when it cannot start, and the one-file page
// opened straight from disk, offline.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { openDisplay, press, settle, siteDir, startBrowser } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const fromDisk = (name) => pathToFileURL(path.join(siteDir, name)).href;

async function status(page) {
  return page.evaluate(() => {
    const element = document.getElementById('status');
    const box = element.getBoundingClientRect();
    return {
      shown: !element.hidden && box.width > 0 && box.height > 0,
      role: element.getAttribute('role'),
      title: element.querySelector('h1').textContent,
      text: element.textContent.replace(/\s+/g, ' '),
    };
  });
}

describe('when the program cannot start, the page says what happened and what to do', () => {
  const onlyProgramFile = (answer) => async (page) => page.route('**/quorvane.wasm', answer);
  const cases = [
    {
      name: 'a browser without WebAssembly',
      beforeLoad: (page) => page.addInitScript(() => { delete window.WebAssembly; }),
      title: 'This browser cannot run Quorvane', todo: /current Chrome, Edge, Firefox or Safari/,
    },
    {
      name: 'the program file missing on the server',
      beforeLoad: onlyProgramFile((route) => route.fulfill({ status: 404, body: 'not here' })),
      title: 'Quorvane\'s program file is missing', todo: /HTTP 404.*copy all three files.*quorvane\.html/,
    },
    {
      name: 'the program file refused by the server',
      beforeLoad: onlyProgramFile((route) => route.fulfill({ status: 403, body: 'no' })),
      title: 'The server refused Quorvane\'s program file', todo: /HTTP 403.*quorvane\.html/,
    },
    {
      name: 'the network gone',
      beforeLoad: onlyProgramFile((route) => route.abort('internetdisconnected')),
      title: 'Quorvane could not be loaded: the network is gone', todo: /Open quorvane\.html.*web server/,
    },
    {
      name: 'the three-file site opened from disk', address: fromDisk('index.html'),
      title: 'Quorvane cannot start from this folder on disk', todo: /Open quorvane\.html.*web server/,
    },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const display = await openDisplay(session, { waitForPaint: false, address: c.address, beforeLoad: c.beforeLoad });
      try {
        await display.page.waitForFunction(() => document.getElementById('status').classList.contains('failed'));
        const shown = await status(display.page);
        assert.ok(shown.shown, 'the message is on the screen');
        assert.equal(shown.role, 'alert');
        assert.equal(shown.title, c.title);
        assert.match(shown.text, c.todo);
      } finally {
        await display.close();
      }
    });
  }
});

test('while the program file is on its way the page says it is loading, then shows the display', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const display = await openDisplay(session, {
    waitForPaint: false,
    beforeLoad: (page) => page.route('**/quorvane.wasm', async (route) => { await held; await route.continue(); }),
  });
  try {
    const page = display.page;
    await page.waitForLoadState('load').catch(() => {});
    await page.waitForFunction(() => document.readyState !== 'loading');
    const loading = await status(page);
    assert.ok(loading.shown, 'visible before the program runs');
    assert.match(loading.title, /loading/);
    release();
    await page.waitForFunction(() => window.qvTest.puts.length > 0);
    assert.equal((await status(page)).shown, false, 'gone once the display shows');
    assert.deepEqual(display.errors, []);
  } finally {
    release();
    await display.close();
  }
});

test('quorvane.html opened from disk paints, takes keys and shows the supporting text, with no error',
  async () => {
    const display = await openDisplay(session, { address: fromDisk('quorvane.html') });
    try {
      const page = display.page;
      assert.equal(display.requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:')).length, 0,
        'nothing fetched from any host');
      await press(page, 'F1', 'F2', 'F3', 'ArrowUp');
      const difference = await page.evaluate(() => window.qvTest.differsFromFreshRender());
      assert.equal(difference.count, 0, 'the canvas is a fresh render with the traces on');
      assert.ok(await page.evaluate(() => window.qvTest.count(0xFF0000, 0, 0, ...window.qvTest.size())) > 100,
        'the peak trace in red');
      await press(page, 'F4');
      await page.waitForSelector('dialog[open] textarea');
      assert.match(await page.inputValue('dialog[open] textarea'), /quasi-peak/i, 'the supporting text');
      await settle(page);
      assert.deepEqual(display.errors, []);
    } finally {
      await display.close();
    }
  });

// The one-file page has the browser decode the program it holds; a browser
// that will not fetch a data address has it decoded by the page instead.
test('quorvane.html from disk starts where the browser will not fetch a data address', async () => {
  const display = await openDisplay(session, {
    address: fromDisk('quorvane.html'),
    beforeLoad: (page) => page.addInitScript(() => {
      const fetchAny = window.fetch;
      window.fetch = function (address) {
        return String(address).startsWith('data:') ? Promise.reject(new TypeError('no data addresses here'))
          : fetchAny.apply(this, arguments);
      };
    }),
  });
  try {
    await press(display.page, 'F1');
    const difference = await display.page.evaluate(() => window.qvTest.differsFromFreshRender());
    assert.equal(difference.count, 0, 'the canvas is a fresh render with the peak trace on');
    assert.deepEqual(display.errors, []);
  } finally {
    await display.close();
  }
});
