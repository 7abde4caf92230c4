// Writes the display records the engine draws for each DXF file named on the
// command line, one JSON array per file, to OUT/NAME.json; for the bench that
// sets them beside LibreCAD's prints (librecad_drawn.sh). ENGINE_DIST picks
// another engine build (a folder holding cad-engine.js and cad-engine.wasm).
//   node bench/dxf/drawn_records.mjs OUT FILE...
import { createRequire } from 'node:module';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { loadEngine } from '../../packages/cad-wasm/node.mjs';

async function engineModule() {
  const dist = process.env.ENGINE_DIST;
  if (!dist) return loadEngine();  // unset or empty: this checkout's build
  const create = createRequire(import.meta.url)(join(dist, 'cad-engine.js'));
  return create({ wasmBinary: readFileSync(join(dist, 'cad-engine.wasm')) });
}

const [out, ...files] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const module = await engineModule();
for (const file of files) {
  const engine = new module.CadEngine();
  const answer = JSON.parse(engine.load_dxf(readFileSync(file, 'latin1')));
  const records = answer.status === 'ok' ? engine.display_list() : '[]';
  writeFileSync(join(out, `${basename(file)}.json`), records);
  engine.delete();
}
