// ATTSYNC without a block name over 10,000 and over 100,000 client inserts of
// 100 blocks: the larger run must stay within 12× of the smaller (each
// insert's block is found by name, the store is not scanned per insert).
// Sizes alternate round by round so load on the machine falls on both alike.
// Before each timed sync the garbage of the bench's own reset is collected,
// so the clock counts the sync and the collections its own allocations cause,
// not the clearing up after the set-up.
// Run by hand: cd web && npx vite-node ../bench/web-attributes/run.ts
import { performance } from 'node:perf_hooks';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { syncAttributes } from '../../web/src/app/attributes/attributeActions';
import { newClientAttributes } from '../../web/src/app/attributes/clientAttributes';

const BLOCKS = 100;
const ROUNDS = 31;
// The collector's entry point, which a context made after this flag offers.
setFlagsFromString('--expose-gc');
const collectGarbage = runInNewContext('gc') as (options?: { type: 'minor' | 'major' }) => void;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

function setUp(inserts: number) {
  const state = newClientAttributes();
  for (let b = 0; b < BLOCKS; b++) {
    const defs = state.blocks.getOrCreate(`B${b}`).attributeDefs;
    for (const tag of ['TITLE', 'NO', 'DATE', 'BY']) defs.push({ tag, prompt: tag, defaultValue: `${tag}-${b}` });
  }
  for (let i = 0; i < inserts; i++) state.inserts.add(`B${i % BLOCKS}`, i, i, { TITLE: `T${i}`, OLD: 'x' });
  return state;
}

/** One synchronisation over inserts whose attributes are first put back to the starting pair. */
function timeSync(state: ReturnType<typeof setUp>): number {
  for (const insert of state.inserts.getAll()) state.inserts.update(insert.id, { TITLE: 'T', OLD: 'x' });
  collectGarbage({ type: 'minor' });
  const start = performance.now();
  const counts = syncAttributes(state.blocks, state.inserts);
  const elapsed = performance.now() - start;
  if (counts.synced !== state.inserts.count()) throw new Error('not every insert was synchronised');
  return elapsed;
}

const small = setUp(10_000);
const large = setUp(100_000);
// Warm-up: the optimising compiler settles before the clock counts.
for (let round = 0; round < 5; round++) {
  timeSync(small);
  timeSync(large);
}
const times = { small: [] as number[], large: [] as number[] };
for (let round = 0; round < ROUNDS; round++) {
  times.small.push(timeSync(small));
  times.large.push(timeSync(large));
}
const a = median(times.small);
const b = median(times.large);
console.log(`ATTSYNC 10,000 inserts: ${a.toFixed(2)} ms (median of ${ROUNDS})`);
console.log(`ATTSYNC 100,000 inserts: ${b.toFixed(2)} ms (median of ${ROUNDS})`);
console.log(`ratio: ${(b / a).toFixed(2)} (limit 12)`);
