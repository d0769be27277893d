// The pages' Content-Security-Policy: whatever is put into a page after it
// was built (a script or a style without the hash of one the page ships, an
// inline event handler, a script or a request to another host, eval) is
// refused, and the refusal is reported. Each page runs with no refusal at
// all: every browser test fails on a console error, and the harness makes
// each refusal one.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { openDisplay, siteDir, startBrowser } from './harness.mjs';

let session;
let elsewhere; // another origin on the loopback, which a page must not reach
let asked = 0;
before(async () => {
  session = await startBrowser();
  elsewhere = createServer((request, response) => {
    asked += 1;
    response.writeHead(200, { 'Content-Type': 'text/javascript', 'Access-Control-Allow-Origin': '*' })
      .end('window.qvInjected = "from elsewhere";');
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
});
after(async () => {
  await session.close();
  await new Promise((resolve) => elsewhere.close(resolve));
});

const other = () => `http://127.0.0.1:${elsewhere.address().port}`;

// What is put into the page, run by the test itself (which the policy does
// not restrict); the directive that must refuse it; and what the page shows
// of it once refused (undefined: nothing ran).
const INJECTIONS = [
  { name: 'a script without a shipped hash', directive: 'script-src-elem',
    inject: () => {
      const script = document.createElement('script');
      script.textContent = 'window.qvInjected = "inline";';
      document.head.append(script);
    } },
  { name: 'a link\'s text made into a script', directive: 'script-src-elem',
    inject: () => {
      const words = decodeURIComponent('%3Cscript%3Ewindow.qvInjected%20%3D%20%22link%22%3B%3C%2Fscript%3E');
      document.body.append(document.createRange().createContextualFragment(words));
    } },
  { name: 'an inline event handler', directive: 'script-src-attr',
    inject: () => {
      const button = document.createElement('button');
      button.setAttribute('onclick', 'window.qvInjected = "handler"');
      document.body.append(button);
      button.click();
    } },
  { name: 'a javascript: link followed', directive: 'script-src-elem',
    inject: () => {
      const link = document.createElement('a');
      link.href = 'javascript:window.qvInjected = "javascript link"';
      document.body.append(link);
      link.click();
    } },
  { name: 'a script from another host', directive: 'script-src-elem',
    inject: (origin) => {
      const script = document.createElement('script');
      script.src = origin + '/injected.js';
      document.head.append(script);
    } },
  { name: 'a request to another host', directive: 'connect-src',
    inject: (origin) => { fetch(origin + '/data').then(() => { window.qvInjected = 'fetched'; }, () => {}); } },
  // In a task of the page's own: the test's evaluation itself may eval.
  { name: 'eval', directive: 'script-src',
    inject: () => {
      setTimeout(() => {
        try {
          window.eval('window.qvInjected = "eval"');
        } catch {
          // Refused: an EvalError.
        }
      }, 0);
    } },
  { name: 'a style without a shipped hash', directive: 'style-src-elem',
    inject: () => {
      const style = document.createElement('style');
      style.textContent = 'body { background: rgb(255, 0, 0) !important; }';
      document.head.append(style);
      if (getComputedStyle(document.body).backgroundColor === 'rgb(255, 0, 0)') window.qvInjected = 'style';
    } },
];

const PAGES = [
  { name: 'the site', address: '/' },
  { name: 'quorvane.html from disk', address: pathToFileURL(path.join(siteDir, 'quorvane.html')).href },
  { name: 'the teachers\' page', address: '/teachers.html', waitForPaint: false },
];

for (const page of PAGES) {
  test(`${page.name} refuses what is put into it`, async (t) => {
    for (const injection of INJECTIONS) {
      await t.test(injection.name, async () => {
        const display = await openDisplay(session, { address: page.address, waitForPaint: page.waitForPaint });
        try {
          await display.page.waitForFunction(() => document.readyState === 'complete');
          assert.deepEqual(display.errors, [], 'the page itself ran with nothing refused');
          const askedBefore = asked;
          await display.page.evaluate(injection.inject, other());
          await display.page.waitForFunction(() => window.qvTest.violations.length > 0 ||
            window.qvInjected !== undefined);
          const violations = await display.page.evaluate(() => window.qvTest.violations);
          assert.ok(violations.some((v) => v.directive === injection.directive),
            `refused by ${injection.directive}: ${JSON.stringify(violations)}`);
          // Whatever the refusal stopped has had its turn: the handler's
          // click and the fetch's rejection come before this timeout.
          await display.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
          assert.equal(await display.page.evaluate(() => window.qvInjected), undefined, 'nothing of it ran');
          assert.equal(asked, askedBefore, 'the other host was never asked');
        } finally {
          await display.close();
        }
      });
    }
  });
}
