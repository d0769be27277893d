// Every command block of the README and of docs/, run as a reader would run
// it: in a fresh clone of this repository's commit, in the order of the table
// below, as written or with the substitutions its row lists (a long run made
// short, a program that waits for its user stopped once it shows). A block
// the tests do not run says so in its own text, and its row says why. A
// block that no row names, or a row whose block is gone, fails the test, so a
// renamed preset or a moved path fails here instead of for a reader.
//
//   node --test tests/docs/commands.test.mjs
//
// The clone is build/docs/clone and each block's output goes to
// build/docs/logs/. It also checks the pictures of docs/ against what the
// tools and the suite's own tests make now (docs/pictures.md).
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { accountFor, readAllBlocks, substitute } from './blocks.mjs';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const work = path.join(sourceDir, 'build/docs');
const clone = path.join(work, 'clone');
const version = readFileSync(path.join(sourceDir, 'CMakeLists.txt'), 'utf8').match(/project\(\w+ VERSION ([\d.]+)/)[1];

const UNTIL_WINDOW = 'tests/docs/until-window.sh "^Quorvane$"';
// The page is served in a network of its own, which reaches no registry: the
// clone's node modules are installed first, as ./run web would install them.
const UNTIL_SERVED = 'npm ci --no-audit --no-fund --loglevel=error && tests/docs/until-served.sh http://localhost:8000';

const pngSize = (file) => {
  const bytes = readFileSync(file);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
};
const changedFiles = (...paths) =>
  git(clone, 'status', '--porcelain', '--', ...paths).split('\n').filter(Boolean);
const expectFiles = (...files) => () => {
  for (const file of files) assert.ok(existsSync(path.join(clone, file)), `${file} is made`);
};

// The blocks in the order they run: later ones use what earlier ones built.
// `substitutions` turn a block into what the test runs; `minutes` bounds it;
// `then` checks what it made. A row with `notRun` names a block that is not
// run, and why; the block's own text says so too.
const TABLE = [
  { file: 'README.md', block: './run', substitutions: [['./run', `${UNTIL_WINDOW} ./run`]], minutes: 20 },
  { file: 'README.md', block: './run web', substitutions: [['./run web', `${UNTIL_SERVED} ./run web`]], minutes: 20 },
  { file: 'README.md', block: './test', notRun: 'the suite itself, which runs this test' },
  {
    file: 'docs/browser.md',
    block: './run web        # builds build/site/site and serves it on http://localhost:8000',
    substitutions: [['./run web', `${UNTIL_SERVED} ./run web`]],
    minutes: 10,
  },
  {
    file: 'docs/building.md',
    block: [
      'cmake --preset app && cmake --build --preset app',
      '(cd build/app && cpack)        # build/app/quorvane_<version>_amd64.deb',
      'cmake --preset mingw && cmake --build --preset mingw',
      '(cd build/mingw && cpack)      # build/mingw/quorvane-<version>-windows-x64.zip',
    ].join('\n'),
    minutes: 30,
    then: expectFiles(`build/app/quorvane_${version}_amd64.deb`, `build/mingw/quorvane-${version}-windows-x64.zip`),
  },
  {
    file: 'docs/building.md',
    block: 'npm ci && cmake --preset site && cmake --build --preset site --target package   # build/site/quorvane-<version>-web.zip',
    minutes: 10,
    then: expectFiles(`build/site/quorvane-${version}-web.zip`),
  },
  {
    file: 'docs/building.md',
    block: 'cmake --preset linux && cmake --build --preset linux && ctest --preset linux\nbuild/linux/quorvane',
    substitutions: [
      ['ctest --preset linux', "ctest --preset linux -R '^DetectorStateTest[.]'"],
      ['\nbuild/linux/quorvane', `\n${UNTIL_WINDOW} build/linux/quorvane`],
    ],
    minutes: 30,
  },
  {
    file: 'docs/building.md',
    block: "ctest --preset linux -LE 'xserver|browser|packaging'",
    substitutions: [["-LE 'xserver|browser|packaging'", "-LE 'xserver|browser|packaging' -R '^GeometryTest[.]'"]],
    minutes: 5,
  },
  {
    file: 'docs/building.md',
    block: [
      'tools/stress/run-loaded.sh linux 20 -L xserver',
      'tools/stress/run-loaded.sh mingw 20 -L xserver',
      'tools/stress/run-loaded.sh web 20 -L browser',
    ].join('\n'),
    // One loaded run of a few tests of the linux build the rows above made.
    substitutions: [
      ['tools/stress/run-loaded.sh linux 20 -L xserver', "tools/stress/run-loaded.sh linux 1 -R '^DetectorStateTest[.]'"],
      ['\ntools/stress/run-loaded.sh mingw 20 -L xserver', ''],
      ['\ntools/stress/run-loaded.sh web 20 -L browser', ''],
    ],
    minutes: 5,
  },
  {
    file: 'docs/pictures.md',
    block: 'build/linux/quorvane-snapshot --size 1000x600 --keys F1,F2,F3,Up,Up,Up,Up,Up -o detectors.png',
    minutes: 2,
    then: () => assert.deepEqual(pngSize(path.join(clone, 'detectors.png')), [1000, 600]),
  },
  {
    file: 'docs/pictures.md',
    block: 'cmake --build --preset linux --target docs-pictures',
    minutes: 5,
    then: () => assert.deepEqual(changedFiles('docs'), [],
      'the committed pictures are what docs-pictures makes now; run it and commit docs/'),
  },
  {
    file: 'docs/pictures.md',
    block: 'npm ci && tools/docs/layers.py',
    minutes: 5,
    then: () => assert.deepEqual(changedFiles('docs'), [],
      'docs/architecture.svg is what tools/docs/layers.py draws now; run it and commit docs/architecture.svg'),
  },
  {
    file: 'docs/pictures.md',
    block: 'cp build/web/screenshots/web-*.png build/mingw/screenshots/win32-wine.png docs/',
    notRun: 'it copies what the suite\'s browser and Wine tests took; the pictures test below compares them instead',
  },
  {
    file: 'docs/windows.md',
    block: [
      'sudo apt-get install g++-mingw-w64-x86-64 googletest wine wine64 fonts-wine fonts-liberation \\',
      '    xvfb xdotool imagemagick',
      'cmake --preset mingw',
      'cmake --build --preset mingw',
      'ctest --preset mingw',
      'wine build/mingw/quorvane.exe',
    ].join('\n'),
    substitutions: [
      // ./test has installed them; this checks that each package is there by that name.
      ['sudo apt-get install', 'dpkg-query --show'],
      ['ctest --preset mingw', "ctest --preset mingw -R '^DetectorStateTest[.]'"],
      ['wine build/mingw/quorvane.exe', `WINEPREFIX=$PWD/build/docs-wine ${UNTIL_WINDOW} wine build/mingw/quorvane.exe`],
    ],
    minutes: 15,
  },
  {
    file: 'docs/fuzzing.md',
    block: [
      'cmake --preset fuzz && cmake --build --preset fuzz',
      'mkdir -p build/fuzz/long/corpus',
      'QUORVANE_FUZZ_EVENTS=10000000 taskset -c 1 nice build/fuzz/quorvane-fuzz -max_total_time=5400 \\',
      '    -seed=20261212 -use_counters=0 -len_control=0 -max_len=8192 -reduce_inputs=0 -prefer_small=0 \\',
      '    -rss_limit_mb=3072 -artifact_prefix=build/fuzz/long/ build/fuzz/long/corpus tests/fuzz/corpus',
    ].join('\n'),
    substitutions: [['QUORVANE_FUZZ_EVENTS=10000000', 'QUORVANE_FUZZ_EVENTS=5000'], ['-max_total_time=5400', '-max_total_time=10']],
    minutes: 20,
  },
  {
    file: 'docs/planted-faults.md',
    block: [
      'tools/faults/plant.py                        # all faults; --only 3,17 for some',
      'tools/faults/plant.py --suites native,page   # only the quick suites',
      'tools/faults/plant.py --check                # only that every text is found once; the faults per layer',
    ].join('\n'),
    substitutions: [['tools/faults/plant.py                        #', 'tools/faults/plant.py --check #'],
      ['tools/faults/plant.py --suites native,page   #', 'tools/faults/plant.py --check --suites native,page #']],
    minutes: 5,
  },
  {
    file: 'docs/speed.md',
    block: [
      'cmake --preset app && cmake --build --preset app',
      'bench/key-cost.sh              # or --instructions; --rounds N for fewer than 15 rounds',
    ].join('\n'),
    substitutions: [['bench/key-cost.sh   ', 'bench/key-cost.sh --rounds 1']],
    minutes: 10,
  },
  {
    file: 'docs/speed.md',
    block: 'cmake --preset bench && cmake --build --preset bench && build/bench/quorvane-bench',
    substitutions: [['build/bench/quorvane-bench', "build/bench/quorvane-bench --benchmark_filter='/1000x700$'"]],
    minutes: 20,
  },
  {
    file: 'docs/browser.md',
    block: 'npm ci && cmake --preset site && cmake --build --preset site\n(cd tools/lighthouse && npm ci) && node tools/lighthouse/measure.mjs build/site/site',
    minutes: 10,
    then: (output) => {
      assert.match(output, /^phone: performance \d+, accessibility \d+, best-practices \d+, seo \d+$/m);
      assert.match(output, /^desktop: performance \d+, accessibility \d+, best-practices \d+, seo \d+$/m);
    },
  },
  {
    file: 'docs/browser.md',
    block: 'npm ci && cmake --preset web && cmake --build --preset web\nnode bench/web-key-cost.mjs',
    minutes: 10,
  },
  {
    file: 'docs/browser.md',
    block: 'https://example.org/quorvane/#traces=peak,quasi-peak,average&duty=26.00&spacing=4.33&size=1.5',
    notRun: 'an example address; the links tests open addresses of this form',
  },
  {
    file: 'docs/browser.md',
    block: [
      '<iframe src="https://example.org/quorvane/" title="Quorvane: the detectors of an EMC receiver"',
      '        width="800" height="500" allowfullscreen style="border: 1px solid #888"></iframe>',
    ].join('\n'),
    notRun: 'an example to paste into a page; the embedding tests put the page in such a frame',
  },
];

function git(dir, ...args) {
  const result = spawnSync('git', ['-C', dir, ...args], { encoding: 'utf8' });
  assert.equal(result.status, 0, `git ${args.join(' ')}: ${result.stderr}`);
  return result.stdout.trim();
}

// Runs a script with bash in the clone, its output to a log; resolves with
// the output, or rejects with its end once the script fails or overruns.
function runScript(script, log, minutes) {
  return new Promise((resolve, reject) => {
    // ccache shares objects with the suite's own builds when both trees' paths
    // are taken relative to a folder that holds them both.
    const env = { ...process.env, CCACHE_BASEDIR: sourceDir };
    const child = spawn('bash', ['-e', '-o', 'pipefail', '-c', script], { cwd: clone, env, detached: true,
      stdio: ['ignore', 'pipe', 'pipe'] });
    const file = createWriteStream(log);
    let output = '';
    const take = (chunk) => {
      file.write(chunk);
      output += chunk;
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
    const limit = setTimeout(() => {
      take(`\n(ended: still running after ${minutes} minutes)\n`);
      process.kill(-child.pid, 'SIGKILL');
    }, minutes * 60_000);
    child.on('close', (code, signal) => {
      clearTimeout(limit);
      file.end();
      if (code === 0) {
        resolve(output);
      } else {
        reject(new Error(`exit ${code ?? signal}; the end of ${path.relative(sourceDir, log)}:\n${output.slice(-4000)}`));
      }
    });
  });
}

test('each command block of the README and docs/ is run below or marked as not run, and each row names a block',
  () => {
    const { blocks, problems } = readAllBlocks(sourceDir);
    assert.deepEqual([...problems, ...accountFor(blocks, TABLE)], []);
  });

// A clone of this tree's commit, made anew before the first block runs.
let cloned = false;
function freshClone() {
  if (cloned) return;
  rmSync(work, { recursive: true, force: true });
  mkdirSync(path.join(work, 'logs'), { recursive: true });
  const commit = git(sourceDir, 'rev-parse', 'HEAD');
  if (git(sourceDir, 'status', '--porcelain', '--untracked-files=no')) {
    console.log(`# the clone is of commit ${commit}; changes not committed are not in it`);
  }
  git(sourceDir, 'clone', '--quiet', '--no-checkout', sourceDir, clone);
  git(clone, 'checkout', '--quiet', '--detach', commit);
  cloned = true;
}

describe('the command blocks, run in a fresh clone', () => {

  TABLE.forEach((row, index) => {
    const title = `${row.file}: ${row.block.split('\n')[0]}${row.block.includes('\n') ? ' ...' : ''}`;
    if (row.notRun) {
      test(title, { skip: `not run: ${row.notRun}` }, () => {});
      return;
    }
    test(title, async () => {
      freshClone();
      const log = path.join(work, 'logs', `${String(index + 1).padStart(2, '0')}.log`);
      const output = await runScript(substitute(row), log, row.minutes);
      if (row.then) await row.then(output);
    });
  });
});

describe('the pictures of docs/ that the suite\'s own tests take', () => {
  // Pictures the web and mingw presets' tests write during ./test. The
  // phone pictures are not compared: the browser shows the canvas smaller
  // there, and its smoothing differs from run to run in a few pixels.
  const PICTURES = [
    { name: 'web-chromium.png', taken: 'build/web/screenshots', by: 'ctest --preset web -R BrowserTest' },
    { name: 'win32-wine.png', taken: 'build/mingw/screenshots', by: 'ctest --preset mingw -R WineProgramTest' },
  ];
  for (const picture of PICTURES) {
    const taken = path.join(sourceDir, picture.taken, picture.name);
    const missing = !existsSync(taken) && !process.env.CI && `${picture.taken}/${picture.name} is not there: ${picture.by}`;
    test(`docs/${picture.name} is what the tests see now`, { skip: missing }, () => {
      const result = spawnSync('compare', ['-metric', 'AE', taken, path.join(sourceDir, 'docs', picture.name), 'null:'],
        { encoding: 'utf8' });
      assert.equal(result.status, 0,
        `${result.stderr.trim()} pixels differ from ${picture.taken}/${picture.name}; copy it to docs/ (docs/pictures.md)`);
    });
  }
});
