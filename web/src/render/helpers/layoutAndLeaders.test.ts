import { describe, expect, it } from 'vitest';
import { horizontalBlockOffset, lineAdvance, multileaderGeometry, multileaderTextRecord, stackWidth, verticalBlockOffset } from './index';

describe('text block layout', () => {
  const measure = (text: string) => text.length * 0.5;

  it('stack width is the wider part × 0.7, plus 0.2 except for tolerances', () => {
    expect(stackWidth({ num: '1', den: '16', kind: 'bar' }, measure)).toBeCloseTo(0.9, 12);
    expect(stackWidth({ num: '+0.1', den: '-0.2', kind: 'tolerance' }, measure)).toBeCloseTo(1.4, 12);
  });

  it('lines advance downwards by 5/3 em', () => {
    expect(lineAdvance(3)).toBeCloseTo(-5, 12);
  });

  it.each([
    [0, 0, 3, 0],
    [0, 3, 3, -0.8],
    [0, 1, 3, 2 * (5 / 3) + 0.2],
    [0, 2, 1, 0.5 - 0.8],
    [4, 0, 3, (1 + 2 * (5 / 3)) / 2 - 0.8],
  ])('vertical offset for H %i, V %i, %i lines', (h, v, n, expected) => {
    expect(verticalBlockOffset(h, v, n)).toBeCloseTo(expected, 12);
  });

  it.each([
    ['top', 0, 3],
    ['middle', 0, 2],
    ['bottom', 0, 1],
  ])('a %s-aligned block of 3 lines lies on the right side of its anchor', (_name, h, v) => {
    // Baselines, y up; glyphs reach about 0.8 em above each baseline.
    const first = verticalBlockOffset(h, v, 3);
    const last = first + lineAdvance(2);
    const top = first + 0.8;
    const bottom = last;
    if (v === 3) expect(top).toBeCloseTo(0, 12);
    if (v === 1) expect(bottom).toBeCloseTo(0.2, 12);
    if (v === 2) expect(Math.abs((top + bottom) / 2)).toBeLessThan(0.15);
  });

  it.each([
    [0, 0],
    [1, -5],
    [4, -5],
    [2, -10],
    [3, 0],
  ])('horizontal offset for H %i', (h, expected) => {
    expect(horizontalBlockOffset(h, 10)).toBe(expected);
  });
});

describe('multileaderGeometry', () => {
  const record = {
    arrowSize: 2,
    leaders: [
      { arrow: { x: 0, y: 0 }, vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 5 }], dogleg: { x: 1, y: 0 } },
      { vertices: [{ x: 1, y: 1 }] },
    ],
  };

  it('a leader without its arrowhead draws its segments alone', () => {
    const { segments, triangles } = multileaderGeometry({ ...record, arrowhead: false }, 10);
    expect(segments).toHaveLength(2);
    expect(triangles).toHaveLength(0);
  });

  it('gives a segment per leader edge and one arrow pointing at the tip', () => {
    const { segments, triangles } = multileaderGeometry(record, 10);
    expect(segments).toHaveLength(2);
    expect(triangles).toHaveLength(1);
    const [tip, left, right] = triangles[0]!;
    expect(tip).toEqual({ x: 0, y: 0 });
    // The arrow is 2 units long, opening towards +x.
    expect(left.x).toBeCloseTo(2 * Math.cos(0.26), 9);
    expect(right.y).toBeCloseTo(-left.y, 9);
  });

  it('keeps arrows at least 4 device pixels long when zoomed out', () => {
    const [, left] = multileaderGeometry(record, 0.1).triangles[0]!;
    expect(Math.hypot(left.x, left.y)).toBeCloseTo(40, 6);
  });
});

describe('multileaderTextRecord', () => {
  const leader = { text: 'A\\PB', textX: 3, textY: 4, textHeight: 5, rotation: 0.5, textWidthFactor: 0.8, mirrorX: true, textAlignmentH: 1, textAlignmentV: 3, textStyleName: 'Arial', textReferenceWidth: 40 };

  it('is the Text record its lines are laid out as', () => {
    expect(multileaderTextRecord(leader)).toEqual({
      text: 'A\\PB', x: 3, y: 4, height: 5, rotation: 0.5, widthFactor: 0.8, mirrorX: true, alignmentH: 1, alignmentV: 3, styleName: 'Arial', referenceWidth: 40,
    });
  });

  it.each<[string, Record<string, unknown>, number | null]>([
    ['its own text rotation first', { ...leader, textRotation: 1.25 }, 1.25],
    ['else the record rotation', leader, 0.5],
    ['no text: nothing', { ...leader, text: '' }, null],
    ['a text that is not a string: nothing', { ...leader, text: 7 }, null],
  ])('%s', (_name, record, rotation) => {
    expect(multileaderTextRecord(record)?.rotation ?? null).toBe(rotation);
  });
});
