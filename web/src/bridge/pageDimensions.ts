// Page-side dimension records and the dimension system variables the page
// mirrors, for engines that do not keep them. Both belong to the drawing, so
// they are forgotten whenever the drawing is cleared or replaced.
import { finiteNumber } from '../values/jsonValues';

export const MIRRORED_DIM_VARS = new Set([
  'DIMTXT', 'DIMASZ', 'DIMEXO', 'DIMSCALE', 'DIMDEC', 'DIMCLRD', 'DIMCLRE', 'DIMCLRT', 'DIMTSZ', 'DIMSTYLE',
]);

type Point = { x: number; y: number };
export type PageDimension = Record<string, unknown> & { id: string; geometry: Record<string, unknown> };

export class PageDimensions {
  readonly records = new Map<string, PageDimension>();
  counter = 0;
  readonly sysvars = new Map<string, unknown>();

  reset(): void {
    this.records.clear();
    this.counter = 0;
    this.sysvars.clear();
  }

  /** Stores a mirrored variable: a number when the value converts to a finite one. */
  mirror(name: string, value: unknown): void {
    const upper = name.toUpperCase();
    if (!MIRRORED_DIM_VARS.has(upper)) return;
    this.sysvars.set(upper, finiteNumber(value) ?? value);
  }

  lookup(name: string): { found: boolean; value: unknown } {
    for (const key of [name.toUpperCase(), name]) {
      if (this.sysvars.has(key)) return { found: true, value: this.sysvars.get(key) };
    }
    return { found: false, value: undefined };
  }

  add(kind: 'Linear' | 'Aligned', p1: Point, p2: Point, offset: Point): PageDimension {
    const id = `dim_${++this.counter}`;
    const textPoint =
      kind === 'Linear' ? { x: (p1.x + p2.x) / 2, y: offset.y } : { x: (p1.x + p2.x) / 2, y: (p1.y + p2.y) / 2 };
    const geometry = {
      dimType: kind,
      p1,
      p2,
      defPoint: offset,
      textPoint,
      measurement: Math.hypot(p2.x - p1.x, p2.y - p1.y),
    };
    const record: PageDimension = {
      id,
      type: 'Dimension',
      ...geometry,
      layer: '0',
      color: null,
      visible: true,
      geometry: { ...geometry },
    };
    this.records.set(id, record);
    return record;
  }

  update(id: string, fields: Record<string, unknown>): boolean {
    const record = this.records.get(id);
    if (!record) return false;
    const { geometry, ...rest } = fields;
    Object.assign(record, rest);
    record.geometry = { ...record.geometry, ...rest, ...(typeof geometry === 'object' && geometry ? geometry : {}) };
    return true;
  }
}
