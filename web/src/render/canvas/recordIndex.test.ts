import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { DisplaySlots } from '../../display/displaySlots';
import { RecordIndex, recordWorldBox } from './recordIndex';

const base = { layer: '0', color: '#ffffff', linetype: 'continuous', visible: true };
const rec = (id: string, type: string, fields: Record<string, unknown>): DisplayRecord => ({ id, type, ...base, ...fields }) as DisplayRecord;

describe('recordWorldBox', () => {
  it.each([
    ['a line by its ends', rec('l', 'Line', { x1: 5, y1: 1, x2: -5, y2: 3 }), { minX: -5, minY: 1, maxX: 5, maxY: 3 }],
    ['a line by the ends in its geometry', rec('g', 'Line', { geometry: { x1: 0, y1: 0, x2: 2, y2: -1 } }), { minX: 0, minY: -1, maxX: 2, maxY: 0 }],
    ['a line with an empty geometry, by the ends on the record', rec('e', 'Line', { geometry: {}, x1: 1, y1: 4, x2: 2, y2: 2 }), { minX: 1, minY: 2, maxX: 2, maxY: 4 }],
    ['an arc by its whole circle', rec('a', 'Arc', { cx: 1, cy: 1, r: 2, startAngle: 0, endAngle: 1 }), { minX: -1, minY: -1, maxX: 3, maxY: 3 }],
    ['a multiline grown by half its scale', rec('m', 'Mline', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }], scale: 4 }), { minX: -2, minY: -2, maxX: 12, maxY: 2 }],
    ['a hatch by its loops', rec('h', 'Hatch', { pattern: 'SOLID', boundaries: [[{ x: 0, y: 0 }, { x: 4, y: 0 }, { x: 4, y: 3 }]] }), { minX: 0, minY: 0, maxX: 4, maxY: 3 }],
  ])('%s', (_name, record, box) => {
    expect(recordWorldBox(record)).toEqual(box);
  });

  it('holds the bulge of a polyline, not only its vertices', () => {
    // A half circle of radius 5 above the chord from (0, 0) to (10, 0).
    const box = recordWorldBox(rec('p', 'Polyline', { vertices: [{ x: 0, y: 0, bulge: -1 }, { x: 10, y: 0, bulge: 0 }] }))!;
    expect(Math.max(Math.abs(box.minY), Math.abs(box.maxY))).toBeCloseTo(5, 1);
  });

  it.each([
    ['an xline', rec('x', 'XLine', { ox: 0, oy: 0, dx: 1, dy: 0 })],
    ['a dimension, drawn in pixels', rec('d', 'Dimension', { x1: 0, y1: 0, x2: 1, y2: 1 })],
    ['a line without its ends', rec('l', 'Line', { x1: 0 })],
    ['a circle without a centre', rec('c', 'Circle', { r: 3 })],
  ])('leaves %s to every query', (_name, record) => {
    expect(recordWorldBox(record)).toBeNull();
  });
});

describe('RecordIndex', () => {
  const list = [
    rec('far', 'Line', { x1: 1000, y1: 1000, x2: 1001, y2: 1001 }),
    rec('near', 'Line', { x1: 0, y1: 0, x2: 1, y2: 1 }),
    rec('xline', 'XLine', { ox: 0, oy: 0, dx: 1, dy: 0 }),
    rec('fill', 'Hatch', { pattern: 'SOLID', boundaries: [[{ x: 0, y: 0 }, { x: 2, y: 0 }, { x: 2, y: 2 }]] }),
    rec('clipped', 'Line', { x1: 0, y1: 0, x2: 2, y2: 0, insert_id: 'ref', clip_boundary: { type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] } }),
  ];
  const index = new RecordIndex(list);
  const ids = (positions: Uint32Array) => [...positions].map((p) => index.sequence[p]!.id);

  it('finds what a box can show in paint order: fills, the rest, then clip groups', () => {
    expect(ids(index.query([{ minX: -1, minY: -1, maxX: 3, maxY: 3 }]))).toEqual(['fill', 'near', 'xline', 'clipped']);
    expect(index.groupOf[index.sequence.findIndex((r) => r.id === 'clipped')]).toBe(0);
  });

  it('finds a record once however many boxes hold it, and all of them for a box over everything', () => {
    const twice = ids(index.query([{ minX: -1, minY: -1, maxX: 3, maxY: 3 }, { minX: 0, minY: 0, maxX: 1, maxY: 1 }]));
    expect(twice).toEqual(['fill', 'near', 'xline', 'clipped']);
    expect(ids(index.query([{ minX: -5, minY: -5, maxX: 2000, maxY: 2000 }]))).toEqual(['fill', 'far', 'near', 'xline', 'clipped']);
  });

  it('names the records drawn from the view', () => {
    expect([...index.fromView].map((p) => index.sequence[p]!.id)).toEqual(['xline']);
  });
});

