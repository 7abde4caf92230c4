import { describe, expect, it, vi } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import type { WebGlEntityLayer, WebGlFillLayer, WebGlTextLayer } from '../../engine/engineModule';
import { readFrameSettings } from '../canvas/frameSettings';
import { visibleWorldBox, type ViewSnapshot } from '../canvas/view';
import { GlyphAtlas, type GlyphRasterizer } from './glyphAtlas';
import { PART_SLOTS, WebGlEntityBackend } from './webGlEntityBackend';

type Segment = { x1: number; y1: number; x2: number; y2: number; rgb: number[]; dash: number; gap: number; width: number; dist: number };

/**
 * What a fake layer holds, in parts as the engine's layers keep them: a frame
 * drops every part, an update keeps them, `part` empties one and takes the
 * next additions. `flat` lists every part's items in part order after each
 * end of a frame.
 */
function parted<T>(flat: T[]) {
  let parts: T[][] = [[]];
  let current = 0;
  return {
    frame() {
      parts = [[]];
      current = 0;
      flat.length = 0;
    },
    part(index: number) {
      parts[index] = [];
      current = index;
    },
    add(item: T) {
      (parts[current] ??= []).push(item);
    },
    end() {
      flat.length = 0;
      for (const part of parts) if (part) flat.push(...part);
    },
  };
}

function fakeLayers(gl?: WebGL2RenderingContext) {
  const segments: Segment[] = [];
  const lines = parted(segments);
  const joins: { miter: boolean; width: number }[] = [];
  const triangles: number[][] = [];
  const fills = parted(triangles);
  let lost = false;
  const entity = {
    context: () => gl ?? { clearColor() {}, clear() {}, COLOR_BUFFER_BIT: 0x4000 },
    resize() {},
    set_view() {},
    begin_frame() {
      lines.frame();
      joins.length = 0;
    },
    begin_update() {},
    begin_part: (index: number) => lines.part(index),
    add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number) {
      lines.add({ x1, y1, x2, y2, rgb: [r, g, b], dash, gap, width, dist });
    },
    add_segments(data: Float64Array, r: number, g: number, b: number, dash: number, gap: number, width: number) {
      for (let i = 0; i + 5 <= data.length; i += 5) entity.add_segment(data[i]!, data[i + 1]!, data[i + 2]!, data[i + 3]!, r, g, b, dash, gap, width, data[i + 4]!);
    },
    add_join(_x: number, _y: number, _a: number, _b: number, _c: number, _d: number, _r: number, _g: number, _b2: number, _dash: number, _gap: number, width: number, _dist: number, miter: boolean) {
      joins.push({ miter, width });
    },
    end_frame: () => (lines.end(), 1),
    present: () => 1,
    present_without_clear: () => 1,
    has_geometry: () => segments.length > 0,
    bucket_count: () => 1,
    vertex_count: () => segments.length * 2,
    draw_call_count: () => 1,
    is_context_lost: () => lost,
    free_resources() {},
    delete() {},
  };
  const fill = {
    resize() {},
    set_view() {},
    begin_frame: () => fills.frame(),
    begin_update() {},
    begin_part: (index: number) => fills.part(index),
    add_triangle(x1: number, y1: number, x2: number, y2: number, x3: number, y3: number, r: number, g: number, b: number, _a: number) {
      fills.add([x1, y1, x2, y2, x3, y3, r, g, b]);
    },
    add_triangles(data: Float64Array, r: number, g: number, b: number, a: number) {
      for (let i = 0; i + 6 <= data.length; i += 6) fill.add_triangle(data[i]!, data[i + 1]!, data[i + 2]!, data[i + 3]!, data[i + 4]!, data[i + 5]!, r, g, b, a);
    },
    end_frame: () => (fills.end(), 1),
    present: () => 1,
    has_geometry: () => triangles.length > 0,
    triangle_count: () => triangles.length,
    draw_call_count: () => 1,
    is_context_lost: () => lost,
    free_resources() {},
    delete() {},
  };
  return { entity, fill, segments, joins, triangles, lose: () => (lost = true) };
}

const VIEW: ViewSnapshot = { scale: 1, offsetX: 500, offsetY: 500, dpr: 1, widthCss: 1000, heightCss: 1000 };

function settingsWith(vars: Record<string, unknown> = {}, layers: Record<string, unknown>[] = []) {
  return readFrameSettings({ getSysvarValue: (name) => vars[name] ?? null, layers: () => layers });
}

/** Every character an ink box of 30 × 40 pixels (advance 32); '龘' too wide to fit the atlas. */
const boxRasterizer: GlyphRasterizer = {
  measure: (char) => ({ advance: 32, left: 0, right: char === '龘' ? 1100 : 30, ascent: 40, descent: 0 }),
  draw: (_char, _family, width, height) => new Uint8Array(width * height).fill(255, width * 12, width * 14),
};

/** A glyph layer that records its uploads and keeps the texture they make, as the GPU would. */
function fakeTextLayer() {
  const glyphs: number[][] = [];
  const held = parted(glyphs);
  const uploads: string[] = [];
  const texture = { width: 0, bytes: new Uint8Array(0) };
  let kept = 0;
  const layer = {
    resize() {},
    set_view() {},
    begin_frame: () => held.frame(),
    begin_update() {},
    begin_part: (index: number) => held.part(index),
    upload_atlas: (bytes: Uint8Array, w: number, h: number) => {
      uploads.push(`whole ${w}×${h}`);
      texture.width = w;
      texture.bytes = bytes.slice(0, w * h);
    },
    update_atlas_rows: (bytes: Uint8Array, first: number, rows: number) => {
      uploads.push(`rows ${first}+${rows}`);
      texture.bytes.set(bytes.subarray(0, texture.width * rows), first * texture.width);
    },
    add_glyph_quads(numbers: Float64Array) {
      for (let i = 0; i + 17 <= numbers.length; i += 17) held.add(Array.from(numbers.subarray(i, i + 17)));
    },
    end_frame: () => (held.end(), (kept = glyphs.length), glyphs.length > 0 ? 1 : 0),
    present: () => 1,
    has_geometry: () => kept > 0,
    glyph_count: () => glyphs.length,
    free_resources() {},
    delete() {},
  };
  return { layer, glyphs, uploads, texture };
}

