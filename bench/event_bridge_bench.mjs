// The event bridge in the WebAssembly engine under Node, as
// event_bridge_bench.cpp measures it natively (run after scripts/build-wasm.sh:
// node bench/event_bridge_bench.mjs): 100,000 move events as one batch against
// single handleMouseEvent calls, per event.
import { loadEngine } from '../packages/cad-wasm/node.mjs';

const EVENTS = 100_000;
const moves = Array.from({ length: EVENTS }, (_, i) => JSON.stringify({ type: 'move', x: i * 0.5, y: i * 0.25 }));
const batch = JSON.stringify({ mouse: moves, keyboard: [] });

const { WasmEventBridge } = await loadEngine();
const bridge = new WasmEventBridge();
let sum = 0;
bridge.setMouseHandler((event) => {
  sum += event.x;
});
let single = Infinity;
let batched = Infinity;
for (let round = 0; round < 5; ++round) {
  let start = performance.now();
  for (const move of moves) bridge.handleMouseEvent(move);
  single = Math.min(single, ((performance.now() - start) * 1e6) / EVENTS);
  start = performance.now();
  bridge.handleBatchEvents(batch);
  batched = Math.min(batched, ((performance.now() - start) * 1e6) / EVENTS);
}
bridge.delete();
console.log(`ns per move event (best of 5), WebAssembly under Node`);
console.log(`single handleMouseEvent calls      ${single.toFixed(0)}`);
console.log(`one handleBatchEvents of 100,000   ${batched.toFixed(0)}`);
console.log(`ratio batch / single               ${(batched / single).toFixed(2)} (limit 2)`);
if (!(sum > 0)) console.log('no event was delivered');
