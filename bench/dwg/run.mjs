// DWG load against DXF load of the same entities in the WebAssembly engine
// under Node, set beside the native times of the same files measured just
// before (dwg_load_bench writes them to native.json). Run by hand:
//
//   node bench/dwg/run.mjs DIR N     (scripts/bench-dwg.sh does it all)
//
// Each load is the best of 3 in processor time (the machine may be shared),
// a fresh CadEngine each.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const [dir = 'build/dwg-bench', count = '1000000'] = process.argv.slice(2);

function best(fn) {
  let min = Infinity;
  for (let i = 0; i < 3; i += 1) {
    const start = process.cpuUsage();
    fn();
    const used = process.cpuUsage(start);
    min = Math.min(min, (used.user + used.system) / 1e6);
  }
  return min;
}

const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
const { CadEngine } = await loadEngine();
const dwg = new Uint8Array(readFileSync(join(dir, `mixed_${count}.dwg`)));
const dxf = readFileSync(join(dir, `mixed_${count}.dxf`), 'utf8');
const native = JSON.parse(readFileSync(join(dir, 'native.json'), 'utf8'));

const timed = (load) => best(() => {
  const engine = new CadEngine();
  const answer = JSON.parse(load(engine));
  if (answer.status !== 'ok') throw new Error(`load failed: ${answer.message}`);
  engine.delete();
});
const wasmDwg = timed((e) => e.load_dwg_bytes(dwg, false));
const wasmDxf = timed((e) => e.load_dxf(dxf));

console.log(`WebAssembly load_dwg_bytes: ${wasmDwg.toFixed(3)} s CPU; load_dxf: ${wasmDxf.toFixed(3)} s CPU`);
console.log(`native DWG load is ${(native.dxf_seconds / native.dwg_seconds).toFixed(2)}x faster than DXF load`);
console.log(`WebAssembly DWG load is ${(wasmDxf / wasmDwg).toFixed(2)}x faster than DXF load`);
console.log(`WebAssembly DWG load takes ${(wasmDwg / native.dwg_seconds).toFixed(2)}x the native time`);
