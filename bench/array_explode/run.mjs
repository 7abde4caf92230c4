// The bulk-edit benchmark of bench/array_explode_bench.cpp in the
// WebAssembly engine under Node, run by hand (scripts/build-wasm.sh first):
//
//   node --no-experimental-fetch bench/array_explode/run.mjs
//
// A rectangular array of one line into 10,000 and 100,000 copies, EXPLODE of
// a reference to a block of 10,000 and 100,000 members (each call followed by
// the display delta the page asks for next), and DRAWORDER front and back of
// 1,000 entities in a 10,000- and a 1,000,000-entity drawing.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
const { CadEngine } = await loadEngine();

function check(answer) {
  if (!answer.includes('"ok"')) throw new Error(answer);
}

function arrayMs(columns) {
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 1, 0]');
  const [line] = JSON.parse(engine.entities_by_type('LINE'));
  const version = engine.data_version();
  const start = performance.now();
  check(engine.modify_array_rect(JSON.stringify([line]), 100, columns, 2, 2));
  engine.display_list_delta(version);
  const ms = performance.now() - start;
  engine.delete();
  return ms;
}

// A drawing read from DXF text: one block of `members` lines and a reference to it.
function blockDxf(members) {
  const parts = ['0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nBIG\n70\n0\n10\n0\n20\n0\n30\n0\n3\nBIG\n'];
  for (let i = 0; i < members; ++i) parts.push(`0\nLINE\n8\n0\n10\n${i}\n20\n0\n30\n0\n11\n${i}\n21\n1\n31\n0\n`);
  parts.push('0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nBIG\n10\n5\n20\n5\n30\n0\n0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

function explodeMs(members) {
  const engine = new CadEngine();
  engine.load_dxf(blockDxf(members));
  const refs = JSON.parse(engine.entities_by_type('BLOCK'));
  if (refs.length !== 1) throw new Error(`expected one reference, found ${refs.length}`);
  const version = engine.data_version();
  const start = performance.now();
  const answer = engine.modify_explode(JSON.stringify(refs));
  engine.display_list_delta(version);
  const ms = performance.now() - start;
  check(answer);
  engine.delete();
  return ms;
}

function drawOrderMs(rows, columns, calls) {
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 1, 0]');
  const [line] = JSON.parse(engine.entities_by_type('LINE'));
  for (let i = 0; i < calls; ++i) check(engine.modify_array_rect(JSON.stringify([line]), rows, columns, 2, 2 + i));
  const all = JSON.parse(engine.entities_by_type('LINE'));
  const step = Math.floor(all.length / 1000);
  const moved = JSON.stringify(all.filter((_, i) => i % step === 0).slice(0, 1000));
  const rounds = 5;
  const start = performance.now();
  for (let i = 0; i < rounds; ++i) {
    check(engine.modify_draworder(moved, 'front', '[]'));
    check(engine.modify_draworder(moved, 'back', '[]'));
  }
  const ms = (performance.now() - start) / (2 * rounds);
  engine.delete();
  return ms;
}

// The fastest of three runs, each in a fresh engine, as the native benchmark
// takes them: the module's memory only grows, so the first large run alone
// pays for touching the pages it grows by, which the page pays once a
// session; and the machine may be shared.
function bestOf3(run) {
  return Math.min(run(), run(), run());
}

const pad = (text, width) => String(text).padStart(width);
const row = (name, small, large, digits = 1) =>
  console.log(`${name.padEnd(44)} ${pad(small.toFixed(digits), 12)} ${pad(large.toFixed(digits), 12)} ${pad((large / small).toFixed(2), 8)}`);
console.log(`${'operation (ms)'.padEnd(44)} ${pad('small', 12)} ${pad('large', 12)} ${pad('ratio', 8)}`);
arrayMs(100); // warm up
row('ARRAY 10,000 / 100,000 copies of a line', bestOf3(() => arrayMs(100)), bestOf3(() => arrayMs(1000)));
row('EXPLODE of 10,000 / 100,000 members', bestOf3(() => explodeMs(10_000)), bestOf3(() => explodeMs(100_000)));
row('DRAWORDER of 1,000 in 10,000 / 1,000,000', drawOrderMs(100, 100, 1), drawOrderMs(100, 1000, 10), 2);
