// Runs Lighthouse on the served site in Debian's Chromium, once with its
// phone profile and once with its desktop profile, and prints the four
// category scores of each. A measurement, not a test: a run takes tens of
// seconds, and Lighthouse is installed here, not by the tests' `npm ci`.
//
//   (cd tools/lighthouse && npm ci) && node tools/lighthouse/measure.mjs [SITE]
//
// SITE defaults to build/web/site (the shipped page of the web preset).
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveSite } from '../serve/serve.mjs';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = path.resolve(process.argv[2] || path.join(sourceDir, 'build/web/site'));

// As the browser tests run it: headless, as root, with no host but the loopback.
const CHROMIUM_FLAGS = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

async function measure(url, port, config) {
  const result = await lighthouse(url, { port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES },
    config);
  const scores = {};
  for (const id of CATEGORIES) scores[id] = Math.round(100 * result.lhr.categories[id].score);
  const failed = [];
  for (const id of CATEGORIES.slice(1)) {
    for (const ref of result.lhr.categories[id].auditRefs) {
      const audit = result.lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) failed.push(`${id}: ${ref.id}`);
    }
  }
  return { scores, failed };
}

const server = await serveSite(siteDir);
const url = `http://localhost:${server.address().port}/`;
const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROME_PATH || '/usr/bin/chromium',
  chromeFlags: CHROMIUM_FLAGS });
try {
  for (const [profile, config] of [['phone', undefined], ['desktop', desktopConfig]]) {
    const { scores, failed } = await measure(url, chrome.port, config);
    console.log(`${profile}: ${CATEGORIES.map((id) => `${id} ${scores[id]}`).join(', ')}`);
    for (const line of failed) console.log(`  not full marks: ${line}`);
  }
} finally {
  await chrome.kill();
  server.close();
}