/**
 * A WebGL 2 context of `width` × `height` device pixels that accepts every
 * call, enough for the back-end to keep its picture and move it on pans.
 */
function fakeGl(width: number, height: number): WebGL2RenderingContext {
  const known: Record<string, unknown> = {
    drawingBufferWidth: width,
    drawingBufferHeight: height,
    canvas: { width, height },
    NO_ERROR: 0,
    getError: () => 0,
    getProgramParameter: () => true,
    isContextLost: () => false,
  };
  return new Proxy(known, {
    get: (target, prop) => (typeof prop !== 'string' || prop in target ? target[prop as string] : /^[A-Z0-9_]+$/.test(prop) ? 0 : () => ({})),
  }) as unknown as WebGL2RenderingContext;
}

/** With `pans`, the context keeps the picture of VIEW's canvas, and pans draw their strips on layers of their own (`strip`). */
function setup(options: { fills?: boolean; text?: boolean; pans?: boolean } = {}) {
  const fake = fakeLayers(options.pans ? fakeGl(VIEW.widthCss, VIEW.heightCss) : undefined);
  const text = options.text ? fakeTextLayer() : null;
  const strip = { ...fakeLayers(), text: fakeTextLayer() };
  const stripLayers = () => ({
    layer: strip.entity as unknown as WebGlEntityLayer,
    fills: options.fills === false ? null : (strip.fill as unknown as WebGlFillLayer),
    text: text ? (strip.text.layer as unknown as WebGlTextLayer) : null,
  });
  const backend = new WebGlEntityBackend(
    fake.entity as unknown as WebGlEntityLayer,
    options.fills === false ? null : (fake.fill as unknown as WebGlFillLayer),
    null,
    text ? { layer: text.layer as unknown as WebGlTextLayer, atlas: new GlyphAtlas(boxRasterizer) } : null,
    options.pans ? stripLayers : null,
  );
  const draw = (records: DisplayRecord[], more: { selected?: string[]; vars?: Record<string, unknown>; view?: ViewSnapshot; version?: number } = {}) =>
    backend.renderFrame(records, more.view ?? VIEW, {
      selectedIds: new Set(more.selected ?? []),
      settings: settingsWith({ LWDISPLAY: 0, ...more.vars }),
      dataVersion: more.version ?? 1,
    });
  return { ...fake, backend, draw, glyphs: text?.glyphs ?? [], uploads: text?.uploads ?? [], texture: text?.texture ?? null, strip };
}

const rec = (type: string, fields: Record<string, unknown>, id = 'r'): DisplayRecord => ({ id, type, layer: '0', color: '#ff0000', ...fields });

describe('tessellation', () => {
  it.each<[string, DisplayRecord, number]>([
    ['a line', rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0 }), 1],
    ['a circle of 10 px', rec('Circle', { cx: 0, cy: 0, r: 10 }), 16],
    ['a circle of 100 px', rec('Circle', { cx: 0, cy: 0, r: 100 }), 48],
    ['a circle of 1,000 px', rec('Circle', { cx: 0, cy: 0, r: 1000 }), 144],
    ['a circle of 1 px', rec('Circle', { cx: 0, cy: 0, r: 1 }), 8],
    ['a quarter arc of 100 px', rec('Arc', { cx: 0, cy: 0, r: 100, startAngle: 0, endAngle: Math.PI / 2 }), 12],
    ['a small arc keeps 8 steps', rec('Arc', { cx: 0, cy: 0, r: 10, startAngle: 0, endAngle: 0.1 }), 8],
    ['an arc ending below its start runs on through 2π', rec('Arc', { cx: 0, cy: 0, r: 100, startAngle: (3 * Math.PI) / 2, endAngle: 0 }), 12],
    ['an open polyline', rec('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], closed: false }), 2],
    ['a closed polyline', rec('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }], closed: true }), 4],
    ['a bulged polyline span', rec('Polyline', { vertices: [{ x: 0, y: 0, bulge: 1 }, { x: 10, y: 0 }], closed: false }), 12],
    ['a whole ellipse', rec('Ellipse', { cx: 0, cy: 0, mx: 50, my: 0, ratio: 0.5, startParam: 0, endParam: 2 * Math.PI }), 72],
    ['a spline through 3 points', rec('Spline', { controlPoints: [{ x: 0, y: 0 }, { x: 10, y: 10 }, { x: 20, y: 0 }] }), 32],
    ['a spline of fit points', rec('Spline', { controlPoints: [], fitPoints: [{ x: 0, y: 0 }, { x: 10, y: 10 }] }), 1],
    ['an xline', rec('XLine', { ox: 0, oy: 0, dx: 1, dy: 1 }), 1],
    ['a ray', rec('Ray', { ox: 0, oy: 0, dx: 0, dy: 1 }), 1],
    ['a point as a cross', rec('Point', { x: 0, y: 0 }), 2],
    ['a viewport frame', rec('Viewport', { cx: 0, cy: 0, width: 40, height: 20 }), 4],
  ])('%s: %i segments', (_name, record, count) => {
    const t = setup();
    expect(t.draw([record])).toEqual([]);
    expect(t.segments).toHaveLength(count);
  });

  it('an xline spans the view whatever its origin, and a ray only one way', () => {
    const t = setup();
    t.draw([rec('XLine', { ox: 1e7, oy: 0, dx: 1, dy: 0 })]);
    const [s] = t.segments;
    expect(Math.min(s!.x1, s!.x2)).toBeLessThanOrEqual(-500);
    expect(Math.max(s!.x1, s!.x2)).toBeGreaterThanOrEqual(500);
    t.draw([rec('Ray', { ox: 0, oy: 0, dx: 1, dy: 0 })]);
    expect(Math.min(t.segments[0]!.x1, t.segments[0]!.x2)).toBe(0);
  });

  it('dashes run on across vertices, in world units with LTSCALE × linetype scale', () => {
    const t = setup();
    const record = rec('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 40 }, { x: 0, y: 40 }], closed: false, linetype: 'dashed', linetype_scale: 0.5 });
    t.draw([record], { vars: { LTSCALE: 3 }, view: { ...VIEW, scale: 2 } });
    expect(t.segments.map((s) => s.dist)).toEqual([0, 30, 70]);
    // "dashed" is 8 and 4 px per unit of linetype scale; at 2 px per unit that is half in world units.
    expect(t.segments[0]).toMatchObject({ dash: 6, gap: 3 });
    t.draw([rec('Viewport', { cx: 0, cy: 0, width: 40, height: 20 })], { view: { ...VIEW, scale: 2 } });
    expect(t.segments[0]).toMatchObject({ dash: 2, gap: 1.5 });
    expect(t.segments.map((s) => s.dist)).toEqual([0, 40, 60, 100]);
  });

  it('the cross of a point starts each stroke at distance 0, 3 px each way', () => {
    const t = setup();
    t.draw([rec('Point', { x: 0, y: 0 })], { view: { ...VIEW, scale: 3 } });
    expect(t.segments.map((s) => [s.dist, Math.hypot(s.x2 - s.x1, s.y2 - s.y1)])).toEqual([
      [0, 2],
      [0, 2],
    ]);
  });

  it.each<[string, Record<string, unknown>, number, number]>([
    ['thin lines have no joins', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], closed: false, lineweight: 0.3 }, 0, 0],
    ['a thick open path joins at its inner vertex', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], closed: false, lineweight: 0.5 }, 1, 1],
    ['a thick closed path joins at every vertex', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }], closed: true, lineweight: 0.5 }, 4, 1],
  ])('%s', (_name, fields, joins, lwdisplay) => {
    const t = setup();
    t.draw([rec('Polyline', fields)], { vars: { LWDISPLAY: lwdisplay, JOINSTYLE: 1 } });
    expect(t.joins).toHaveLength(joins);
    expect(t.joins.every((j) => j.miter)).toBe(true);
  });

  it.each<[string, Record<string, unknown>, string[], number]>([
    ['LWDISPLAY off: 1 px', { LWDISPLAY: 0 }, [], 1],
    ['LWDISPLAY off, selected: 2 px', { LWDISPLAY: 0 }, ['r'], 2],
    ['LWDISPLAY on: 3.78 px per mm of the record', { LWDISPLAY: 1 }, [], 3.78 * 0.5],
    ['LWDISPLAY on, no record weight: the layer weight', { LWDISPLAY: 1, layerWeight: 0.7 }, [], 3.78 * 0.7],
    ['LWDISPLAY on, neither: LWDEFAULT in hundredths', { LWDISPLAY: 1, LWDEFAULT: 35, noWeight: true }, [], 3.78 * 0.35],
  ])('widths: %s', (_name, vars, selected, width) => {
    const t = setup();
    const layers = vars.layerWeight ? [{ name: '0', lineweight: vars.layerWeight }] : [];
    const lineweight = vars.layerWeight || vars.noWeight ? null : 0.5;
    t.backend.renderFrame([rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0, lineweight })], { ...VIEW, dpr: 2 }, {
      selectedIds: new Set(selected),
      settings: readFrameSettings({ getSysvarValue: (n) => (vars as Record<string, unknown>)[n] ?? null, layers: () => layers }),
      dataVersion: 1,
    });
    expect(t.segments[0]!.width).toBeCloseTo(width * 2);
  });

  it('colours: the record colour, black and ACI 7 shown white, the selection colour', () => {
    const t = setup();
    t.draw([rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0 }), rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0, color: '#000000' }, 'b'), rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0, color: '7' }, 'c'), rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0 }, 's')], {
      selected: ['s'],
    });
    expect(t.segments.map((s) => s.rgb)).toEqual([
      [1, 0, 0],
      [1, 1, 1],
      [1, 1, 1],
      [0, 229 / 255, 1],
    ]);
  });
});

