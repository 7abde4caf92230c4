// Copies the engine's loader and module from the last WebAssembly build into
// public/engine/, from where the page fetches them next to each other.
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = dirname(dirname(fileURLToPath(import.meta.url)));
const dist = join(web, '..', 'packages', 'cad-wasm', 'dist');
const target = join(web, 'public', 'engine');

mkdirSync(target, { recursive: true });
for (const file of ['cad-engine.js', 'cad-engine.wasm']) {
  const source = join(dist, file);
  if (!existsSync(source)) {
    console.error(`missing ${source}: build the engine first (scripts/build-wasm.sh)`);
    process.exit(1);
  }
  copyFileSync(source, join(target, file));
}
console.log(`engine module copied to ${target}`);
