// The page fuzzer (fuzz.mjs) for a few seconds' worth of events: a fixed
// number from each of a few seeds, every check after every event.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { fuzz } from './fuzz.mjs';
import { startBrowser } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

for (const seed of [1, 2, 3]) {
  test(`seed ${seed}: 25 events, and after each the page is sound`, async (t) => {
    const counts = await fuzz(session, { seed, events: 25 });
    t.diagnostic(`${counts.events} events, ${counts.compared} states compared, ${counts.probes} keys answered`);
    assert.equal(counts.events, 25);
    assert.ok(counts.compared > 0, 'some states were compared with a fresh render');
  });
}
