import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { geometryOf } from '../canvas/recordValues';
import { ThinStrokes } from './highlightStrokes';
import { circleSegments, drawsAsLines, recordPaths, sendPaths, tessellateRecord, type LineStyle, type SegmentSink } from './tessellate';

const view = (scale: number) => ({ scale, dpr: 1, cover: { minX: -1e9, minY: -1e9, maxX: 1e9, maxY: 1e9 } });

/** How far the polygon's chords lie inside the circle, in device pixels. */
const sagitta = (radiusPx: number, segments: number) => radiusPx * (1 - Math.cos(Math.PI / segments));

describe('circleSegments', () => {
  it.each([0.1, 0.25, 0.26, 0.5, 0.85, 1, 2, 8, 32, 100, 400, 2000])('a circle of radius %s device pixels strays at most a quarter pixel', (radiusPx) => {
    const n = circleSegments(radiusPx, view(1));
    if (n === 2) {
      // Its diameter: no point of the circle lies further from it than the radius.
      expect(radiusPx).toBeLessThanOrEqual(0.25);
      return;
    }
    // A polygon through the extreme points, in a multiple of 4 segments within 4 to 256.
    expect(n % 4).toBe(0);
    expect(n).toBeGreaterThanOrEqual(4);
    expect(n).toBeLessThanOrEqual(256);
    if (n < 256) expect(sagitta(radiusPx, n)).toBeLessThanOrEqual(0.25 + 1e-9);
  });

  it('a circle within a quarter pixel of its centre is its diameter; a dot larger its four extreme points; one a few pixels across an octagon; a huge one the most', () => {
    expect(circleSegments(0.1, view(2))).toBe(2);
    expect(circleSegments(0.4, view(2))).toBe(4);
    expect(circleSegments(1, view(2))).toBe(8);
    expect(circleSegments(1e6, view(1))).toBe(256);
  });

  it('a zero, negative or unknown size still gives a drawable polygon', () => {
    for (const scale of [0, -1, Number.NaN]) expect(circleSegments(5, view(scale))).toBe(4);
  });
});

/** A sink that writes down every call with its numbers. */
function recording(): SegmentSink & { calls: string[] } {
  const calls: string[] = [];
  return {
    calls,
    add_segment: (...numbers: number[]) => void calls.push(`segment ${numbers.join(' ')}`),
    add_join: (...values: (number | boolean)[]) => void calls.push(`join ${values.join(' ')}`),
  };
}

describe('lines and thin circles sent straight to the layer', () => {
  const thin: LineStyle = { r: 1, g: 0, b: 0, dash: 0.5, gap: 0.25, width: 1, miter: false };
  const thick: LineStyle = { ...thin, width: 3 };
  const rec = (type: string, fields: Record<string, unknown>) => ({ id: 'r', type, layer: '0', color: '#fff', ...fields }) as DisplayRecord;
  it.each<[string, DisplayRecord, LineStyle]>([
    ['a line', rec('Line', { x1: 1.5, y1: -2, x2: 1e6 + 0.1, y2: 3 }), thin],
    ['a thick line', rec('Line', { x1: 0, y1: 0, x2: 5, y2: 5 }), thick],
    ['a line without length', rec('Line', { x1: 2, y1: 2, x2: 2, y2: 2 }), thin],
    ['a line missing a coordinate', rec('Line', { x1: 2, y1: 2, x2: 'far', y2: 2 }), thin],
    ['a small circle', rec('Circle', { cx: 10, cy: -4, r: 0.7 }), thin],
    ['a circle within a quarter pixel of its centre', rec('Circle', { cx: 10, cy: -4, r: 0.05 }), thin],
    ['a thick one (joins)', rec('Circle', { cx: 10, cy: -4, r: 0.05 }), thick],
    ['a large circle far out', rec('Circle', { cx: 1e7, cy: 3e6, r: 450.25 }), thin],
    ['a thick circle (joins)', rec('Circle', { cx: 0, cy: 0, r: 20 }), thick],
    ['a circle too small for its chords', rec('Circle', { cx: 0, cy: 0, r: 1e-13 }), thin],
    ['a circle of no radius', rec('Circle', { cx: 0, cy: 0, r: 0 }), thin],
  ])('%s: the same calls as its paths give', (_name, record, style) => {
    const v = view(3);
    const straight = recording();
    const paths = recording();
    tessellateRecord(straight, record, v, style);
    sendPaths(paths, record, geometryOf(record), v, style);
    expect(straight.calls).toEqual(paths.calls);
  });

  it('a thick circle of the highlight, whose one-pixel lines have no joins, goes straight too and gives the same lines', () => {
    const record = rec('Circle', { cx: 5, cy: 5, r: 30 });
    const straight = recording();
    const paths = recording();
    tessellateRecord(new ThinStrokes(straight, 0.5), record, view(3), { ...thin, width: 2 });
    sendPaths(new ThinStrokes(paths, 0.5), record, geometryOf(record), view(3), { ...thin, width: 2 });
    expect(straight.calls).toEqual(paths.calls);
    expect(straight.calls.length).toBeGreaterThan(0);
  });
});

