import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { drawOrder, usableClip } from './clipGroups';
import { dimensionText, readableAngle } from './dimensionPainter';
import { polylinePoints } from './entityPainter';
import { fontFamilyFor } from './fonts';
import { readFrameSettings } from './frameSettings';
import { gridStep } from './gridPainter';
import { clipInfiniteLine } from './infiniteLines';
import { isSelected, lineWidth, normalizeColor } from './recordStyle';
import type { ViewSnapshot } from './view';
import { inViewport } from './viewportTest';

const rec = (extra: Partial<DisplayRecord>): DisplayRecord => ({ id: 'r', type: 'Line', layer: '0', color: '#ffffff', ...extra });
const settingsWith = (vars: Record<string, unknown>, layers: Record<string, unknown>[] = []) =>
  readFrameSettings({ getSysvarValue: (n) => vars[n] ?? null, layers: () => layers });

describe('colours and selection', () => {
  it.each([
    [undefined, '#FFFFFF'],
    ['#000000', '#FFFFFF'],
    ['#ab12cd', '#AB12CD'],
    ['1', '#FF0000'],
    ['nonsense', '#FFFFFF'],
  ])('record colour %s shows as %s', (color, shown) => {
    expect(normalizeColor(color)).toBe(shown);
  });

  it('a block reference selected by its id highlights the records it produced', () => {
    const selection = new Set(['ref-1']);
    expect(isSelected(rec({ id: 'block-line', insert_id: 'ref-1' }), selection)).toBe(true);
    expect(isSelected(rec({ id: 'block-line', insert_id: 'ref-2' }), selection)).toBe(false);
    expect(isSelected(rec({ id: 'ref-1' }), selection)).toBe(true);
  });
});

describe('line widths', () => {
  it('with LWDISPLAY 0 every line is 1 px, selected 2 px', () => {
    const settings = settingsWith({ LWDISPLAY: 0 });
    expect(lineWidth(rec({ lineweight: 2 }), settings, false)).toBe(1);
    expect(lineWidth(rec({ lineweight: 2 }), settings, true)).toBe(2);
  });

  it.each([
    ['its own lineweight', rec({ lineweight: 0.5 }), {}, 3.78 * 0.5],
    ['its layer lineweight', rec({ layer: 'Walls', lineweight: null }), {}, 3.78 * 0.7],
    ['LWDEFAULT in hundredths', rec({ layer: 'x' }), { LWDEFAULT: 50 }, 3.78 * 0.5],
    ['the default 0.25 mm', rec({ layer: 'x' }), { LWDEFAULT: 'bad' }, 3.78 * 0.25],
    ['at least 0.5 px', rec({ lineweight: 0.01 }), {}, 0.5],
  ])('shows %s', (_name, record, vars, width) => {
    const settings = settingsWith({ LWDISPLAY: 1, ...vars }, [{ name: 'WALLS', lineweight: 0.7 }]);
    expect(lineWidth(record, settings, false)).toBeCloseTo(width, 9);
  });
});

describe('what is on the canvas', () => {
  const view: ViewSnapshot = { scale: 1, offsetX: 0, offsetY: 100, dpr: 1, widthCss: 200, heightCss: 100 };

  it.each([
    ['a line inside', rec({ x1: 10, y1: 10, x2: 20, y2: 20 }), true],
    ['a line far away', rec({ x1: 1000, y1: 10, x2: 1020, y2: 20 }), false],
    ['a circle overlapping the edge', rec({ type: 'Circle', cx: -10, cy: 50, r: 15 }), true],
    ['a line 1 px above the canvas, within the margin', rec({ x1: 10, y1: 101, x2: 20, y2: 101 }), true],
    ['a line 3 px above the canvas', rec({ x1: 20, y1: 103, x2: 10, y2: 103 }), false],
    ['a circle wholly below the canvas', rec({ type: 'Circle', cx: 50, cy: -20, r: 15 }), false],
    ['a box of negative width reaching into the margin', rec({ type: 'Viewport', cx: 203, cy: 50, width: -4, height: 4 }), true],
    ['a box of negative width past the margin', rec({ type: 'Viewport', cx: 206, cy: 50, width: -4, height: 4 }), false],
    ['a point far away', rec({ type: 'Point', x: 5000, y: 5000 }), false],
    ['a long text starting left of the canvas', rec({ type: 'Text', x: -300, y: 50, height: 10, rotation: 0, text: 'x'.repeat(60) }), true],
    ['a short text left of the canvas', rec({ type: 'Text', x: -300, y: 50, height: 10, rotation: 0, text: 'xy' }), false],
    ['a ray', rec({ type: 'Ray', ox: 1e9, oy: 0, dx: 1, dy: 0 }), true],
    ['a record without known keys', rec({ type: 'TABLE' }), true],
  ])('%s', (_name, record, shown) => {
    expect(inViewport(record, view)).toBe(shown);
  });

  const box = { minX: 0, minY: 0, maxX: 100, maxY: 50 };
  it('an xline whose origin is far away is cut to the box, not at a fixed length', () => {
    const segment = clipInfiniteLine({ x: -1e12, y: 25 }, { x: 1, y: 0 }, box, true);
    expect(segment).toEqual([{ x: 0, y: 25 }, { x: 100, y: 25 }]);
  });

  it('a ray pointing away from the box is not drawn; one pointing into it starts at its origin', () => {
    expect(clipInfiniteLine({ x: 150, y: 25 }, { x: 1, y: 0 }, box, false)).toBeNull();
    expect(clipInfiniteLine({ x: 50, y: 25 }, { x: 0, y: 3 }, box, false)).toEqual([{ x: 50, y: 25 }, { x: 50, y: 50 }]);
  });

  it('a line that misses the box is not drawn', () => {
    expect(clipInfiniteLine({ x: 0, y: 100 }, { x: 1, y: 0 }, box, true)).toBeNull();
  });
});

