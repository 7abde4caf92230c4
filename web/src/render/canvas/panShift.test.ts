import { describe, expect, it } from 'vitest';
import { panShift } from './panShift';

const at = (offsetX: number, offsetY: number) => ({ offsetX, offsetY });

describe('panShift', () => {
  it.each([
    ['right: a column on the left', at(5, 5), at(15, 5), { sx: 10, sy: 0, strips: [{ minX: 0, minY: 0, maxX: 10, maxY: 300 }] }],
    ['left: a column on the right', at(5, 5), at(-2, 5), { sx: -7, sy: 0, strips: [{ minX: 393, minY: 0, maxX: 400, maxY: 300 }] }],
    ['down: a row at the top', at(0, 0), at(0, 12), { sx: 0, sy: 12, strips: [{ minX: 0, minY: 0, maxX: 400, maxY: 12 }] }],
    ['up: a row at the bottom', at(0, 0), at(0, -3), { sx: 0, sy: -3, strips: [{ minX: 0, minY: 297, maxX: 400, maxY: 300 }] }],
    [
      'diagonal: a column and a row',
      at(0.5, 0.5),
      at(-39.5, 30.5),
      {
        sx: -40,
        sy: 30,
        strips: [
          { minX: 360, minY: 0, maxX: 400, maxY: 300 },
          { minX: 0, minY: 0, maxX: 400, maxY: 30 },
        ],
      },
    ],
    ['no move', at(3, 4), at(3, 4), { sx: 0, sy: 0, strips: [] }],
    ['a whole pixel within rounding', at(0, 0), at(10 + 1e-9, 0), { sx: 10, sy: 0, strips: [{ minX: 0, minY: 0, maxX: 10, maxY: 300 }] }],
  ])('%s', (_name, from, to, expected) => {
    expect(panShift(from, to, 400, 300)).toEqual(expected);
  });

  it.each([
    ['part of a pixel', at(0, 0), at(2.5, 0)],
    ['part of a pixel down', at(0, 0), at(0, -0.25)],
    ['the whole width', at(0, 0), at(400, 0)],
    ['past the height', at(0, 0), at(0, -301)],
    ['not a number', at(0, 0), at(Number.NaN, 0)],
    ['infinite', at(0, 0), at(0, Number.POSITIVE_INFINITY)],
  ])('draws whole after a move by %s', (_name, from, to) => {
    expect(panShift(from, to, 400, 300)).toBeNull();
  });
});
