// The shape-edit benchmark of bench/shape_edit_bench.cpp in the WebAssembly
// engine under Node, run by hand (scripts/build-wasm.sh first):
//
//   node --no-experimental-fetch bench/shape-edits/run.mjs
//
// modify_join of one open chain of lines handed over in random order, 10,000
// lines against 1,000 (target: within 15x), and the pick of an interactive
// BREAK in a 1,000,000-entity drawing against a 1,000-entity one (target:
// within 3x). Drawings are loaded as DXF text.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
const { CadEngine } = await loadEngine();

const lineRecord = (x1, y1, x2, y2) => `0\nLINE\n8\n0\n10\n${x1}\n20\n${y1}\n11\n${x2}\n21\n${y2}\n`;
const dxfOf = (records) => `0\nSECTION\n2\nENTITIES\n${records.join('')}0\nENDSEC\n0\nEOF\n`;

// A small deterministic generator, so every run draws the same drawing.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function millisecondsPerJoin(lines, rounds) {
  let best = Infinity;
  for (let round = 0; round < rounds; ++round) {
    const next = random(11 + round);
    const order = Array.from({ length: lines }, (_, i) => i);
    for (let i = lines - 1; i > 0; --i) {
      const j = Math.floor(next() * (i + 1));
      [order[i], order[j]] = [order[j], order[i]];
    }
    const engine = new CadEngine();
    engine.load_dxf(dxfOf(order.map((i) => (i % 2 ? lineRecord(i + 1, 0, i, 0) : lineRecord(i, 0, i + 1, 0)))));
    const ids = engine.entities_by_type('LINE');
    const start = performance.now();
    const answer = engine.modify_join(ids);
    best = Math.min(best, performance.now() - start);
    if (!answer.includes('"ok"') || engine.entity_count() !== 1) throw new Error(`join failed: ${answer}`);
    engine.delete();
  }
  return best;
}

function nanosecondsPerBreakPick(entities, picks) {
  const next = random(5);
  const records = [];
  for (let i = 0; i < entities; ++i) {
    const x = next() * 10_000, y = next() * 10_000;
    records.push(lineRecord(x, y, x + 1, y + 1));
  }
  for (let i = 0; i < picks; ++i) records.push(lineRecord(0, 20_000 + 10 * i, 10, 20_000 + 10 * i));
  const engine = new CadEngine();
  engine.load_dxf(dxfOf(records));
  let spent = 0;
  for (let i = 0; i < picks; ++i) {
    const y = 20_000 + 10 * i;
    engine.begin_command('BREAK');
    const start = performance.now();
    engine.click(5, y + 1, false);
    spent += performance.now() - start;
    engine.click(5, y, false);
  }
  if (engine.entity_count() !== entities + 2 * picks) throw new Error('the picks did not break');
  engine.delete();
  return (spent * 1e6) / picks;
}

// Warm up: code compiled and optimised, memory grown, before anything counts.
millisecondsPerJoin(1_000, 3);
millisecondsPerJoin(10_000, 1);
nanosecondsPerBreakPick(1_000, 500);
const joinSmall = millisecondsPerJoin(1_000, 5);
const joinLarge = millisecondsPerJoin(10_000, 5);
const pickSmall = nanosecondsPerBreakPick(1_000, 2_000);
const pickLarge = nanosecondsPerBreakPick(1_000_000, 2_000);
const pad = (text, width) => String(text).padStart(width);
console.log(`${'operation'.padEnd(40)} ${pad('small', 12)} ${pad('large', 12)} ${pad('ratio', 8)}`);
console.log(`${'modify_join, 1,000 / 10,000 lines (ms)'.padEnd(40)} ${pad(joinSmall.toFixed(3), 12)} ${pad(joinLarge.toFixed(3), 12)} ${pad((joinLarge / joinSmall).toFixed(2), 8)}`);
console.log(`${'BREAK pick, 1,000 / 1,000,000 (ns)'.padEnd(40)} ${pad(pickSmall.toFixed(0), 12)} ${pad(pickLarge.toFixed(0), 12)} ${pad((pickLarge / pickSmall).toFixed(2), 8)}`);
