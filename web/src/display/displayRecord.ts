// The drawable form of one entity as the engine's display lists carry it,
// and the delta that brings a cached list up to date. The renderers and the
// bridge share these.

/** The drawable form of one entity, as the display lists carry it. */
export interface DisplayRecord {
  id: string;
  type: string;
  layer: string;
  color: string | null;
  visible?: boolean;
  geometry?: Record<string, unknown>;
  insert_id?: string;
  clip_boundary?: unknown;
  [key: string]: unknown;
}

export interface DisplayDelta {
  version: number;
  fullResync: boolean;
  removed: string[];
  upserted: DisplayRecord[];
}