describe('clip groups', () => {
  it.each([
    [{ type: 'polygonal', vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }] }, 3],
    [{ type: 'polygonal', vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }] }, null],
    [{ type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 2, y: 1 }] }, 4],
    [{ type: 'polygonal', vertices: [{ x: 0, y: 0 }, { x: Number.NaN, y: 0 }, { x: 0, y: 1 }] }, null],
    [{ minX: 0, minY: 0, maxX: 1, maxY: 1 }, 4],
    ['nonsense', null],
  ])('boundary %o gives a polygon of %s vertices', (boundary, count) => {
    const clip = usableClip(boundary);
    expect(clip ? clip.polygon.length : null).toBe(count);
  });

  it('draws unclipped records first, fills before the rest, then each clip group', () => {
    const clip = { type: 'polygonal', vertices: [{ x: 0, y: 0 }, { x: 9, y: 0 }, { x: 0, y: 9 }], inverted: false };
    const order = drawOrder([
      rec({ id: 'a' }),
      rec({ id: 'in1', insert_id: 'ref', clip_boundary: clip }),
      rec({ id: 'fill', type: 'Hatch' }),
      rec({ id: 'in2', type: 'Solid', insert_id: 'ref', clip_boundary: clip }),
    ]);
    expect(order.unclipped.map((r) => r.id)).toEqual(['fill', 'a']);
    expect(order.groups.map((g) => g.records.map((r) => r.id))).toEqual([['in2', 'in1']]);
  });
});

describe('small rules', () => {
  it('grid step at 1 px per unit is 20 units', () => {
    expect(gridStep(1)).toBe(20);
    expect(gridStep(1e-5)).toBeNull();
  });

  it.each([
    [Math.PI, 0],
    // Along a vertical line the text reads from below, never top to bottom.
    [Math.PI / 2, -Math.PI / 2],
    [-Math.PI / 2, -Math.PI / 2],
    [3, 3 - Math.PI],
  ])('angle %d reads as %d', (angle, folded) => {
    expect(readableAngle(angle)).toBeCloseTo(folded, 12);
  });

  it.each([
    [{ measurement: 12.345 }, 2, '12.35'],
    [{ measurement: 3, textOverride: '<>' }, 1, '3.0'],
    [{ measurement: 3, textOverride: '%%c5' }, 1, '⌀5'],
    [{ measurement: 3, dimPost: 'L=', textSuffix: ' mm' }, 0, 'L=3 mm'],
    [{ measurement: 0, shownValue: 10, valuePrefix: 'R', valueSuffix: '' }, 2, 'R10.00'],
    [{ measurement: 0, shownValue: 90, valuePrefix: '', valueSuffix: '°' }, 1, '90.0°'],
    [{ measurement: 5, shownValue: 10, valuePrefix: '⌀', dimPost: 'M ' }, 0, 'M ⌀10'],
    [{ measurement: 0, shownValue: -0.001 }, 2, '0.00'],
    [{ shownValue: 10, valuePrefix: 'R', textOverride: 'TYP' }, 2, 'TYP'],
  ])('dimension text of %o', (g, precision, text) => {
    expect(dimensionText(g, precision)).toBe(text);
  });

  it.each([
    ['arial.ttf', '', 'Arial, Helvetica, sans-serif'],
    ['', 'Times New Roman', '"Times New Roman", Times, serif'],
    ['txt.shx', '', '"Courier New", Courier, monospace'],
    ['', 'Verdana', 'verdana, sans-serif'],
    ['', 'Standard', 'sans-serif'],
  ])('font file %s, style %s', (file, style, family) => {
    expect(fontFamilyFor(file, style)).toBe(family);
  });

  it('a closed polyline with a bulge gets its arc points and closes', () => {
    const { pts, closed } = polylinePoints({
      closed: true,
      vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 2, y: 0, bulge: 1 }, { x: 2, y: 2, bulge: 0 }],
    });
    expect(closed).toBe(true);
    expect(pts).toHaveLength(3 + 11);
  });
});
