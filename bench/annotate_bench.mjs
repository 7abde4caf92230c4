// The annotation commands measured in the WebAssembly engine under Node, as
// annotate_bench.cpp measures them natively (run after scripts/build-wasm.sh:
// node bench/annotate_bench.mjs): one TEXT in an empty drawing against a
// 1,000,000-entity drawing, and TABLE of 1000 × 1000 cells against 10 × 10.
import { loadEngine } from '../packages/cad-wasm/node.mjs';

function lineDxf(count) {
  const out = ['0\nSECTION\n2\nENTITIES\n'];
  for (let i = 0; i < count; ++i) {
    const x = (i * 7919) % 10000;
    const y = (i * 104729) % 10000;
    out.push(`0\nLINE\n8\n0\n10\n${x}\n20\n${y}\n11\n${x + 5}\n21\n${y + 3}\n`);
  }
  out.push('0\nENDSEC\n0\nEOF\n');
  return out.join('');
}

// Best of `rounds` TEXT commands typed as the page sends them.
function textMs(engine, rounds) {
  let best = Infinity;
  for (let i = 0; i < rounds; ++i) {
    const start = performance.now();
    engine.begin_command('TEXT');
    engine.enter_text(`${i},5`);
    engine.enter_text('3');
    engine.enter_text('30');
    engine.enter_text(`Note ${i}`);
    best = Math.min(best, performance.now() - start);
  }
  return best;
}

function tableMs(CadEngine, size, rounds) {
  let best = Infinity;
  for (let i = 0; i < rounds; ++i) {
    const engine = new CadEngine();
    const start = performance.now();
    engine.begin_command('TABLE');
    engine.enter_text(`R${size}`);
    engine.enter_text(`C${size}`);
    engine.click(0, 0, false);
    best = Math.min(best, performance.now() - start);
    if (engine.entity_count() !== 1) console.log('the table was not added');
    engine.delete();
  }
  return best;
}

const { CadEngine } = await loadEngine();
const empty = new CadEngine();
const emptyMs = textMs(empty, 500);
empty.delete();
const large = new CadEngine();
large.load_dxf(lineDxf(1_000_000));
if (large.entity_count() !== 1_000_000) console.log('the large drawing has', large.entity_count());
const largeMs = textMs(large, 500);
large.delete();
const small = tableMs(CadEngine, 10, 50);
const big = tableMs(CadEngine, 1000, 3);
console.log(`TEXT, empty drawing              ${(emptyMs * 1000).toFixed(1)} µs`);
console.log(`TEXT, 1,000,000 entities         ${(largeMs * 1000).toFixed(1)} µs`);
console.log(`ratio TEXT 1,000,000 / empty:    ${(largeMs / emptyMs).toFixed(2)} (limit 1.5)`);
console.log(`TABLE 10 x 10                    ${(small * 1000).toFixed(1)} µs`);
console.log(`TABLE 1000 x 1000                ${(big * 1000).toFixed(1)} µs`);
console.log(`ratio TABLE 1000² / 10²:         ${(big / small).toFixed(0)} (near 10,000)`);
