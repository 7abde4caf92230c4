import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { recordingCanvas, recordingContext, type RecordedCall } from '../../testing/recordingCanvas';
import { CanvasRenderer, type RendererBridge } from './canvasRenderer';

/**
 * A page canvas whose off-screen canvases record, each on its own, the
 * stroke colour of every stroke; `shown` lists the canvases the last frame
 * copied onto the page canvas.
 */
function layeredCanvas(width: number, height: number) {
  const pageCalls: RecordedCall[] = [];
  const page = recordingCanvas(width, height, pageCalls);
  const made: { canvas: HTMLCanvasElement; strokes: string[] }[] = [];
  page.canvas.ownerDocument.createElement = () => {
    const calls: RecordedCall[] = [];
    const inner = recordingContext(calls);
    const strokes: string[] = [];
    const ctx = new Proxy(inner, {
      get: (target, prop) => (prop === 'stroke' ? () => strokes.push(String(target.strokeStyle)) : Reflect.get(target, prop)),
    });
    const canvas = { width: 0, height: 0, getContext: () => ctx } as unknown as HTMLCanvasElement;
    made.push({ canvas, strokes });
    return canvas;
  };
  const shown = () => {
    const lastClear = pageCalls.map((c) => c.name).lastIndexOf('clearRect');
    return pageCalls.slice(lastClear).filter((c) => c.name === 'drawImage').map((c) => c.args[0]);
  };
  return { canvas: page.canvas, made, shown };
}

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
    expect(renderer.getEntityCacheKey()).toMatch(/^1\|1\.0000\|0\.0\|100\.0\|200\|100\|1\|/);
    bridge.version = 2;
    renderer.render();
    expect(fetches()).toBe(2);
  });

  it('a selection change leaves the entity layer and draws only the selected records, in the selection colour, over it', () => {
    const other: DisplayRecord = { ...line, id: 'm', color: '#00ff00', x1: 10, x2: 60 };
    const { bridge, sysvars } = fakeBridge([line, other]);
    sysvars.set('GRIDMODE', 0);
    const page = layeredCanvas(200, 100);
    const renderer = new CanvasRenderer(page.canvas, bridge);
    renderer.render();
    const before = { key: renderer.getEntityCacheKey(), redraw: renderer.getLastEntityRedraw() };
    const entityLayer = page.made[0]!;
    expect(entityLayer.strokes).toEqual(['#FF0000', '#00FF00']);

    renderer.setOverlay({ selectionIds: ['l'] });
    renderer.render();
    expect(renderer.getEntityCacheKey()).toBe(before.key);
    expect(renderer.getLastEntityRedraw()).toBe(before.redraw);
    expect(entityLayer.strokes, 'the entity layer is not painted again').toEqual(['#FF0000', '#00FF00']);
    expect(renderer.getLastHighlightRedraw()).toEqual({ kind: 'full', records: 1 });
    const highlight = page.made[1]!;
    expect(highlight.strokes).toEqual(['#00e5ff']);
    expect(page.shown(), 'the frame shows the picture, then the highlight over it').toEqual([entityLayer.canvas, highlight.canvas]);

    renderer.setOverlay({ selectionIds: [] });
    renderer.render();
    expect(renderer.getLastEntityRedraw()).toBe(before.redraw);
    expect(page.shown()).toEqual([entityLayer.canvas]);
  });

  it('a pan moves the highlight with the picture and paints only the selected records the strips bring in', () => {
    const records: DisplayRecord[] = [0, 1, 2, 3].map((i) => ({ ...line, id: `l${i}`, x1: i * 50, x2: i * 50 + 20, y1: 10, y2: 10 }));
    const { bridge } = fakeBridge(records);
    const page = layeredCanvas(200, 100);
    const renderer = new CanvasRenderer(page.canvas, bridge);
    renderer.setOverlay({ selectionIds: ['l0', 'l3'] });
    let offsetX = 0;
    bridge.view = () => ({ scale: 1, offsetX, offsetY: 100 });
    renderer.render();
    expect(renderer.getLastHighlightRedraw()).toEqual({ kind: 'full', records: 2 });
    // 60 pixels to the left: a strip of 60 pixels at the right, whose search (ink margin included) finds l3 alone of the selected.
    offsetX = -60;
    renderer.render();
    expect(renderer.getLastEntityRedraw()?.kind).toBe('strips');
    expect(renderer.getLastHighlightRedraw()).toEqual({ kind: 'strips', records: 1 });
    // A zoom draws both anew.
    bridge.view = () => ({ scale: 2, offsetX, offsetY: 100 });
    renderer.render();
    expect(renderer.getLastHighlightRedraw()?.kind).toBe('full');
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

  it('drawing a highlight leaves the index whole: the next full picture still draws every record once', () => {
    // The whole drawing in view, so every query answers the index's list of all records.
    const colors = ['#110000', '#220000', '#330000', '#440000'];
    const slots = new DisplaySlots(colors.map((color, i) => ({ ...line, id: `r${i}`, color, x1: i * 20, x2: i * 20 + 10 })));
    const { bridge, sysvars } = fakeBridge([]);
    sysvars.set('GRIDMODE', 0);
    let version = 1;
    const page = layeredCanvas(200, 100);
    const renderer = new CanvasRenderer(page.canvas, { ...bridge, displaySlots: () => slots, dataVersion: () => version });
    renderer.render();
    for (const chosen of [['r3'], ['r2', 'r3']]) {
      renderer.setOverlay({ selectionIds: chosen });
      renderer.render();
    }
    const entityLayer = page.made[0]!;
    entityLayer.strokes.length = 0;
    version = 2;
    renderer.render();
    expect(entityLayer.strokes).toEqual(colors);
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
