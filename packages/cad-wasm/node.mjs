// Loads the last WebAssembly build of the engine in Node. Tests, benchmarks
// and outside checks reach the engine only through loadEngine().
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const distDir = join(here, 'dist');

let modulePromise = null;

/** Resolves to the engine module: its members are the exported types and free functions. */
export async function loadEngine() {
  if (!modulePromise) {
    const loaderPath = join(distDir, 'cad-engine.js');
    const wasmPath = join(distDir, 'cad-engine.wasm');
    if (!existsSync(loaderPath) || !existsSync(wasmPath)) {
      throw new Error(`engine module not built: ${loaderPath} is missing (run scripts/build-wasm.sh)`);
    }
    const require = createRequire(import.meta.url);
    const createCadEngineModule = require(loaderPath);
    // Handing over the bytes keeps the loader from fetching a file path.
    modulePromise = createCadEngineModule({ wasmBinary: readFileSync(wasmPath) });
  }
  return modulePromise;
}
