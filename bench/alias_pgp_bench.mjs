// The alias import and export measured in the WebAssembly engine under
// Node, as alias_pgp_bench.cpp measures them natively (run after
// scripts/build-wasm.sh: node bench/alias_pgp_bench.mjs).
import { loadEngine } from '../packages/cad-wasm/node.mjs';

const COMMANDS = ['LINE', 'CIRCLE', 'ARC', 'MOVE', 'COPY', 'TRIM', 'U', 'DLI'];

function pgpText(lines) {
  const out = ['; generated'];
  for (let i = 0; i < lines; ++i) out.push(`K${String(i).padStart(7, '0')},  *${COMMANDS[i % 8]}`);
  return out.join('\n');
}

// Best of a few rounds, each in a fresh engine.
function measure(CadEngine, text, withExport) {
  let best = Infinity;
  let bestExport = Infinity;
  for (let round = 0; round < 15; ++round) {
    const engine = new CadEngine();
    let start = performance.now();
    const answer = JSON.parse(engine.alias_import_pgp(text));
    best = Math.min(best, performance.now() - start);
    if (answer.skipped !== 0) console.log('lines were skipped', answer);
    if (withExport) {
      start = performance.now();
      const exported = engine.alias_export_pgp();
      bestExport = Math.min(bestExport, performance.now() - start);
      if (exported.length < text.length) console.log('the export lost lines');
    }
    engine.delete();
  }
  return { importMs: best, exportMs: bestExport };
}

const { CadEngine } = await loadEngine();
const small = measure(CadEngine, pgpText(10_000), false);
const large = measure(CadEngine, pgpText(100_000), true);
console.log(`import 10,000 alias lines    ${small.importMs.toFixed(2)} ms`);
console.log(`import 100,000 alias lines   ${large.importMs.toFixed(2)} ms`);
console.log(`export after the 100,000     ${large.exportMs.toFixed(2)} ms`);
console.log(`ratio import 100,000 / 10,000:  ${(large.importMs / small.importMs).toFixed(2)} (limit 12)`);
console.log(`ratio export / import 100,000:  ${(large.exportMs / large.importMs).toFixed(2)} (limit 3)`);
