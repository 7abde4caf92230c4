// The LISP benchmark of bench/lisp_bench.cpp in the WebAssembly engine under
// Node, run by hand (scripts/build-wasm.sh first):
//
//   node --no-experimental-fetch bench/lisp/run.mjs
//
// A loop of 100,000 and of 1,000,000 rounds of (setq i (+ i 1)) (ratio near
// 10; the module's memory must not grow when such runs repeat, since a run
// gives back what it took), and run_lisp of "(+ 1 2)" in an empty drawing and
// in a 1,000,000-entity drawing (ratio near 1: a run never walks the drawing),
// and 10,000 lines by one run of (repeat 10000 (command "LINE" ...)) against
// 10,000 execute_command("LINE", ...) calls (target: under 2), the display
// after the run having to show all 10,000.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
const module = await loadEngine();
const { CadEngine } = module;

const loopOf = (rounds) => `(setq i 0) (while (< i ${rounds}) (setq i (+ i 1))) i`;
const memoryBytes = () => module.HEAP8.buffer.byteLength;

function timeRun(engine, source) {
  const start = performance.now();
  const answer = engine.run_lisp(source);
  const ms = performance.now() - start;
  if (!answer.includes('"ok"')) throw new Error(`run failed: ${answer}`);
  return ms;
}

const engine = new CadEngine();
timeRun(engine, loopOf(10_000)); // warm up: code optimised, memory grown once
timeRun(engine, loopOf(1_000_000));
const memoryBefore = memoryBytes();
const small = timeRun(engine, loopOf(100_000));
const large = timeRun(engine, loopOf(1_000_000));
for (let i = 0; i < 3; ++i) timeRun(engine, loopOf(1_000_000));
const memoryGrowth = memoryBytes() - memoryBefore;

const pad = (text, width) => String(text).padStart(width);
console.log(`${'loop of (setq i (+ i 1))'.padEnd(44)} ${pad('100,000', 12)} ${pad('1,000,000', 12)} ${pad('ratio', 8)}`);
console.log(`${'  time (ms)'.padEnd(44)} ${pad(small.toFixed(1), 12)} ${pad(large.toFixed(1), 12)} ${pad((large / small).toFixed(2), 8)}`);
console.log(`${'  module memory growth over 5 more runs (bytes)'.padEnd(44)} ${pad(memoryGrowth, 12)}`);

function microsecondsPerSmallRun(target, runs) {
  const start = performance.now();
  for (let i = 0; i < runs; ++i) target.run_lisp('(+ 1 2)');
  return ((performance.now() - start) * 1000) / runs;
}

const RUNS = 20_000;
const empty = new CadEngine();
const full = new CadEngine();
// A million points through the engine's own direct drawing forms, in runs of
// 100,000 so no text gets too large.
for (let block = 0; block < 10; ++block) {
  const parts = [];
  for (let i = 0; i < 100_000; ++i) parts.push(`(point ${(i * 7919) % 10_000} ${block * 1000 + (i % 1000)})`);
  full.run_lisp(parts.join(' '));
}
if (full.entity_count() !== 1_000_000) throw new Error(`drawing has ${full.entity_count()} entities`);
// Best of three, taken in turns, so warming up favours neither drawing.
let emptyUs = Infinity;
let fullUs = Infinity;
for (let round = 0; round < 3; ++round) {
  emptyUs = Math.min(emptyUs, microsecondsPerSmallRun(empty, RUNS));
  fullUs = Math.min(fullUs, microsecondsPerSmallRun(full, RUNS));
}
console.log(`${'run_lisp "(+ 1 2)" (us)'.padEnd(44)} ${pad('empty', 12)} ${pad('1,000,000', 12)} ${pad('ratio', 8)}`);
console.log(`${''.padEnd(44)} ${pad(emptyUs.toFixed(2), 12)} ${pad(fullUs.toFixed(2), 12)} ${pad((fullUs / emptyUs).toFixed(2), 8)}`);
engine.delete();
empty.delete();
full.delete();

const LINES = 10_000;
function lispLinesMs() {
  const target = new CadEngine();
  target.display_list_delta(target.data_version());
  const version = target.data_version();
  const start = performance.now();
  const answer = JSON.parse(target.run_lisp(
    `(setq i 0) (repeat ${LINES} (command "LINE" (list i 0) (list i 10) "") (setq i (1+ i)))`));
  const ms = performance.now() - start;
  // More lines than a delta lists: the delta asks for the whole list.
  const delta = JSON.parse(target.display_list_delta(version));
  const shown = delta.fullResync ? JSON.parse(target.display_list()).length : delta.upserted.length;
  if (answer.created !== LINES || shown !== LINES) throw new Error(`created ${answer.created}, display shows ${shown}`);
  target.delete();
  return ms;
}
function commandLinesMs() {
  const target = new CadEngine();
  const start = performance.now();
  for (let i = 0; i < LINES; ++i) target.execute_command('LINE', `[${i},0,${i},10]`);
  const ms = performance.now() - start;
  if (target.entity_count() !== LINES) throw new Error('execute_command made too few lines');
  target.delete();
  return ms;
}
let lispMs = Infinity;
let commandMs = Infinity;
for (let round = 0; round < 3; ++round) {
  lispMs = Math.min(lispMs, lispLinesMs());
  commandMs = Math.min(commandMs, commandLinesMs());
}
console.log(`${'10,000 lines (ms)'.padEnd(44)} ${pad('execute_cmd', 12)} ${pad('LISP run', 12)} ${pad('ratio', 8)}`);
console.log(`${''.padEnd(44)} ${pad(commandMs.toFixed(1), 12)} ${pad(lispMs.toFixed(1), 12)} ${pad((lispMs / commandMs).toFixed(2), 8)}`);