describe('routing', () => {
  const square = [
    { x: 0, y: 0 },
    { x: 10, y: 0 },
    { x: 10, y: 10 },
    { x: 0, y: 10 },
  ];
  const records: DisplayRecord[] = [
    rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0 }, 'line'),
    rec('Text', { x: 0, y: 0, text: 'A', height: 2.5 }, 'text'),
    rec('Hatch', { pattern: 'SOLID', boundaries: [square] }, 'hatch'),
    rec('Solid', { vertices: square }, 'solid'),
    rec('Dimension', { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 10, y: 0 }, defPoint: { x: 0, y: 5 }, textPoint: { x: 5, y: 5 }, measurement: 10 }, 'dim'),
    rec('MLeader', { leaders: [{ vertices: [{ x: 0, y: 0 }, { x: 5, y: 5 }] }], text: 'note', textX: 5, textY: 5 }, 'ml'),
    rec('MLeader', { leaders: [{ vertices: [{ x: 0, y: 0 }, { x: 5, y: 5 }] }], text: '' }, 'ml-bare'),
    rec('Mline', { vertices: square }, 'mline'),
    rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0, clip_boundary: { type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 5, y: 5 }] } }, 'clipped'),
    rec('Circle', { cx: 0, cy: 0, r: 5, visible: false }, 'hidden'),
    rec('Line', { x1: 5000, y1: 5000, x2: 5001, y2: 5000 }, 'far'),
    rec('Hatch', { pattern: 'SOLID', boundaries: [square], clip_boundary: { minX: 0, minY: 0, maxX: 5, maxY: 5 } }, 'clipped-hatch'),
  ];

  it.each<[string, boolean, string[]]>([
    ['with the fill layer', true, ['text', 'dim', 'ml', 'mline', 'clipped', 'clipped-hatch']],
    ['without it (fillBackend=canvas)', false, ['text', 'hatch', 'solid', 'dim', 'ml', 'ml-bare', 'mline', 'clipped', 'clipped-hatch']],
  ])('%s the hybrid list keeps record order', (_name, fills, hybrid) => {
    const t = setup({ fills });
    expect(t.draw(records)!.map((r) => r.id)).toEqual(hybrid);
    expect(t.backend.frameInfo().hybridCount).toBe(hybrid.length);
  });

  it('with the fill layer, fills and annotation geometry go to the GPU and dimension text stays for the canvas', () => {
    const t = setup();
    const hybrid = t.draw(records)!;
    expect([...t.backend.routing.gpuFillIds]).toEqual(['hatch', 'solid']);
    expect([...t.backend.routing.textOnly].map((r) => r.id)).toEqual(['dim', 'ml']);
    expect(hybrid.filter((r) => t.backend.routing.textOnly.has(r)).map((r) => r.id)).toEqual(['dim', 'ml']);
    // Two triangles each for the hatch and the solid, two arrows and one leader arrow.
    expect(t.triangles).toHaveLength(2 + 2 + 2 + 2);
    expect(t.backend.frameInfo().fillTriangles).toBe(8);
  });

  it('without the fill layer nothing reaches it', () => {
    const t = setup({ fills: false });
    t.draw(records);
    expect(t.backend.frameInfo().fillTriangles).toBe(0);
    expect(t.backend.routing.gpuFillIds.size).toBe(0);
  });

  it.each<[string, DisplayRecord]>([
    ['a line without its end', rec('Line', { x1: 0, y1: 0, x2: 10 })],
    ['a line at infinity', rec('Line', { x1: 0, y1: 0, x2: Infinity, y2: 0 })],
    ['a circle of radius 0', rec('Circle', { cx: 0, cy: 0, r: 0 })],
    ['a circle of NaN radius', rec('Circle', { cx: 0, cy: 0, r: NaN })],
    ['an arc of no sweep', rec('Arc', { cx: 0, cy: 0, r: 5, startAngle: 1, endAngle: 1 })],
    ['an arc of negative radius', rec('Arc', { cx: 0, cy: 0, r: -5, startAngle: 0, endAngle: 1 })],
    ['a polyline with a broken vertex', rec('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 'a', y: 1 }, { x: 5, y: 5 }] })],
    ['a polyline of one vertex', rec('Polyline', { vertices: [{ x: 0, y: 0 }] })],
    ['an ellipse without a centre', rec('Ellipse', { mx: 5, my: 0, ratio: 0.5 })],
    ['a spline of one point', rec('Spline', { controlPoints: [{ x: 0, y: 0 }] })],
    ['a viewport of no width', rec('Viewport', { cx: 0, cy: 0, width: 0, height: 5 })],
    ['a point without y', rec('Point', { x: 0 })],
    ['a hatch with empty loops', rec('Hatch', { pattern: 'SOLID', boundaries: [[], []] })],
    ['a hatch with no boundaries', rec('Hatch', { pattern: 'SOLID', boundaries: 'x' })],
    ['a solid of two vertices', rec('Solid', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] })],
    ['a solid with a broken vertex', rec('Solid', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }, null] })],
    ['geometry that is not an object', rec('Line', { geometry: 5 })],
  ])('%s draws nothing and does not throw', (_name, record) => {
    const t = setup();
    expect(t.draw([record])).toEqual([]);
    expect(t.segments).toHaveLength(0);
    expect(t.triangles).toHaveLength(0);
  });

  it('answers null once the context is lost', () => {
    const t = setup();
    expect(t.backend.available()).toBe(true);
    t.lose();
    expect(t.backend.available()).toBe(false);
    expect(t.draw([rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0 })])).toBeNull();
  });

  it('presentView: false with nothing kept, else the kept geometry shown', () => {
    const t = setup();
    expect(t.backend.presentView({ scale: 2, offsetX: 0, offsetY: 0 })).toBe(false);
    t.draw([rec('Line', { x1: 0, y1: 0, x2: 1, y2: 0 })]);
    expect(t.backend.presentView({ scale: 2, offsetX: 0, offsetY: 0 })).toBe(true);
  });
});

