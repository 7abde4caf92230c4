import { describe, expect, it } from 'vitest';
import { candidatesOf, nextSnapCycle, snapCycleKey, type SnapCycle } from './snapCycle';

const pts = candidatesOf({
  candidates: [
    { x: 0, y: 0, type: 'endpoint' },
    { x: 5, y: 0, type: 'midpoint' },
    { x: 1, y: 'bad' },
    { x: 9, y: 9 },
  ],
});

describe('snap-candidate cycling', () => {
  it.each([
    [{ x: 1.25, y: -3.04 }, '1.3,-3.0'],
    [{ x: 0, y: 0 }, '0.0,0.0'],
    [{ x: 12.96, y: 7 }, '13.0,7.0'],
  ])('the key of %j is %s', (point, key) => {
    expect(snapCycleKey(point)).toBe(key);
  });

  it('keeps candidates with numbers, naming one without a type "cycle"', () => {
    expect(pts).toEqual([
      { x: 0, y: 0, type: 'endpoint' },
      { x: 5, y: 0, type: 'midpoint' },
      { x: 9, y: 9, type: 'cycle' },
    ]);
    expect(candidatesOf('not an answer')).toEqual([]);
  });

  it.each<[SnapCycle | null, string, number, number | null]>([
    [null, 'a', 3, 0],
    [{ key: 'a', index: 0, pts: [] }, 'a', 3, 1],
    [{ key: 'a', index: 1, pts: [] }, 'a', 3, 2],
    [{ key: 'a', index: 2, pts: [] }, 'a', 3, 0],
    [{ key: 'a', index: 2, pts: [] }, 'b', 3, 0],
    [{ key: 'a', index: 1, pts: [] }, 'a', 0, null],
  ])('from %j at key %s with %i candidates the index is %s', (previous, key, count, index) => {
    const next = nextSnapCycle(previous, key, pts.slice(0, count));
    expect(next?.index ?? null).toBe(index);
    if (next) expect(next.pts).toHaveLength(count);
  });
});
