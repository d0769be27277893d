// The site as it is shipped: small enough to load quickly anywhere, nothing
// fetched from another host, and the zip a teacher unpacks on a web host.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { serveSite } from '../../tools/serve/serve.mjs';
import { siteDir } from './harness.mjs';

test('the program and its script weigh at most 100 KB gzipped', () => {
  const sizes = ['quorvane.wasm', 'quorvane.js'].map((name) =>
    gzipSync(readFileSync(path.join(siteDir, name)), { level: 9 }).length);
  assert.ok(sizes[0] + sizes[1] <= 100 * 1024, `${sizes[0]} + ${sizes[1]} bytes`);
});

test('the one-file page weighs at most 100 KB gzipped, and has no script of its own to fetch', () => {
  const page = readFileSync(path.join(siteDir, 'quorvane.html'));
  const size = gzipSync(page, { level: 9 }).length;
  assert.ok(size <= 100 * 1024, `${size} bytes`);
  assert.doesNotMatch(page.toString('utf8'), /<script[^>]*\bsrc\s*=/i);
  assert.match(page.toString('utf8'), /data:application\/octet-stream;base64,AGFzbQ/, 'the program inside it');
});

// Browsers before Chrome 91, Firefox 89 and Safari 16.4 refuse a module
// with SIMD or any other later addition; binaryen's wasm-opt (Emscripten's
// own) validates the module against the first release's features alone.
test('the program needs nothing beyond WebAssembly\'s first release', () => {
  for (const folder of [siteDir, process.env.QUORVANE_TEST_SITE]) {
    const checked = spawnSync('wasm-opt', ['--mvp-features', path.join(folder, 'quorvane.wasm'), '-o', '/dev/null'],
      { encoding: 'utf8' });
    assert.equal(checked.status, 0, checked.stderr.split('\n').slice(0, 4).join('\n'));
  }
});

test('the page names no other host', () => {
  for (const name of ['index.html', 'quorvane.js', 'quorvane.html', 'teachers.html']) {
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
  assert.deepEqual(names, ['LICENSE', 'README.txt', 'index.html', 'quorvane.html', 'quorvane.js', 'quorvane.wasm',
    'teachers.html'].map((n) => `${folder}/${n}`));
});

// The test hooks (Module._qv_test_...) are linked into the test build only.
test('the shipped program exports what the page calls and no test hook', () => {
  const exported = (folder) => WebAssembly.Module.exports(new WebAssembly.Module(
    readFileSync(path.join(folder, 'quorvane.wasm')))).map((e) => e.name).filter((name) => name.startsWith('qv_'));
  const script = readFileSync(path.join(siteDir, 'quorvane.js'), 'utf8');
  const called = [...new Set([...script.matchAll(/Module\._(qv_\w+)/g)].map((m) => m[1]))];
  const page = ['qv_plan_picture', 'qv_plan_steps', 'qv_route_key'];
  assert.deepEqual(exported(siteDir).sort(), page);
  assert.deepEqual(called.sort(), page);
  const testSite = process.env.QUORVANE_TEST_SITE;
  assert.deepEqual(exported(testSite).sort(), [...page, 'qv_test_fail_next_timer_creations',
    'qv_test_fresh_render', 'qv_test_live_drawing_objects']);
});

test('the page has a description and the program\'s icon as its favicon, inline', () => {
  const page = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  assert.match(page, /<meta name="description" content="[^"]{50,160}">/);
  const href = /<link rel="icon" type="image\/svg\+xml" href="data:image\/svg\+xml,([^"]+)">/.exec(page);
  assert.ok(href, 'an inline SVG icon');
  const inline = decodeURIComponent(href[1]);
  const icon = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../packaging/icons/quorvane.svg'),
    'utf8');
  const shapes = (svg) => [...svg.matchAll(/ (points|d|viewBox)=["']([^"']+)["']/g)].map((m) => m[2]);
  assert.equal(shapes(icon).length, 3);
  assert.deepEqual(shapes(inline), shapes(icon));
});

// The server that ./run web and the tests use answers with the site's files
// and nothing else, whatever the path asks for.
test('the site\'s server serves its folder and nothing outside it', async () => {
  const server = await serveSite(siteDir);
  const ask = (method, target) => new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.address().port, method, path: target }, (response) => {
      response.resume();
      response.on('end', () => resolve([response.statusCode, response.headers['content-type']]));
    });
    req.on('error', reject);
    req.end();
  });
  try {
    const cases = [
      ['the page', 'GET', '/', 200, 'text/html; charset=utf-8'],
      ['the program', 'GET', '/quorvane.wasm', 200, 'application/wasm'],
      ['a file that is not there', 'GET', '/nothing.js', 404],
      ['a climb out of the folder', 'GET', '/../../CMakeLists.txt', 404],
      ['an encoded climb', 'GET', '/%2e%2e/%2e%2e/CMakeLists.txt', 404],
      ['an encoded separator', 'GET', '/..%2f..%2fCMakeLists.txt', 404],
      ['a malformed escape', 'GET', '/%E0%A4%A', 404],
      ['a write', 'PUT', '/index.html', 405],
    ];
    for (const [name, method, target, status, type] of cases) {
      const [got, gotType] = await ask(method, target);
      assert.equal(got, status, name);
      if (type) assert.equal(gotType, type, name);
    }
  } finally {
    server.close();
  }
});