describe('fills and annotations', () => {
  it('a solid is filled and outlined, closing side included, undashed', () => {
    const t = setup();
    t.draw([rec('Solid', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], linetype: 'dashed' })]);
    expect(t.triangles).toHaveLength(1);
    expect(t.segments).toHaveLength(3);
    expect(t.segments.every((s) => s.dash === 0)).toBe(true);
  });

  it('a fill of more than 10,000 points goes to the canvas', () => {
    const t = setup();
    const ring = Array.from({ length: 10_001 }, (_, i) => ({ x: Math.cos((2 * Math.PI * i) / 10_001) * 100, y: Math.sin((2 * Math.PI * i) / 10_001) * 100 }));
    const big = rec('Hatch', { pattern: 'SOLID', boundaries: [ring] }, 'big');
    expect(t.draw([big])!.map((r) => r.id)).toEqual(['big']);
    expect(t.triangles).toHaveLength(0);
  });

  it('pattern lines are the record\'s segments, drawn anew when the hatch moves', () => {
    const t = setup();
    const square = (dx: number) => [
      { x: dx, y: 0 },
      { x: dx + 100, y: 0 },
      { x: dx + 100, y: 100 },
      { x: dx, y: 100 },
    ];
    const lines = (dx: number) => Array.from({ length: 11 }, (_, i) => [dx, i * 10, dx + 100, i * 10]).flat();
    const hatch = (dx: number) => rec('Hatch', { pattern: 'ANSI31', boundaries: [square(dx)], areaLoops: [0], solidFill: false, patternSegments: lines(dx) });
    t.draw([hatch(0)]);
    expect(t.segments.map((s) => [s.x1, s.y1, s.x2, s.y2]).flat()).toEqual(lines(0));
    t.draw([hatch(200)], { version: 2 });
    expect(t.segments.map((s) => [s.x1, s.y1, s.x2, s.y2]).flat()).toEqual(lines(200));
  });

  it.each([
    ['every loop', {}, 100 * 100 - 20 * 20],
    ['the outermost loop alone (islands ignored)', { areaLoops: [0] }, 100 * 100],
  ])('a solid hatch fills %s by the even-odd rule', (_name, keys, filledArea) => {
    const t = setup();
    const outer = [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 100 }, { x: 0, y: 100 }];
    const hole = [{ x: 40, y: 40 }, { x: 60, y: 40 }, { x: 60, y: 60 }, { x: 40, y: 60 }];
    t.draw([rec('Hatch', { pattern: 'SOLID', solidFill: true, boundaries: [outer, hole], ...keys })]);
    const area = t.triangles.reduce((sum, tri) => sum + Math.abs((tri[2]! - tri[0]!) * (tri[5]! - tri[1]!) - (tri[4]! - tri[0]!) * (tri[3]! - tri[1]!)) / 2, 0);
    expect(area).toBeCloseTo(filledArea, 6);
  });

  it.each<[string, Record<string, unknown>, string[], number[][]]>([
    ['the record colour', {}, [], [[1, 0, 0]]],
    ['DIMCLRE and DIMCLRD', { DIMCLRE: '#00ff00', DIMCLRD: '#0000ff' }, [], [[0, 1, 0], [0, 1, 0], [0, 0, 1]]],
    ['the record over the variables', { DIMCLRE: '#00ff00', DIMCLRD: '#0000ff', own: true }, [], [[1, 1, 0], [1, 1, 0], [1, 0, 1]]],
    ['ByLayer leaves the record colour', { DIMCLRE: 'ByLayer', DIMCLRD: 'ByBlock' }, [], [[1, 0, 0]]],
    ['the selection over all', { DIMCLRE: '#00ff00', DIMCLRD: '#0000ff' }, ['r'], [[0, 229 / 255, 1]]],
  ])('dimension colours: %s', (_name, vars, selected, colours) => {
    const t = setup();
    const own = vars.own ? { dimclre: '#ffff00', dimclrd: '#ff00ff' } : {};
    t.draw([rec('Dimension', { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 10, y: 0 }, defPoint: { x: 0, y: 5 }, measurement: 10, textPoint: { x: 5, y: 5 }, ...own })], { vars, selected });
    const seen = [...new Set(t.segments.map((s) => JSON.stringify(s.rgb)))].map((s) => JSON.parse(s) as number[]);
    expect(seen).toEqual([...new Set(colours.map((c) => JSON.stringify(c)))].map((s) => JSON.parse(s)));
    // Extension lines, the dimension line either side of its value, and an
    // arrow at each end in the line colour.
    expect(t.segments).toHaveLength(4);
    expect(t.triangles.map((tr) => tr.slice(6))).toEqual([colours.at(-1), colours.at(-1)]);
  });

  it('ticks in place of arrows with DIMTSZ', () => {
    const t = setup();
    t.draw([rec('Dimension', { dimType: 'Aligned', p1: { x: 0, y: 0 }, p2: { x: 10, y: 0 }, defPoint: { x: 0, y: 5 }, measurement: 10 })], { vars: { DIMTSZ: 1 } });
    expect(t.triangles).toHaveLength(0);
    // Two extension lines, the dimension line in two about its value, two ticks.
    expect(t.segments).toHaveLength(6);
  });

  it('a multileader: leader segments and one arrow triangle per leader', () => {
    const t = setup();
    t.draw([rec('MLeader', { leaders: [{ vertices: [{ x: 0, y: 0 }, { x: 5, y: 5 }, { x: 10, y: 5 }] }, { vertices: [{ x: 0, y: 10 }, { x: 5, y: 5 }] }], text: '' })]);
    expect(t.segments).toHaveLength(3);
    expect(t.triangles).toHaveLength(2);
  });
});

