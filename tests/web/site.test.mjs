// The site as it is shipped: small enough to load quickly anywhere, nothing
// fetched from another host, and the zip a teacher unpacks on a web host.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { siteDir } from './harness.mjs';

test('the program and its script weigh at most 100 KB gzipped', () => {
  const sizes = ['quorvane.wasm', 'quorvane.js'].map((name) =>
    gzipSync(readFileSync(path.join(siteDir, name)), { level: 9 }).length);
  assert.ok(sizes[0] + sizes[1] <= 100 * 1024, `${sizes[0]} + ${sizes[1]} bytes`);
});

test('the page names no other host', () => {
  for (const name of ['index.html', 'quorvane.js']) {
    const text = readFileSync(path.join(siteDir, name), 'utf8');
    assert.doesNotMatch(text, /(src|href)\s*=\s*["']?(https?:)?\/\//i, `${name} loads nothing from elsewhere`);
  }
});

test('the zip holds the site in one folder', () => {
  const build = process.env.QUORVANE_BUILD;
  const version = process.env.QUORVANE_VERSION;
  const made = spawnSync('cpack', ['-G', 'ZIP'], { cwd: build, encoding: 'utf8' });
  assert.equal(made.status, 0, made.stdout + made.stderr);
  const zip = path.join(build, `quorvane-${version}-web.zip`);
  const listed = spawnSync('python3', ['-m', 'zipfile', '-l', zip], { encoding: 'utf8' });
  assert.equal(listed.status, 0, listed.stderr);
  const names = listed.stdout.split('\n').slice(1).map((line) => line.split(/\s+/)[0]).filter(Boolean).sort();
  const folder = `quorvane-${version}-web`;
  assert.deepEqual(names, ['LICENSE', 'index.html', 'quorvane.js', 'quorvane.wasm'].map((n) => `${folder}/${n}`));
});
