import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import type { EngineModule } from '../engine/engineModule';
import { EngineBridge } from './engineBridge';

describe('the bridge over the real engine', () => {
  it('wraps what the engine has and answers fallbacks for what it lacks', async () => {
    const bridge = new EngineBridge(async () => (await loadEngine()) as EngineModule);
    await bridge.initialize();
    expect(bridge.entityCount()).toBe(0);
    expect(bridge.dataVersion()).toBeGreaterThanOrEqual(1);
    expect(bridge.getSysvarNumber('LTSCALE')).toBe(1);
    expect(bridge.extents()).toBeNull();
    expect(bridge.displayList()).toEqual([]);
    expect(bridge.beginCommand('LINE')).toMatchObject({ status: 'ok', prompt: '指定起点' });
    bridge.cancelCommand();
    // The LISP interpreter is not in the engine yet: its wrapper answers the fallback.
    expect(bridge.runLisp('(+ 1 2)')).toEqual({ status: 'error' });
    expect(bridge.layoutList()).toMatchObject({ status: 'ok', layouts: [{ name: 'Model' }] });
    const before = bridge.dataVersion();
    bridge.clear();
    expect(bridge.dataVersion()).toBeGreaterThan(before);
  });
});