describe('text on the glyph layer', () => {
  const text = (id: string, fields: Record<string, unknown>) => rec('Text', { x: 0, y: 0, height: 2.5, ...fields }, id);
  const dim = (id = 'dim') =>
    rec('Dimension', { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 10, y: 0 }, defPoint: { x: 0, y: 5 }, textPoint: { x: 5, y: 5 }, measurement: 10 }, id);
  const leader = (id = 'ml') => rec('MLeader', { leaders: [{ vertices: [{ x: 0, y: 0 }, { x: 5, y: 5 }] }], text: 'note', textX: 5, textY: 5 }, id);

  it.each<[string, { fills: boolean }, DisplayRecord[], string[], number, string[], string[]]>([
    // name, layers, records, hybrid ids, glyphs, text-only ids, geometry-only ids
    ['Text records are drawn as glyphs', { fills: true }, [text('a', { text: 'AB' }), text('b', { text: 'C' })], [], 3, [], []],
    ['a Text whose glyph does not fit the atlas goes whole to the canvas', { fills: true }, [text('a', { text: 'A龘B' }), text('b', { text: 'C' })], ['a'], 1, [], []],
    ['dimension geometry and label on the GPU', { fills: true }, [dim()], [], 5, [], []],
    ['a multileader wholly on the GPU', { fills: true }, [leader()], [], 4, [], []],
    ['without the fill layer a dimension leaves its geometry to the canvas', { fills: false }, [dim()], ['dim'], 5, [], ['dim']],
    ['without the fill layer a multileader too', { fills: false }, [leader()], ['ml'], 4, [], ['ml']],
    ['a label that does not fit leaves the text to the canvas', { fills: true }, [rec('Dimension', { dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 10, y: 0 }, textOverride: '龘', textPoint: { x: 5, y: 5 } }, 'dim')], ['dim'], 0, ['dim'], []],
    ['with neither part on the GPU the canvas draws it all', { fills: false }, [rec('MLeader', { leaders: [], text: '龘' }, 'ml')], ['ml'], 0, [], []],
  ])('%s', (_name, layers, records, hybrid, glyphs, textOnly, geometryOnly) => {
    const t = setup({ ...layers, text: true });
    expect(t.draw(records)!.map((r) => r.id)).toEqual(hybrid);
    expect(t.glyphs).toHaveLength(glyphs);
    expect(t.backend.frameInfo().textGlyphs).toBe(glyphs);
    expect([...t.backend.routing.textOnly].map((r) => r.id)).toEqual(textOnly);
    expect([...t.backend.routing.geometryOnly].map((r) => r.id)).toEqual(geometryOnly);
  });

  // A text drawn before is sent from its kept glyph numbers: whatever changed
  // since, the glyphs must be those laid out anew by a back-end whose atlas
  // holds the same glyphs (it drew a copy of the record).
  it.each<[string, (t: DisplayRecord) => { records: DisplayRecord[]; selected?: string[]; view?: ViewSnapshot }, string[]]>([
    ['nothing', (t) => ({ records: [t] }), []],
    ['the selection', (t) => ({ records: [t], selected: ['t'] }), []],
    ['the record (a new object)', (t) => ({ records: [{ ...t, x: 7, text: 'B\\LA' }] }), []],
    ['the scale (underlines are a device pixel at least)', (t) => ({ records: [t], view: { ...VIEW, scale: 0.25 } }), []],
    ['the text, which no longer fits', (t) => ({ records: [{ ...t, text: 'A龘' }] }), ['t']],
  ])('a text drawn again after a change of %s sends what a first layout sends', (_name, change, hybrid) => {
    const t = text('t', { text: 'A\\LB\\l', height: 2.5 });
    const drawnBefore = setup({ text: true });
    drawnBefore.draw([t]);
    drawnBefore.draw([t]);
    const laidOutAnew = setup({ text: true });
    laidOutAnew.draw([{ ...t }]);
    const next = change(t);
    expect(drawnBefore.draw(next.records, next)!.map((r) => r.id)).toEqual(hybrid);
    expect(laidOutAnew.draw(next.records, next)!.map((r) => r.id)).toEqual(hybrid);
    expect(drawnBefore.glyphs).toEqual(laidOutAnew.glyphs);
    expect(drawnBefore.glyphs.length > 0).toBe(hybrid.length === 0);
  });

  it('without the glyph layer (textBackend=canvas) every Text record goes to the canvas', () => {
    const t = setup();
    expect(t.draw([text('a', { text: 'AB' }), text('b', { text: 'C', x: 1e6 })])!.map((r) => r.id)).toEqual(['a', 'b']);
  });

  it('text outside the view is neither drawn nor left to the canvas', () => {
    const t = setup({ text: true });
    expect(t.draw([text('far', { text: 'AB', x: 1e6 })])).toEqual([]);
    expect(t.glyphs).toHaveLength(0);
  });

  it('colours: the record, the selection, a run of its own', () => {
    const t = setup({ text: true });
    t.draw([text('a', { text: 'A', color: '#00ff00' }), text('b', { text: 'B' }), text('c', { text: '{\\C5;C}' })], { selected: ['b'] });
    expect(t.glyphs.map((g) => g.slice(12, 15))).toEqual([
      [0, 1, 0],
      [0, 229 / 255, 1],
      [0, 0, 1],
    ]);
  });

  it('the atlas goes up whole first, then only when it gained glyphs, and then only their rows', () => {
    const t = setup({ text: true });
    t.draw([text('a', { text: 'AB' })]);
    t.draw([text('a', { text: 'AB' })]);
    t.draw([text('a', { text: 'ABC' })]);
    expect(t.uploads).toEqual(['whole 1024×1024', 'rows 0+60']);
  });

  it('a pan strip that brings in new glyphs sends its glyph layer only their rows, and draws them as a whole frame does', () => {
    const t = setup({ text: true, pans: true });
    // Each pan of 200 pixels to the left brings one more text into the strip at the right, with glyphs not met before.
    const records = [text('a', { text: 'AB' }), text('b', { text: 'CD', x: 600 }), text('c', { text: 'E', x: 800 })];
    expect(t.draw(records)).toEqual([]);
    const atlas = t.backend.atlas!;
    const firstDifference = (held: Uint8Array) => (held.length === atlas.pixels.length ? held.findIndex((v, i) => v !== atlas.pixels[i]) : -2);
    const stripGlyphs: number[] = [];
    for (const offsetX of [300, 100]) {
      expect(t.backend.presentView({ ...VIEW, offsetX })).toBe(true);
      expect(t.backend.frameInfo().shown).toBe('moved');
      stripGlyphs.push(t.strip.text.glyphs.length);
      expect(firstDifference(t.strip.text.texture.bytes), `the strip layer's atlas after the pan to ${offsetX}`).toBe(-1);
    }
    expect(stripGlyphs).toEqual([2, 1]);
    expect(t.strip.text.uploads).toEqual(['whole 1024×1024', 'rows 0+60']);
    expect(t.uploads, 'the main glyph layer is not sent anything by a pan').toEqual(['whole 1024×1024']);

    const lastStrip = t.strip.text.glyphs.map((g) => [...g]);
    t.draw(records, { view: { ...VIEW, offsetX: 100 } });
    expect(t.uploads).toEqual(['whole 1024×1024', 'rows 0+60']);
    expect(firstDifference(t.texture!.bytes), "the main layer's atlas after the frame").toBe(-1);
    expect(t.glyphs).toHaveLength(5);
    for (const glyph of lastStrip) expect(t.glyphs).toContainEqual(glyph);
  });

  it.each<[string, Record<string, unknown>]>([
    ['empty text', { text: '' }],
    ['a height that is not finite', { text: 'A', height: Infinity }],
    ['a position that is not finite', { text: 'A', x: -Infinity }],
    ['an unknown font', { text: 'A', fontFile: 'nothing.shx', styleName: 42 }],
    ['text that is not a string', { text: 12 }],
  ])('%s never throws', (_name, fields) => {
    const t = setup({ text: true });
    expect(() => t.draw([text('a', fields)])).not.toThrow();
  });

  it('presentView shows kept text even when no line is kept', () => {
    const t = setup({ text: true });
    t.draw([text('a', { text: 'A' })]);
    expect(t.backend.presentView({ scale: 2, offsetX: 0, offsetY: 0 })).toBe(true);
    expect(t.backend.frameInfo().textDrawCalls).toBe(1);
  });
});

