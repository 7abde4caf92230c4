import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { recordingCanvas, type RecordedCall } from '../../testing/recordingCanvas';
import { CanvasRenderer, type RendererBridge } from './canvasRenderer';

function fakeBridge(records: DisplayRecord[]) {
  const sysvars = new Map<string, unknown>([['GRIDMODE', 1]]);
  let fetches = 0;
  const bridge: RendererBridge & { version: number } = {
    version: 1,
    view: () => ({ scale: 1, offsetX: 0, offsetY: 100 }),
    displayList: () => {
      fetches += 1;
      return records;
    },
    dataVersion() {
      return this.version;
    },
    setCanvasSize: () => ({ status: 'ok' }),
    screenToWorld: (x, y) => ({ x, y: -y }),
    frameState() {
      return { view: this.view(), sysvars: Object.fromEntries(sysvars), layerLineweights: {} };
    },
  };
  return { bridge, sysvars, fetches: () => fetches };
}

const line: DisplayRecord = { id: 'l', type: 'Line', layer: '0', color: '#ff0000', x1: 0, y1: 0, x2: 50, y2: 50 };

describe('CanvasRenderer', () => {
  it('redraws entities only when the cache key changes', () => {
    const { bridge, fetches } = fakeBridge([line]);
    const { canvas } = recordingCanvas(200, 100);
    const renderer = new CanvasRenderer(canvas, bridge);
    renderer.render();
    renderer.render();
    expect(fetches()).toBe(1);
    expect(renderer.getEntityCacheKey()).toMatch(/^1\|1\.0000\|0\.0\|100\.0\|200\|100\|0\|1\|/);
    bridge.version = 2;
    renderer.render();
    expect(fetches()).toBe(2);
  });

  it('a selection change redraws the entity layer though nothing else changed', () => {
    const { bridge, fetches } = fakeBridge([line]);
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    renderer.render();
    const before = renderer.getEntityCacheKey();
    renderer.setOverlay({ selectionIds: ['l'] });
    renderer.render();
    expect(fetches()).toBe(2);
    expect(renderer.getEntityCacheKey()).not.toBe(before);
  });

  it('the same selection handed over again in a new list redraws nothing', () => {
    const { bridge, fetches } = fakeBridge([line]);
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    renderer.setOverlay({ selectionIds: ['l'] });
    renderer.render();
    const before = renderer.getEntityCacheKey();
    renderer.setOverlay({ selectionIds: ['l'] });
    renderer.render();
    expect(fetches()).toBe(1);
    expect(renderer.getEntityCacheKey()).toBe(before);
  });

  it('a setting that leaves the data version alone (GRIDMODE) still redraws', () => {
    const { bridge, sysvars, fetches } = fakeBridge([line]);
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    renderer.render();
    sysvars.set('GRIDMODE', 0);
    renderer.render();
    expect(fetches()).toBe(2);
  });

  it('a frame reads its view and settings in one call, every variable it needs among the names', () => {
    const { bridge } = fakeBridge([line]);
    const asked: (readonly string[])[] = [];
    const frameState = bridge.frameState.bind(bridge);
    bridge.frameState = (names) => {
      asked.push(names);
      return frameState(names);
    };
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    renderer.render();
    renderer.render();
    expect(asked).toHaveLength(2);
    expect(asked[0]).toEqual(expect.arrayContaining(['LTSCALE', 'LWDISPLAY', 'LWDEFAULT', 'GRIDMODE', 'JOINSTYLE', 'DIMSCALE']));
  });

  it('draws no grid with GRIDMODE 0', () => {
    const calls: { name: string; args: unknown[] }[] = [];
    const { bridge, sysvars } = fakeBridge([]);
    sysvars.set('GRIDMODE', 0);
    new CanvasRenderer(recordingCanvas(200, 100, calls).canvas, bridge).render();
    // Background fill and nothing stroked before the overlay's UCS icon.
    const firstStroke = calls.findIndex((c) => c.name === 'stroke');
    const firstOverlay = calls.findIndex((c) => c.name === 'drawImage');
    expect(firstStroke).toBeGreaterThan(firstOverlay);
  });

  it('an exception from the display list ends the entity drawing without throwing', () => {
    const { bridge } = fakeBridge([]);
    bridge.displayList = () => {
      throw new Error('CAD engine not initialized');
    };
    expect(() => new CanvasRenderer(recordingCanvas(10, 10).canvas, bridge).render()).not.toThrow();
  });

  it('refuses a canvas without a 2D context', () => {
    const { canvas } = recordingCanvas(10, 10);
    expect(() => new CanvasRenderer({ ...canvas, getContext: () => null }, fakeBridge([]).bridge)).toThrow(
      'Canvas 2D context unavailable',
    );
  });

  it('keeps decoded pattern hatch segments across redraws within one version', () => {
    const hatch: DisplayRecord = {
      id: 'h', type: 'Hatch', layer: '0', color: '#00ff00', pattern: 'ANSI31', patternScale: 1, patternAngleDeg: 0,
      boundaries: [[{ x: 0, y: 0 }, { x: 40, y: 0 }, { x: 40, y: 40 }, { x: 0, y: 40 }]],
      areaLoops: [0], solidFill: false, patternSegments: [0, 0, 40, 40, 0, 20, 20, 40],
    };
    const { bridge } = fakeBridge([hatch]);
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    renderer.render();
    expect(renderer.getHatchCacheSize()).toBe(1);
    renderer.setOverlay({ selectionIds: ['h'] });
    renderer.render();
    expect(renderer.getHatchCacheSize()).toBe(1);
  });

  it('draws a delta taken into the cache slots: a removed line gone, a changed one at its new place, a new one drawn', () => {
    const at = (id: string, x: number, y: number): DisplayRecord => ({ id, type: 'Line', layer: '0', color: '#ff0000', x1: x, y1: y, x2: x + 10, y2: y });
    const slots = new DisplaySlots([at('a', 10, 10), at('b', 30, 10)]);
    const { bridge, fetches } = fakeBridge([]);
    const calls: RecordedCall[] = [];
    const renderer = new CanvasRenderer(recordingCanvas(200, 100, calls).canvas, { ...bridge, displaySlots: () => slots, dataVersion: () => slots.revision + 1 });
    const starts = () => calls.filter((c) => c.name === 'moveTo').map((c) => c.args.join(','));
    renderer.render();
    expect(starts()).toEqual(expect.arrayContaining(['10,90', '30,90']));
    slots.apply({ version: 2, fullResync: false, removed: ['a'], upserted: [at('b', 50, 50), at('c', 70, 10)] });
    calls.length = 0;
    renderer.render();
    const drawn = starts();
    expect(drawn).toEqual(expect.arrayContaining(['50,50', '70,90']));
    expect(drawn).not.toContain('10,90');
    expect(drawn).not.toContain('30,90');
    expect(fetches()).toBe(0);
  });

  it('without a page to place the GPU canvas on, the switch answers false and the renderer stays in 2D', async () => {
    const { bridge, fetches } = fakeBridge([line]);
    const renderer = new CanvasRenderer(recordingCanvas(200, 100).canvas, bridge);
    let fallbacks = 0;
    renderer.setOnBackendFallback(() => fallbacks++);
    expect(await renderer.enableWebGl()).toBe(false);
    expect(renderer.getBackendName()).toBe('canvas');
    expect(renderer.getWebGlStats()).toBeNull();
    renderer.render();
    expect(fetches()).toBe(1);
    expect(fallbacks).toBe(0);
  });
});
