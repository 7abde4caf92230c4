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
    expect(bridge.runLisp('(+ 1 2)')).toEqual({ status: 'ok', created: 0, ids: [] });
    expect(bridge.layoutList()).toMatchObject({ status: 'ok', layouts: [{ name: 'Model' }] });
    const before = bridge.dataVersion();
    bridge.clear();
    expect(bridge.dataVersion()).toBeGreaterThan(before);
  });
});

describe('the bridge and the real engine agree on each call', () => {
  async function realBridge() {
    const bridge = new EngineBridge(async () => (await loadEngine()) as EngineModule);
    await bridge.initialize();
    return bridge;
  }

  it('a page setup reaches the engine, and a saved and loaded drawing brings its layouts back from the engine', async () => {
    const bridge = await realBridge();
    const created = bridge.layoutCreate('Sheet 1');
    expect(created).toMatchObject({ status: 'ok' });
    const id = created.id as number;
    expect(bridge.setLayoutPageSetup(id, 'A3', 'landscape', 2, 5, 6, 7, 8)).toEqual({ status: 'ok' });
    bridge.layoutSetCurrent(id);
    expect(bridge.engine!.get_current_layout!()).toContain(
      '"page_setup":{"margins":{"bottom":8.0,"left":5.0,"right":6.0,"top":7.0},"orientation":"Landscape","paper_size":"A3","plot_scale":2.0}',
    );

    const text = bridge.saveDxfToString();
    bridge.clear();
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model']);
    expect(bridge.loadDxf(text)).toMatchObject({ status: 'ok' });
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model', 'Sheet 1']);
    expect(bridge.getLayoutPageSetupByName('Sheet 1')).toEqual({
      paper_size: 'A3', orientation: 'landscape', plot_scale: 2, offset_x: 0, offset_y: 0,
      margin_left: 5, margin_right: 6, margin_top: 7, margin_bottom: 8,
    });
    // The loaded layouts are the engine's: no second copy is made on the page.
    expect(bridge.layoutList().layouts).toHaveLength(2);
    expect(bridge.getSpaceMode().mode).toBe('mspace');
  });

  it('the plot to SVG reaches the engine and answers its document', async () => {
    const bridge = await realBridge();
    expect(bridge.plotToSvg()).toEqual({ status: 'error', message: 'drawing is empty' });
    bridge.addLine(0, 0, 10, 5);
    const plotted = bridge.plotToSvg();
    expect(plotted.status).toBe('ok');
    expect(plotted.svg).toMatch(/^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg [^\n]*>\n<line [^\n]*\/>\n<\/svg>\n$/);
  });

  it('a window selects what lies inside it, a crossing window what it touches', async () => {
    const bridge = await realBridge();
    const id = bridge.addLine(0, 0, 10, 0);
    expect(id).not.toBe('');
    expect(bridge.selectWindow(-1, -1, 5, 1, 'window')).toEqual([]);
    expect(bridge.selectWindow(-1, -1, 5, 1, 'crossing')).toEqual([id]);
  });

  it('copied entities reach the clipboard as the engine wrote them and paste back moved, as one undo step', async () => {
    const bridge = await realBridge();
    const id = bridge.addLine(0, 0, 10, 0);
    const copied = bridge.exportEntitiesJson([id, id]);
    expect(copied).toMatchObject({ status: 'ok', count: 2 });
    const text = copied.entities as string;
    expect(text).toBe(bridge.engine!.export_entities_json!(JSON.stringify([id, id])));
    expect(text).toContain('"end":{"x":10.0,"y":0.0,"z":0.0}');
    expect(bridge.exportEntitiesJson(['nothing'])).toEqual({ status: 'ok', entities: '[]', count: 0 });

    const pasted = bridge.importEntitiesJson(text);
    expect(pasted).toMatchObject({ status: 'ok', count: 2 });
    expect(bridge.entityCount()).toBe(3);
    const [first] = pasted.ids as string[];
    const copy = bridge.entityJson(first ?? '');
    expect(copy).toMatchObject({ type: 'Line' });
    expect(bridge.importEntitiesJson('[{"MText":{}}]')).toMatchObject({ status: 'error' });
    bridge.undo();
    expect(bridge.entityCount()).toBe(1);
  });
});