describe('frames of the cache slots', () => {
  const at = (id: string, x: number, y: number): DisplayRecord => rec('Line', { x1: x, y1: y, x2: x + 10, y2: y }, id);
  const frame = (t: ReturnType<typeof setup>, slots: DisplaySlots) =>
    t.backend.renderFrame(slots, VIEW, { selectedIds: new Set(), settings: settingsWith({ LWDISPLAY: 0 }), dataVersion: slots.revision + 1 });

  it('draw a delta: a removed line gone, a changed one at its new place, a new one drawn, and lines off the view left out', () => {
    const t = setup();
    const slots = new DisplaySlots([at('a', 0, 0), at('b', 20, 0), at('off', 5000, 5000)]);
    frame(t, slots);
    expect(t.segments.map((s) => [s.x1, s.y1])).toEqual([
      [0, 0],
      [20, 0],
    ]);
    slots.apply({ version: 2, fullResync: false, removed: ['a'], upserted: [at('b', 40, 40), at('c', 60, 0)] });
    frame(t, slots);
    expect(t.segments.map((s) => [s.x1, s.y1])).toEqual([
      [40, 40],
      [60, 0],
    ]);
  });

  it('hand the canvas what it draws wherever it lies, in list order, as a walk of the whole list does', () => {
    const t = setup({ text: false });
    const list = [
      rec('Image', { x: 5000, y: 5000 }, 'image'),
      at('a', 0, 0),
      rec('Text', { x: -5000, y: 0, text: 'far', height: 2.5 }, 'text'),
      rec('Line', { x1: 9000, y1: 0, x2: 9001, y2: 0, insert_id: 'ref', clip_boundary: { type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] } }, 'clipped'),
    ];
    const walked = t.draw(list)!.map((r) => r.id);
    const slots = new DisplaySlots(list.slice());
    expect(frame(t, slots)!.map((r) => r.id)).toEqual(walked);
    slots.apply({ version: 2, fullResync: false, removed: [], upserted: [at('b', 0, 10)] });
    expect(frame(t, slots)!.map((r) => r.id)).toEqual(walked);
    expect(walked).toEqual(['image', 'text', 'clipped']);
  });
});