describe('RecordIndex following the slots a delta changed', () => {
  const square = (x: number) => [[{ x, y: 0 }, { x: x + 2, y: 0 }, { x: x + 2, y: 2 }]];
  const list = () => [
    rec('near', 'Line', { x1: 0, y1: 0, x2: 1, y2: 1 }),
    rec('fill', 'Hatch', { pattern: 'SOLID', boundaries: square(0) }),
    rec('far', 'Line', { x1: 1000, y1: 1000, x2: 1001, y2: 1001 }),
    rec('clipped', 'Line', { x1: 0, y1: 0, x2: 2, y2: 0, insert_id: 'ref', clip_boundary: { type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] } }),
  ];
  const NEAR = { minX: -1, minY: -1, maxX: 3, maxY: 3 };
  const FAR = { minX: 999, minY: 999, maxX: 1002, maxY: 1002 };
  const EVERYTHING = { minX: -5000, minY: -5000, maxX: 5000, maxY: 5000 };
  function indexed() {
    const slots = new DisplaySlots(list());
    const index = new RecordIndex(slots.slots);
    const change = (removed: string[], upserted: DisplayRecord[]) => index.update(slots.apply({ version: 0, fullResync: false, removed, upserted }));
    const found = (box: typeof NEAR) => [...index.query([box])].map((p) => index.sequence[p]!.id);
    return { slots, index, change, found };
  }

  it('finds an added record in the paint order a new index would give: fills first, all before the clip groups', () => {
    const t = indexed();
    expect(t.change([], [rec('line2', 'Line', { x1: 0, y1: 1, x2: 1, y2: 0 }), rec('fill2', 'Solid', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] })])).toBe(true);
    const fresh = new RecordIndex(t.slots.records());
    const inOrder = (index: RecordIndex, box: typeof NEAR) => [...index.query([box])].map((p) => index.sequence[p]!.id);
    expect(t.found(NEAR)).toEqual(['fill', 'fill2', 'near', 'line2', 'clipped']);
    expect(t.found(NEAR)).toEqual(inOrder(fresh, NEAR));
    expect(t.found(EVERYTHING)).toEqual(inOrder(fresh, EVERYTHING));
  });

  it('finds a changed record at its new place only, keeping its place in the paint order', () => {
    const t = indexed();
    expect(t.change([], [rec('near', 'Line', { x1: 1000, y1: 1000, x2: 1001, y2: 1000 })])).toBe(true);
    expect(t.found(NEAR)).toEqual(['fill', 'clipped']);
    expect(t.found(FAR)).toEqual(['near', 'far']);
    expect(t.index.sequence.filter((r) => r.id === 'near')).toHaveLength(1);
  });

  it.each([
    ['with the index made before the removal', false],
    ['with the index made while their slots were empty', true],
  ])('puts records whose removal is undone back in their place in the paint order, %s', (_name, madeAfter) => {
    const slots = new DisplaySlots(list());
    let index = new RecordIndex(slots.slots);
    const apply = (removed: string[], upserted: DisplayRecord[]) => slots.apply({ version: 0, fullResync: false, removed, upserted });
    const ids = (i: RecordIndex, box: typeof NEAR) => [...i.query([box])].map((p) => i.sequence[p]!.id);
    const original = list();
    expect(index.update(apply(['near', 'fill'], []))).toBe(true);
    if (madeAfter) index = new RecordIndex(slots.slots);
    expect(index.update(apply([], [original[1]!, original[0]!, rec('new', 'Line', { x1: 0, y1: 0, x2: 1, y2: 0 })]))).toBe(true);
    for (const box of [NEAR, EVERYTHING]) expect(ids(index, box)).toEqual(ids(new RecordIndex(slots.records()), box));
    expect(ids(index, NEAR)).toEqual(['fill', 'near', 'new', 'clipped']);
  });

  it('finds a removed record no more, whatever the box', () => {
    const t = indexed();
    expect(t.change(['near', 'far'], [])).toBe(true);
    expect(t.found(NEAR)).toEqual(['fill', 'clipped']);
    expect(t.found(FAR)).toEqual([]);
    expect(t.found(EVERYTHING)).toEqual(['fill', 'clipped']);
  });

  it.each([
    ['a clipped record changed', [rec('clipped', 'Line', { x1: 0, y1: 0, x2: 3, y2: 0, insert_id: 'ref', clip_boundary: { type: 'rectangular', vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] } })]],
    ['a line turned into a fill', [rec('near', 'Solid', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] })]],
  ])('cannot follow %s: the index is to be made anew', (_name, upserted) => {
    expect(indexed().change([], upserted)).toBe(false);
  });

  it('after a move of many records (searched in a tree of their own) finds what a new index finds, and again after they move back', () => {
    const line = (i: number, dx: number) => rec(`l${i}`, 'Line', { x1: (i % 100) * 3 + dx, y1: Math.floor(i / 100) * 3, x2: (i % 100) * 3 + dx + 1, y2: Math.floor(i / 100) * 3 + 1 });
    const slots = new DisplaySlots(Array.from({ length: 4000 }, (_, i) => line(i, 0)));
    const index = new RecordIndex(slots.slots);
    const boxes = [
      { minX: 0, minY: 0, maxX: 40, maxY: 40 },
      { minX: 290, minY: 0, maxX: 400, maxY: 20 },
      { minX: 100, minY: 50, maxX: 101, maxY: 51 },
    ];
    const ids = (i: RecordIndex) => boxes.map((box) => [...i.query([box])].map((p) => i.sequence[p]!.id));
    // The bottom quarter of the rows moved 50 units to the right, then back.
    for (const dx of [50, 0]) {
      expect(index.update(slots.apply({ version: 0, fullResync: false, removed: [], upserted: Array.from({ length: 1000 }, (_, i) => line(i, dx)) }))).toBe(true);
      expect(ids(index)).toEqual(ids(new RecordIndex(slots.records())));
    }
  });

  it('answers what a box may show in list order, or null for a box over everything', () => {
    const t = indexed();
    t.change([], [rec('late', 'Line', { x1: 0, y1: 0, x2: 1, y2: 0 })]);
    expect(t.index.queryInListOrder([NEAR])!.map((r) => r.id)).toEqual(['near', 'fill', 'clipped', 'late']);
    expect(t.index.queryInListOrder([EVERYTHING])).toBeNull();
  });

  it('finds the records `everywhere` picks in every query', () => {
    const index = new RecordIndex(list(), { everywhere: (r) => r.id === 'far' });
    expect([...index.query([NEAR])].map((p) => index.sequence[p]!.id)).toContain('far');
  });
});
