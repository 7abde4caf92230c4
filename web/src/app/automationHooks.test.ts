import { describe, expect, it } from 'vitest';
import { EngineBridge } from '../bridge/engineBridge';
import { ViewportManager } from '../layouts/viewportManager';
import { fakeEngine, moduleWith } from '../testing/fakeEngine';
import { executeTestCommand, exposeTestHooks, type HookSource } from './automationHooks';

async function source(viewports: ViewportManager | null = null): Promise<HookSource & { renders: number }> {
  const bridge = new EngineBridge(moduleWith(fakeEngine({ enter_model_space: () => '{"status":"ok"}' })));
  await bridge.initialize();
  const s = {
    bridge,
    renderer: null,
    renders: 0,
    renderSync: () => undefined,
    render: () => void (s.renders += 1),
    documents: () => null,
    viewports: () => viewports,
    activeLayoutName: () => (viewports ? 'Layout1' : null),
    plotting: () => null,
  };
  return s;
}

describe('the structured command interface', () => {
  it('compares names upper-cased and names an unknown command as given', async () => {
    const s = await source();
    expect(executeTestCommand(s, 'getvar', { name: 'tilemode' })).toEqual({ value: 1, mode: 'mspace' });
    expect(executeTestCommand(s, 'no-such', {})).toEqual({ success: false, error: 'Unknown test command: no-such' });
  });

  it('SETVAR TILEMODE switches the space, and GETVAR reads it back', async () => {
    const s = await source();
    expect(executeTestCommand(s, 'SETVAR', { name: 'TILEMODE', value: 0 })).toEqual({ success: true });
    expect(executeTestCommand(s, 'GETVAR', { name: 'TILEMODE' })).toEqual({ value: 0, mode: 'pspace' });
    expect(executeTestCommand(s, 'SETVAR', { name: 'GRIDMODE', value: 0 })).toEqual({ success: true });
    expect(executeTestCommand(s, 'GETVAR', { name: 'GRIDMODE' })).toEqual({ value: 0 });
  });

  it('LIMITS-GET reads LIMMIN and LIMMAX, with the defaults when the drawing has none', async () => {
    const s = await source();
    expect(executeTestCommand(s, 'LIMITS-GET')).toEqual({ min: { x: 0, y: 0 }, max: { x: 297, y: 210 } });
    s.bridge.setSysvar('LIMMIN', '-5,2.5');
    s.bridge.setSysvar('LIMMAX', '420,297');
    expect(executeTestCommand(s, 'LIMITS-GET')).toEqual({ min: { x: -5, y: 2.5 }, max: { x: 420, y: 297 } });
  });

  it('LINE fails when the engine cannot add lines, and needs two points', async () => {
    const s = await source();
    expect(executeTestCommand(s, 'LINE', { points: [[0, 0], { x: 10, y: 0 }] })).toEqual({ success: false });
    expect(executeTestCommand(s, 'LINE', { points: [[0, 0]] })).toEqual({ success: false });
  });

  it('publishes the engine, the renderer and the hook object on the target', async () => {
    const s = await source();
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, s);
    const hooks = target.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect(hooks.entityCount!()).toBe(0);
    expect(hooks.renderBackend!()).toBe('canvas');
    expect(hooks.mdiState!()).toEqual({ count: 0, titles: [], active: null });
    expect((target.__cad_engine as { dataVersion(): number }).dataVersion()).toBe(1);
  });

  it('read the client viewports, and answer nothing without them', async () => {
    const viewports = new ViewportManager();
    const made = viewports.createViewport('Layout1', 0, 0, 100, 75);
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, await source(viewports));
    const hooks = target.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect(hooks.getViewport!(made.id)).toEqual(made);
    expect(hooks.getViewport!('nope')).toBeNull();
    expect(hooks.getActiveViewportId!()).toBe(made.id);
    expect(hooks.getViewportsForLayout!('Layout1')).toEqual([made]);

    const made2 = executeTestCommand(await source(viewports), 'viewport');
    expect(made2).toEqual({ success: true, viewportId: expect.stringMatching(/^viewport-/), message: `VIEWPORT: created viewport ${made2.viewportId}` });
    expect(viewports.getViewport(String(made2.viewportId))).toMatchObject({ layoutId: 'Layout1', x: 0, y: 0, width: 100, height: 75 });
    expect(executeTestCommand(await source(), 'VIEWPORT')).toEqual({ success: false, error: 'ViewportManager not initialized' });

    const bare: Record<string, unknown> = {};
    exposeTestHooks(bare, await source());
    const none = bare.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect([none.getViewport!(made.id), none.getActiveViewportId!(), none.getViewportsForLayout!('Layout1')]).toEqual([null, null, []]);
  });
});
