// Where an edit changed the picture: the boxes its records covered before
// and cover now, and how far their ink reaches beyond them. Both renderers
// draw those rectangles again over the picture they keep, instead of the
// whole canvas, when the view is the one the picture was drawn with.
import type { SlotChange } from '../../display/displaySlots';
import type { Box } from '../../geometry/spaces';
import type { FrameSettings } from './frameSettings';
import { inkReachCss } from './inkReach';
import { finiteRecordBox } from './recordIndex';
import { worldToCss, type ViewSnapshot } from './view';

/** The boxes a group of changes covered before and covers now (null: no record), and the CSS pixels their ink reaches beyond them. */
export interface ChangedBoxes {
  before: Box | null;
  after: Box | null;
  reachCss: number;
}

/** `box` grown in place to hold `by`, or a copy of `by` when there is none yet. */
function growInPlace(box: Box | null, by: Box): Box {
  if (!box) return { minX: by.minX, minY: by.minY, maxX: by.maxX, maxY: by.maxY };
  if (by.minX < box.minX) box.minX = by.minX;
  if (by.minY < box.minY) box.minY = by.minY;
  if (by.maxX > box.maxX) box.maxX = by.maxX;
  if (by.maxY > box.maxY) box.maxY = by.maxY;
  return box;
}

/**
 * What the changes covered and cover, grouped by `groupOf` their slot, with
 * the farthest reach of their ink; or `unbounded` when a record's ink has no
 * box (its kind is sized in pixels or drawn from the view, or its
 * coordinates do not read). An edit of a large selection names hundreds of
 * thousands of records: each group's boxes grow in place instead of being
 * made anew for every record.
 */
export function changedBoxes(
  changes: readonly SlotChange[],
  groupOf: (slot: number) => number,
  settings: FrameSettings,
): Map<number, ChangedBoxes> | 'unbounded' {
  const groups = new Map<number, ChangedBoxes>();
  let lastGroup = NaN;
  let boxes: ChangedBoxes | undefined;
  for (const change of changes) {
    const group = groupOf(change.slot);
    // Changes come in runs of one group: it is looked up when the run changes.
    if (group !== lastGroup || !boxes) {
      boxes = groups.get(group);
      if (!boxes) groups.set(group, (boxes = { before: null, after: null, reachCss: 0 }));
      lastGroup = group;
    }
    const { before, record } = change;
    if (before) {
      const box = finiteRecordBox(before);
      if (!box) return 'unbounded';
      boxes.before = growInPlace(boxes.before, box);
      boxes.reachCss = Math.max(boxes.reachCss, inkReachCss(before, settings));
    }
    if (record) {
      const box = finiteRecordBox(record);
      if (!box) return 'unbounded';
      boxes.after = growInPlace(boxes.after, box);
      boxes.reachCss = Math.max(boxes.reachCss, inkReachCss(record, settings));
    }
  }
  return groups;
}

/**
 * The world box of what the changes covered and cover, with the farthest
 * reach of their ink; null when nothing is covered (no records), `unbounded`
 * when a record's ink has no box.
 */
export function changedWorldBox(changes: readonly SlotChange[], settings: FrameSettings): { box: Box; reachCss: number } | null | 'unbounded' {
  const groups = changedBoxes(changes, () => 0, settings);
  if (groups === 'unbounded') return groups;
  let box: Box | null = null;
  let reachCss = 0;
  for (const group of groups.values()) {
    for (const b of [group.before, group.after]) if (b) box = growInPlace(box, b);
    reachCss = Math.max(reachCss, group.reachCss);
  }
  return box ? { box, reachCss } : null;
}

/**
 * The device pixels of the canvas a world box reaches with `view`, grown by
 * `marginCss` CSS pixels and rounded out to whole pixels; null when it lies
 * outside the canvas.
 */
export function deviceRectOf(view: ViewSnapshot, box: Box, marginCss: number): Box | null {
  const a = worldToCss(view, box.minX, box.maxY);
  const b = worldToCss(view, box.maxX, box.minY);
  const width = Math.round(view.widthCss * view.dpr);
  const height = Math.round(view.heightCss * view.dpr);
  const minX = Math.max(0, Math.floor((Math.min(a.x, b.x) - marginCss) * view.dpr));
  const minY = Math.max(0, Math.floor((Math.min(a.y, b.y) - marginCss) * view.dpr));
  const maxX = Math.min(width, Math.ceil((Math.max(a.x, b.x) + marginCss) * view.dpr));
  const maxY = Math.min(height, Math.ceil((Math.max(a.y, b.y) + marginCss) * view.dpr));
  return maxX > minX && maxY > minY ? { minX, minY, maxX, maxY } : null;
}
