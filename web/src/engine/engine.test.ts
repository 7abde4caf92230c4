import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import type { EngineModule } from './engineModule';

describe('engine module', () => {
  it('loads, and a new CadEngine answers data version 1', async () => {
    const module = (await loadEngine()) as EngineModule;
    const engine = new module.CadEngine();
    expect(engine.data_version()).toBe(1n);
    expect(engine.entity_count()).toBe(0);
    engine.delete();
  });
});