describe('patterns longer than a dash and a gap', () => {
  const rec = (type: string, fields: Record<string, unknown>) => ({ id: 'r', type, layer: '0', color: '#fff', ...fields }) as DisplayRecord;
  // A centre line: long dash 4, gap 1, short dash 1, gap 1 (total 7).
  const centre: LineStyle = { r: 1, g: 0, b: 0, dash: 0, gap: 0, width: 1, miter: false, pattern: { pattern: [4, 1, 1, 1], offset: 0 } };
  const pieces = (sink: { calls: string[] }) =>
    sink.calls.filter((c) => c.startsWith('segment')).map((c) => c.split(' ').slice(1, 5).map(Number));

  it('cuts a line into its dashes, undashed', () => {
    const sink = recording();
    tessellateRecord(sink, rec('Line', { x1: 0, y1: 0, x2: 10, y2: 0 }), view(10), centre);
    expect(pieces(sink)).toEqual([
      [0, 0, 4, 0],
      [5, 0, 6, 0],
      [7, 0, 10, 0],
    ]);
    for (const call of sink.calls) expect(call.split(' ').slice(8, 10)).toEqual(['0', '0']);
  });

  it('runs one pattern on across a polyline vertex', () => {
    const sink = recording();
    const vertices = [{ x: 0, y: 0, bulge: 0 }, { x: 4.5, y: 0, bulge: 0 }, { x: 4.5, y: 3, bulge: 0 }];
    tessellateRecord(sink, rec('Polyline', { vertices, closed: false }), view(10), centre);
    // 4.5 along: the first gap ends at 5, half a unit up the second segment.
    expect(pieces(sink)).toEqual([
      [0, 0, 4, 0],
      [4.5, 0.5, 4.5, 1.5],
      [4.5, 2.5, 4.5, 3],
    ]);
    expect(sink.calls.some((c) => c.startsWith('join'))).toBe(false);
  });
});

describe('records of other programs drawn as lines', () => {
  const rec = (type: string, fields: Record<string, unknown>) => ({ id: 'r', type, layer: '0', color: '#fff', ...fields }) as DisplayRecord;
  const view1 = { scale: 1, dpr: 1, cover: { minX: -1e9, minY: -1e9, maxX: 1e9, maxY: 1e9 } };

  it('a 3D face goes to the line layer as its visible edges, each on its own; a solid stays a fill', () => {
    const face = rec('Solid', {
      vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }],
      pt4: { x: 0, y: 10 },
      edges: [{ x1: 0, y1: 0, x2: 10, y2: 0 }, { x1: 10, y1: 0, x2: 10, y2: 10 }, { x1: 0, y1: 10, x2: 0, y2: 0 }],
    });
    const solid = rec('Solid', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }] });
    expect(drawsAsLines(face)).toBe(true);
    expect(drawsAsLines(solid)).toBe(false);
    expect(recordPaths(face, geometryOf(face), view1)).toEqual([
      { pts: [{ x: 0, y: 0 }, { x: 10, y: 0 }], closed: false, restart: false },
      { pts: [{ x: 10, y: 0 }, { x: 10, y: 10 }], closed: false, restart: true },
      { pts: [{ x: 0, y: 10 }, { x: 0, y: 0 }], closed: false, restart: true },
    ]);
  });

  it('a spline is drawn along the curve the engine sent, not through its control points', () => {
    const curve = [{ x: 0, y: 0 }, { x: 1, y: 0.75 }, { x: 2, y: 1 }, { x: 3, y: 0.75 }, { x: 4, y: 0 }];
    const spline = rec('Spline', { controlPoints: [{ x: 0, y: 0 }, { x: 2, y: 2 }, { x: 4, y: 0 }], fitPoints: [], degree: 2, curve });
    expect(recordPaths(spline, geometryOf(spline), view1)).toEqual([{ pts: curve, closed: false }]);
  });
});
