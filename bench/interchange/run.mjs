// Entity interchange benchmark of the WebAssembly engine under Node: export
// and import of a whole drawing beside save_dxf_to_string and load_dxf of the
// same drawing, in one run, as ratios. Run by hand, never from tests:
//
//   node bench/interchange/run.mjs [FILE]
//
// FILE defaults to build/dxf-bench/mixed_100000.dxf (bench/dxf/gen_mixed_dxf.py).
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const path = process.argv[2] ?? join(repo, 'build/dxf-bench/mixed_100000.dxf');

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function best(fn, before = () => {}) {
  let fastest = Infinity;
  let last;
  for (let i = 0; i < 3; i += 1) {
    before();
    const start = process.hrtime.bigint();
    last = fn();
    fastest = Math.min(fastest, seconds(start));
  }
  return { seconds: fastest, last };
}

const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
const { CadEngine } = await loadEngine();
const dxf = readFileSync(path, 'utf8');
const engine = new CadEngine();

const load = best(() => engine.load_dxf(dxf));
const save = best(() => engine.save_dxf_to_string());
// Every entity's id, in draw order, from the display list (block contents left out).
const ids = JSON.stringify([...new Set(JSON.parse(engine.display_list()).filter((r) => r.id && !r.insert_id).map((r) => r.id))]);
const exported = best(() => engine.export_entities_json(ids));
const text = exported.last;
const imported = best(() => engine.import_entities_json(text, 0, 0), () => engine.clear());
const answer = JSON.parse(imported.last);

console.log(`${answer.count} entities; DXF ${(dxf.length / 1e6).toFixed(1)} MB, interchange ${(text.length / 1e6).toFixed(1)} MB`);
console.log(`load_dxf            ${load.seconds.toFixed(3)} s`);
console.log(`save_dxf_to_string  ${save.seconds.toFixed(3)} s`);
console.log(`export_entities     ${exported.seconds.toFixed(3)} s  (${(exported.seconds / save.seconds).toFixed(2)}x save)`);
console.log(`import_entities     ${imported.seconds.toFixed(3)} s  (${(imported.seconds / load.seconds).toFixed(2)}x load)`);
engine.delete();
