// Clipped records on the GPU: block content under a clip and the model a
// sheet's viewport shows through its frame. A group whose clip is an upright
// rectangle showing what lies inside keeps its geometry on layers of its own,
// built with the frame and drawn over the picture under a scissor that the
// rectangle gives under each frame's view, so a pan only moves the view.
// Other clips (polygons, turned rectangles, inverted clips) and groups with a
// selected record (whose highlight the canvas draws in place) stay with the
// canvas, which draws them inside their clip path.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box } from '../../geometry/spaces';
import { usableClip, type ClipPath } from '../canvas/clipGroups';
import { isSelected } from '../canvas/recordStyle';
import type { Rect } from './layerSet';

/** Groups kept on the GPU at most: each has layers of its own; later groups go to the canvas. */
export const MAX_GPU_CLIP_GROUPS = 8;

type View = { scale: number; offsetX: number; offsetY: number };

/** The box of a clip that is an upright rectangle showing what lies inside it; else null. */
export function clipRectangle(clip: ClipPath): Box | null {
  const p = clip.polygon;
  if (clip.inverted || p.length !== 4) return null;
  for (let i = 0; i < 4; i++) {
    const a = p[i]!;
    const b = p[(i + 1) % 4]!;
    if (a.x !== b.x && a.y !== b.y) return null;
  }
  const xs = p.map((v) => v.x);
  const ys = p.map((v) => v.y);
  const box = { minX: Math.min(...xs), minY: Math.min(...ys), maxX: Math.max(...xs), maxY: Math.max(...ys) };
  return box.maxX > box.minX && box.maxY > box.minY ? box : null;
}

/** The buffer pixels (GL window coordinates, y up) of a world box under a view, on a buffer `height` pixels high. */
export function scissorOf(box: Box, view: View, height: number): Rect {
  const left = Math.round(box.minX * view.scale + view.offsetX);
  const right = Math.round(box.maxX * view.scale + view.offsetX);
  const top = Math.round(view.offsetY - box.maxY * view.scale);
  const bottom = Math.round(view.offsetY - box.minY * view.scale);
  return [left, height - bottom, Math.max(0, right - left), Math.max(0, bottom - top)];
}

/** The part of `a` inside `b`. */
export function meetOf(a: Rect, b: Rect): Rect {
  const x = Math.max(a[0], b[0]);
  const y = Math.max(a[1], b[1]);
  return [x, y, Math.max(0, Math.min(a[0] + a[2], b[0] + b[2]) - x), Math.max(0, Math.min(a[1] + a[3], b[1] + b[3]) - y)];
}

export interface GpuClipGroup {
  box: Box;
  records: DisplayRecord[];
}

/**
 * The clipped records by group (the reference they belong to, in list
 * order): those the GPU can clip, and the others, for the canvas.
 */
export function splitClipped(records: readonly DisplayRecord[], selected: ReadonlySet<string>, room: number): { gpu: GpuClipGroup[]; canvas: DisplayRecord[] } {
  const groups = new Map<string, { box: Box | null; records: DisplayRecord[]; selected: boolean }>();
  for (const record of records) {
    const key = typeof record.insert_id === 'string' && record.insert_id !== '' ? record.insert_id : record.id;
    let group = groups.get(key);
    if (!group) {
      const clip = usableClip(record.clip_boundary);
      group = { box: clip ? clipRectangle(clip) : null, records: [], selected: false };
      groups.set(key, group);
    }
    group.records.push(record);
    group.selected ||= isSelected(record, selected);
  }
  const gpu: GpuClipGroup[] = [];
  const canvas: DisplayRecord[] = [];
  for (const group of groups.values()) {
    if (group.box && !group.selected && gpu.length < room) gpu.push({ box: group.box, records: group.records });
    else canvas.push(...group.records);
  }
  return { gpu, canvas };
}