describe('parts of the picture', () => {
  // Lines in rows of 100 across the view, two parts and a bit of slots.
  const line = (i: number, dx = 0): DisplayRecord => rec('Line', { x1: (i % 100) * 5 - 250 + dx, y1: Math.floor(i / 100) * 2 - 300, x2: (i % 100) * 5 - 248 + dx, y2: Math.floor(i / 100) * 2 - 300 }, `l${i}`);
  const many = () => Array.from({ length: 2 * PART_SLOTS + 100 }, (_, i) => line(i));
  const frame = (t: ReturnType<typeof setup>, slots: DisplaySlots, view = VIEW, vars: Record<string, unknown> = {}) =>
    t.backend.renderFrame(slots, view, { selectedIds: new Set(), settings: settingsWith({ LWDISPLAY: 0, ...vars }), dataVersion: slots.revision + 1 });
  const points = (t: ReturnType<typeof setup>) => t.segments.map((s) => `${s.x1},${s.y1}`);
  /** The picture a new back-end makes of the same records. */
  const fresh = (slots: DisplaySlots, view = VIEW) => {
    const u = setup();
    frame(u, new DisplaySlots(slots.records().slice()), view);
    return points(u);
  };

  it('an edit inside one part builds that part again, and the picture is the one a new frame makes', () => {
    const t = setup();
    const slots = new DisplaySlots(many());
    frame(t, slots);
    const frames = vi.spyOn(t.entity, 'begin_frame');
    const updates = vi.spyOn(t.entity, 'begin_update');
    const parts = vi.spyOn(t.entity, 'begin_part');
    slots.apply({ version: 2, fullResync: false, removed: [`l${PART_SLOTS + 1}`], upserted: [line(PART_SLOTS + 7, 3)] });
    frame(t, slots);
    expect(frames).not.toHaveBeenCalled();
    expect(updates).toHaveBeenCalledTimes(1);
    expect(parts.mock.calls).toEqual([[1]]);
    expect(points(t)).toEqual(fresh(slots));
    expect(points(t)).toContain(`${((PART_SLOTS + 7) % 100) * 5 - 250 + 3},${Math.floor((PART_SLOTS + 7) / 100) * 2 - 300}`);

    // Nothing changed: the parts are drawn again as they are.
    parts.mockClear();
    frame(t, slots);
    expect(parts).not.toHaveBeenCalled();
    expect(points(t)).toEqual(fresh(slots));
  });

  it.each<[string, (slots: DisplaySlots) => { view?: ViewSnapshot; vars?: Record<string, unknown> }]>([
    ['a scale far from the whole frame\'s', () => ({ view: { ...VIEW, scale: 20 } })],
    ['another pixel ratio', () => ({ view: { ...VIEW, dpr: 2 } })],
    ['a pan far from the whole frame\'s centre', () => ({ view: { ...VIEW, offsetX: VIEW.offsetX + 100_000 } })],
    ['other settings', () => ({ vars: { LTSCALE: 2 } })],
    ['changes in most parts', (slots) => (slots.apply({ version: 2, fullResync: false, removed: ['l1', `l${PART_SLOTS + 1}`], upserted: [] }), {})],
  ])('%s builds the whole frame', (_name, change) => {
    const t = setup();
    const slots = new DisplaySlots(many());
    frame(t, slots);
    const frames = vi.spyOn(t.entity, 'begin_frame');
    const updates = vi.spyOn(t.entity, 'begin_update');
    const { view, vars } = change(slots);
    frame(t, slots, view, vars);
    expect(frames).toHaveBeenCalledTimes(1);
    expect(updates).not.toHaveBeenCalled();
    expect(points(t)).toEqual(fresh(slots, view));
  });

  /** The view zoomed by `factor` about the middle of the canvas (1000 × 1000 device pixels). */
  const zoomed = (factor: number, base: ViewSnapshot = VIEW): ViewSnapshot => ({
    ...base,
    scale: base.scale * factor,
    offsetX: 500 - factor * (500 - base.offsetX),
    offsetY: 500 + factor * (base.offsetY - 500),
  });
  /** The segments a view shows (kept parts may hold more, beyond it), with their dashes. */
  const drawnWithDash = (t: ReturnType<typeof setup>, view: ViewSnapshot) => {
    const box = visibleWorldBox(view, 2);
    return t.segments
      .filter((s) => Math.max(s.x1, s.x2) >= box.minX && Math.min(s.x1, s.x2) <= box.maxX && Math.max(s.y1, s.y2) >= box.minY && Math.min(s.y1, s.y2) <= box.maxY)
      .map((s) => `${s.x1},${s.y1} ${s.dash}`);
  };
  const freshWithDash = (slots: DisplaySlots, view: ViewSnapshot) => {
    const u = setup();
    frame(u, new DisplaySlots(slots.records().slice()), view);
    return drawnWithDash(u, view);
  };
  const panned = { ...VIEW, offsetX: 510, offsetY: 480 };

  it.each<[string, DisplayRecord, [string, ViewSnapshot, number[]][]]>([
    [
      'a dashed line, its dashes sized in pixels',
      rec('Line', { x1: 0, y1: 0, x2: 100, y2: 0, linetype: 'dashed' }, 'dashed'),
      [
        ['a pan keeps every part', panned, []],
        ['a zoom builds its part again', zoomed(1.25, panned), [1]],
        ['and so does a zoom out', zoomed(0.5), [1]],
      ],
    ],
    [
      'a small circle, which keeps its few segments until it grows or shrinks past a step on screen',
      rec('Circle', { cx: 0, cy: 0, r: 0.5 }, 'circle'),
      [
        ['a pan keeps every part', panned, []],
        ['a small zoom too', zoomed(1.25, panned), []],
        ['a zoom out shows nothing left out', zoomed(0.75), []],
        ['a zoom out that leaves it within a quarter pixel of its centre builds its part again', zoomed(0.5), [1]],
        ['a zoom that grows the circle on screen builds its part again', zoomed(4), [1]],
      ],
    ],
  ])('after a pan or zoom only the parts whose geometry the view changes are built again: %s', (_name, special, cases) => {
    const t = setup();
    const records = many();
    records[PART_SLOTS + 5] = special;
    const slots = new DisplaySlots(records);
    frame(t, slots);
    const frames = vi.spyOn(t.entity, 'begin_frame');
    const parts = vi.spyOn(t.entity, 'begin_part');
    for (const [name, view, built] of cases) {
      parts.mockClear();
      frame(t, slots, view);
      expect(parts.mock.calls.map(([p]) => p), name).toEqual(built);
      expect(drawnWithDash(t, view), name).toEqual(freshWithDash(slots, view));
    }
    expect(frames).not.toHaveBeenCalled();
  });

  it('a view that shows records a part left out builds that part again', () => {
    const t = setup();
    const slots = new DisplaySlots(many());
    // Zoomed in on the bottom rows, which part 0 holds: the other parts leave their records out.
    const close = zoomed(4, { ...VIEW, offsetY: 500 - 250 });
    frame(t, slots, close);
    const parts = vi.spyOn(t.entity, 'begin_part');
    frame(t, slots, zoomed(1.5, close));
    expect(parts.mock.calls.map(([p]) => p), 'a zoom in shows nothing left out').toEqual([]);
    const up = { ...close, offsetY: close.offsetY + 500 };
    frame(t, slots, up);
    expect(parts.mock.calls.length, 'a pan uncovers what was left out').toBeGreaterThan(0);
    expect(drawnWithDash(t, up)).toEqual(freshWithDash(slots, up));
  });

  it('a record added after the last slot goes in a part of its own, drawn last', () => {
    const t = setup();
    const slots = new DisplaySlots(many());
    frame(t, slots);
    const parts = vi.spyOn(t.entity, 'begin_part');
    slots.apply({ version: 2, fullResync: false, removed: [], upserted: [rec('Line', { x1: 1, y1: 1, x2: 2, y2: 2 }, 'new')] });
    frame(t, slots);
    expect(parts.mock.calls).toEqual([[2]]);
    expect(points(t).at(-1)).toBe('1,1');
    expect(points(t)).toEqual(fresh(slots));
  });
});

