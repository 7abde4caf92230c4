// Tab steps through the object-snap candidates near the pointer. A cycle is
// known by its key, the pointer's world point to one decimal; Tab at the same
// key moves to the next candidate (wrapping), anywhere else starts again.
import { finiteNumber, isObject } from '../values/jsonValues';
import type { XY } from '../geometry/spaces';

export interface SnapCandidate {
  x: number;
  y: number;
  type: string;
}

export interface SnapCycle {
  key: string;
  index: number;
  pts: SnapCandidate[];
}

export function snapCycleKey(point: XY): string {
  return `${point.x.toFixed(1)},${point.y.toFixed(1)}`;
}

/** The candidates of a `query_snap_candidates` answer; one without a type is a "cycle" point. */
export function candidatesOf(answer: unknown): SnapCandidate[] {
  const list = isObject(answer) && Array.isArray(answer.candidates) ? answer.candidates : [];
  return list.flatMap((c) => {
    if (!isObject(c)) return [];
    const x = finiteNumber(c.x);
    const y = finiteNumber(c.y);
    if (x === null || y === null) return [];
    return [{ x, y, type: typeof c.type === 'string' && c.type !== '' ? c.type : 'cycle' }];
  });
}

/** The next cycle, or null when there is nothing to cycle through. */
export function nextSnapCycle(previous: SnapCycle | null, key: string, pts: SnapCandidate[]): SnapCycle | null {
  if (pts.length === 0) return null;
  if (previous && previous.key === key) return { key, index: (previous.index + 1) % pts.length, pts };
  return { key, index: 0, pts };
}
