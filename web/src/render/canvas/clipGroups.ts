// Block references with a clip boundary: their records are drawn together
// inside the clip path, after every unclipped record.
import type { DisplayRecord } from '../../display/displayRecord';
import type { XY } from '../../geometry/spaces';
import { isFaceRecord, point } from './recordValues';

export interface ClipPath {
  polygon: XY[];
  inverted: boolean;
}

/** The clip polygon of a usable boundary, or null. */
export function usableClip(boundary: unknown): ClipPath | null {
  if (typeof boundary !== 'object' || boundary === null) return null;
  const b = boundary as Record<string, unknown>;
  const inverted = b.inverted === true;
  if (Array.isArray(b.vertices) && (b.type === 'polygonal' || b.type === 'rectangular')) {
    const raw = b.vertices.map(point);
    if (raw.some((p) => p === null)) return null;
    const vertices = raw as XY[];
    if (b.type === 'polygonal' && vertices.length >= 3) return { polygon: vertices, inverted };
    if (b.type === 'rectangular' && vertices.length >= 2) {
      if (vertices.length >= 3) return { polygon: vertices, inverted };
      const [a, c] = vertices as [XY, XY];
      return { polygon: [a, { x: c.x, y: a.y }, c, { x: a.x, y: c.y }], inverted };
    }
    return null;
  }
  const { minX, minY, maxX, maxY } = b;
  if ([minX, minY, maxX, maxY].every((v) => typeof v === 'number' && Number.isFinite(v))) {
    const [x0, y0, x1, y1] = [minX, minY, maxX, maxY] as number[];
    return {
      polygon: [{ x: x0!, y: y0! }, { x: x1!, y: y0! }, { x: x1!, y: y1! }, { x: x0!, y: y1! }],
      inverted,
    };
  }
  return null;
}

export interface DrawOrder {
  unclipped: DisplayRecord[];
  groups: { clip: ClipPath; records: DisplayRecord[] }[];
}

export const isFill = (r: DisplayRecord): boolean => r.type === 'Hatch' || (r.type === 'Solid' && !isFaceRecord(r));
const fillsFirst = (list: DisplayRecord[]) => [...list.filter(isFill), ...list.filter((r) => !isFill(r))];

/** Unclipped records (fills first), then clip groups by reference, each fills first. */
export function drawOrder(list: readonly DisplayRecord[]): DrawOrder {
  const unclipped: DisplayRecord[] = [];
  const groups = new Map<string, { clip: ClipPath; records: DisplayRecord[] }>();
  for (const record of list) {
    const clip = usableClip(record.clip_boundary);
    if (!clip) {
      unclipped.push(record);
      continue;
    }
    const key = typeof record.insert_id === 'string' && record.insert_id !== '' ? record.insert_id : record.id;
    const group = groups.get(key) ?? { clip, records: [] };
    group.records.push(record);
    groups.set(key, group);
  }
  return {
    unclipped: fillsFirst(unclipped),
    groups: [...groups.values()].map((g) => ({ clip: g.clip, records: fillsFirst(g.records) })),
  };
}