describe("the selection's highlight", () => {
  const CYAN = JSON.stringify([0, 229 / 255, 1]);
  /** A highlighted line at y: 2 px wide, as two one-pixel lines half a pixel either side (VIEW: a unit a pixel). */
  const highlightAt = (y: number) => [`${y - 0.5} ${CYAN} 1`, `${y + 0.5} ${CYAN} 1`];
  const records = [rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0 }, 'a'), rec('Line', { x1: 0, y1: 5, x2: 10, y2: 5, color: '#00ff00' }, 'b')];

  /** The main layers keep their picture (a context that copies it); each layer set made later is a fake of its own. */
  function highlightSetup(layersForMore = true) {
    const main = fakeLayers(fakeGl(VIEW.widthCss, VIEW.heightCss));
    const made: ReturnType<typeof fakeLayers>[] = [];
    const more = () => {
      const f = fakeLayers();
      made.push(f);
      return { layer: f.entity as unknown as WebGlEntityLayer, fills: f.fill as unknown as WebGlFillLayer, text: null };
    };
    const backend = new WebGlEntityBackend(main.entity as unknown as WebGlEntityLayer, main.fill as unknown as WebGlFillLayer, null, null, layersForMore ? more : null);
    const draw = (selected: string[]) =>
      backend.renderFrame(records, VIEW, { selectedIds: new Set(selected), settings: settingsWith({ LWDISPLAY: 0 }), dataVersion: 1 });
    const drawn = (f: ReturnType<typeof fakeLayers>) => f.segments.map((s) => `${s.y1} ${JSON.stringify(s.rgb)} ${s.width}`);
    return { main, made, backend, draw, drawn };
  }

  it('a frame draws the picture without the selection and the selected records over it in the selection colour', () => {
    const t = highlightSetup();
    t.draw(['a']);
    expect(t.drawn(t.main)).toEqual(['0 [1,0,0] 1', '5 [0,1,0] 1']);
    expect(t.made).toHaveLength(1);
    expect(t.drawn(t.made[0]!)).toEqual(highlightAt(0));
    expect(t.backend.frameInfo()).toMatchObject({ shown: 'built', highlighted: 1 });
  });

  it.each<[string, string[], string[]]>([
    ['another record', ['b'], highlightAt(5)],
    ['both records', ['a', 'b'], [...highlightAt(0), ...highlightAt(5)]],
    ['nothing', [], []],
  ])('a change of selection to %s draws the highlight alone and leaves the frame\'s batches', (_name, selection, highlighted) => {
    const t = highlightSetup();
    t.draw(['a']);
    const mainBegins = vi.spyOn(t.main.entity, 'begin_frame');
    const mainSegments = t.drawn(t.main);
    expect(t.backend.showSelection(new Set(selection), VIEW)).toBe(true);
    expect(mainBegins).not.toHaveBeenCalled();
    expect(t.drawn(t.main)).toEqual(mainSegments);
    expect(t.drawn(t.made[0]!)).toEqual(highlighted);
    expect(t.backend.frameInfo()).toMatchObject({ shown: 'selection', highlighted: selection.length });
  });

  it('a pan or zoom shows the kept highlight again over the kept picture', () => {
    const t = highlightSetup();
    t.draw(['a']);
    const over = vi.spyOn(t.made[0]!.entity, 'present_without_clear');
    expect(t.backend.presentView({ ...VIEW, scale: 2 })).toBe(true);
    expect(over).toHaveBeenCalledTimes(1);
    t.backend.showSelection(new Set(), VIEW);
    t.backend.presentView({ ...VIEW, scale: 3 });
    expect(over, 'an empty highlight is not drawn').toHaveBeenCalledTimes(1);
  });

  it('without layers for the highlight the selection is drawn in place, and a change of it needs a new frame', () => {
    const t = highlightSetup(false);
    t.draw(['a']);
    expect(t.drawn(t.main)).toEqual([`0 ${CYAN} 2`, '5 [0,1,0] 1']);
    expect(t.backend.showSelection(new Set(['b']), VIEW)).toBe(false);
  });
});
