// Text figures of the WebGL back-end's benchmark page, against the Canvas2D
// renderer in the same run: 10,000 text records, Latin and Chinese mixed,
// all on screen (about 6 px high). Figures: the GPU's first frame (glyphs
// rasterised into the atlas), its rebuilds and pans against the 2D
// renderer's full redraws and pans, and what the atlas sends to the GPU
// when a frame adds a few glyphs.
import type { DisplayRecord } from '../../web/src/display/displayRecord';
import type { EngineModule, WebGlLayerExports } from '../../web/src/engine/engineModule';
import { CanvasRenderer } from '../../web/src/render/canvas/canvasRenderer';
import { encodeCdb1 } from '../../web/src/testing/cdb1Stream';
import { container, HEIGHT, measureFrames, standInBridge, random, type Result } from './benchTools';

const LATIN = ['Section A-A', 'Wall 240', 'Door D1', 'Window 1500x1800', 'Level +3.600', 'Note 12', 'Beam B-3', 'Grid 7'];
// 200 common Chinese characters: a drawing's vocabulary fits the atlas.
const CJK = Array.from({ length: 200 }, (_, i) => String.fromCharCode(0x4e00 + ((i * 37) % 4000)));
const chinese = () => Array.from({ length: 2 + Math.floor(random() * 5) }, () => CJK[Math.floor(random() * CJK.length)]).join('');

function texts(count: number): DisplayRecord[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `t-${i}`,
    type: 'Text',
    layer: '0',
    color: ['#ffffff', '#ffff00', '#00ffff'][i % 3]!,
    handle: i + 1,
    linetype: 'continuous',
    lineweight: null,
    visible: true,
    x: (i % 100) * 40,
    y: Math.floor(i / 100) * 20,
    height: 12,
    rotation: i % 7 === 0 ? Math.PI / 6 : 0,
    widthFactor: 1,
    mirrorX: false,
    alignmentH: 0,
    alignmentV: 0,
    styleName: 'Standard',
    text: i % 2 ? chinese() : LATIN[i % LATIN.length]!,
  }));
}

/** Counts what reaches the glyph layer's atlas. */
function countAtlasBytes(module: EngineModule & WebGlLayerExports) {
  const counts = { wholeBytes: 0, rowBytes: 0 };
  const proto = module.WebGlTextLayer.prototype as unknown as Record<string, (...a: unknown[]) => unknown>;
  const whole = proto.upload_atlas!;
  const rows = proto.update_atlas_rows!;
  proto.upload_atlas = function (this: unknown, ...a: unknown[]) {
    counts.wholeBytes += (a[0] as Uint8Array).length;
    return whole.apply(this, a);
  };
  proto.update_atlas_rows = function (this: unknown, ...a: unknown[]) {
    counts.rowBytes += (a[0] as Uint8Array).length;
    return rows.apply(this, a);
  };
  return counts;
}

export async function textFigures(module: EngineModule & WebGlLayerExports): Promise<Result> {
  const records = texts(10_000);
  const stream = encodeCdb1(records);
  let version = 1;
  let upserted: DisplayRecord[] = [];
  let view = { scale: HEIGHT / 2_100, offsetX: 10, offsetY: HEIGHT - 10 };
  const bridge = await standInBridge(module, { stream: () => stream, view: () => view, version: () => version, upserted: () => upserted });
  const c2d = container();
  const flat = new CanvasRenderer(c2d, bridge);
  flat.resize();
  const canvasFirst = measureFrames(flat, c2d, 1, () => {});
  const canvasFull = measureFrames(flat, c2d, 7, (i) => flat.setOverlay({ selectionIds: i % 2 ? [] : ['none'] }));
  const canvasPan = measureFrames(flat, c2d, 7, () => (view = { ...view, offsetX: view.offsetX + 10 }));
  flat.dispose();

  const atlas = countAtlasBytes(module);
  const cgl = container();
  const gpu = new CanvasRenderer(cgl, bridge);
  gpu.resize();
  if (!(await gpu.enableWebGl())) return { error: 'WebGL back-end unavailable' };
  const glFirst = measureFrames(gpu, cgl, 1, () => {});
  const firstStats = gpu.getWebGlStats();
  const afterFirst = { ...atlas };
  const glFull = measureFrames(gpu, cgl, 7, (i) => gpu.setOverlay({ selectionIds: i % 2 ? [] : ['none'] }));
  const glPan = measureFrames(gpu, cgl, 7, () => (view = { ...view, offsetX: view.offsetX + 10 }));
  // A new text of three characters not seen yet, as the engine's delta brings
  // it: the atlas sends only the rows they took.
  const before = { ...atlas };
  upserted = [{ ...records[1]!, id: 't-new', text: '鑫淼犇' }];
  version++;
  const glNewGlyphs = measureFrames(gpu, cgl, 1, () => {});
  const stats = gpu.getWebGlStats();
  gpu.dispose();
  return {
    texts: 10_000,
    glyphsOnGpu: firstStats?.textGlyphs ?? 0,
    glyphsOnGpuAfterNewText: stats?.textGlyphs ?? 0,
    hybridCount: firstStats?.hybridCount ?? 0,
    textDrawCalls: stats?.textDrawCalls ?? 0,
    canvasFirstFrameMs: canvasFirst.done,
    canvasFullRedrawMs: canvasFull.done,
    canvasPanFrameMs: canvasPan.done,
    webglFirstFrameDoneMs: glFirst.done,
    webglRebuildCallMs: glFull.call,
    webglRebuildDoneMs: glFull.done,
    webglPanCallMs: glPan.call,
    webglPanDoneMs: glPan.done,
    webglNewGlyphsFrameDoneMs: glNewGlyphs.done,
    panSpeedupCall: canvasPan.done / glPan.call,
    panSpeedupDone: canvasPan.done / glPan.done,
    rebuildToCanvasFullDone: glFull.done / canvasFull.done,
    atlasFirstFrameBytes: afterFirst.wholeBytes + afterFirst.rowBytes,
    atlasNewGlyphsWholeBytes: atlas.wholeBytes - before.wholeBytes,
    atlasNewGlyphsRowBytes: atlas.rowBytes - before.rowBytes,
  };
}
