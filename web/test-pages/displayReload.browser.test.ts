// The interactive loop on the built page in headless Chromium against the real
// engine: a command step that changes nothing in the drawing (LIST of a
// picked line, a MEASUREGEOM distance, an Escape in the middle of a command)
// fetches no display list and keeps the data version; a new entity comes as
// a delta; only a dropped cache fetches the whole list again. The engine's
// list operations are counted where the bridge calls them.
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type Counts = { lists: number; deltas: number };
type CountingHooks = {
  bridge: {
    engine: Record<string, unknown>;
    dataVersion(): number;
    invalidateDisplayCache(): void;
    enterText(text: string): { status: string; message?: string };
  };
  renderSync(): void;
};

/** Wraps the engine's whole-list operations and its deltas so that every call the bridge makes is counted. */
async function countListCalls(d: Drawing): Promise<void> {
  await d.run((h) => {
    const engine = (h as unknown as CountingHooks).bridge.engine;
    const counts: Counts = { lists: 0, deltas: 0 };
    (window as unknown as { listCalls: Counts }).listCalls = counts;
    for (const name of ['display_list_binary_fast', 'display_list_binary', 'display_list', 'display_list_delta', 'display_list_delta_binary']) {
      const original = engine[name] as ((...args: unknown[]) => unknown) | undefined;
      if (typeof original !== 'function') continue;
      engine[name] = (...args: unknown[]) => {
        if (name.startsWith('display_list_delta')) counts.deltas += 1;
        else counts.lists += 1;
        return original.apply(engine, args);
      };
    }
  });
}

/** Draws a frame at once; answers the list calls so far and the data version. */
const afterFrame = (d: Drawing) =>
  d.run((h) => {
    const hooks = h as unknown as CountingHooks;
    hooks.renderSync();
    return { ...(window as unknown as { listCalls: Counts }).listCalls, version: hooks.bridge.dataVersion() };
  });

describe('a step that changes nothing reloads nothing', () => {
  it('LIST of a picked line, a distance and an Escape fetch no display list; a new circle comes as a delta', async () => {
    const d = await openDrawing();
    await d.enter('LINE', '0,0', '@10,0');
    await d.page.keyboard.press('Escape');
    await d.enter('LINE', '0,5', '@10,0');
    await d.page.keyboard.press('Escape');
    await d.run((h) => (h as unknown as CountingHooks).renderSync());
    await countListCalls(d);
    const start = await afterFrame(d);

    await d.enter('LIST');
    await click(d, d.at(5, 0));
    expect(await d.prompt()).toContain('已选 1');
    // LIST lists on the engine's Enter (the empty text); the page's Enter key
    // reaches a running command as a right click, which LIST leaves alone.
    const report = await d.run((h) => (h as unknown as CountingHooks).bridge.enterText(''));
    expect(report.message).toContain('长度: 10.0000');
    const afterList = await afterFrame(d);
    expect(afterList.version).toBe(start.version);
    expect(afterList.lists).toBe(0);

    await d.enter('MEASUREGEOM', 'D', '0,0', '3,4');
    await expect.poll(async () => (await d.outputs()).join('\n')).toContain('距离 = 5.0000');
    const afterDistance = await afterFrame(d);
    expect(afterDistance.version).toBe(start.version);
    expect(afterDistance.lists).toBe(0);

    await d.enter('CIRCLE', '20,20');
    await d.page.keyboard.press('Escape');
    await expect.poll(() => d.run((h) => h.bridge.commandState().status)).toBe('idle');
    const afterEscape = await afterFrame(d);
    expect(afterEscape.version).toBe(start.version);
    expect(afterEscape.lists).toBe(0);

    await d.enter('CIRCLE', '20,20', '3');
    const afterCircle = await afterFrame(d);
    expect(afterCircle.version).toBeGreaterThan(start.version);
    expect(afterCircle.lists).toBe(0);
    expect(afterCircle.deltas).toBeGreaterThan(afterEscape.deltas);
    const shown = await d.run((h) =>
      (h as unknown as { getDisplayList(): { type: string }[] }).getDisplayList().map((r) => r.type),
    );
    expect(shown.sort()).toEqual(['Circle', 'Line', 'Line']);

    // The counter sees a whole fetch when there is one.
    await d.run((h) => {
      (h as unknown as CountingHooks).bridge.invalidateDisplayCache();
      (h as unknown as { getDisplayList(): unknown[] }).getDisplayList();
    });
    expect((await afterFrame(d)).lists).toBe(1);
  });
});
