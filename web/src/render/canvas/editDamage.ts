// Where an edit changed the picture: the boxes its records covered before
// and cover now. The Canvas2D renderer paints that rectangle again over the
// picture it keeps, instead of the whole canvas, when the view is the one
// the picture was drawn with.
import type { SlotChange } from '../../display/displaySlots';
import type { Box } from '../../geometry/spaces';
import { recordWorldBox } from './recordIndex';
import { worldToCss, type ViewSnapshot } from './view';

/**
 * The world box of what the changes covered and cover; null when nothing
 * is covered (no records), `unbounded` when a record's ink has no box (its
 * kind is sized in pixels or drawn from the view).
 */
export function changedWorldBox(changes: readonly SlotChange[]): Box | null | 'unbounded' {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const change of changes) {
    for (const record of [change.before, change.record]) {
      if (!record) continue;
      const box = recordWorldBox(record);
      if (!box || !(Number.isFinite(box.minX) && Number.isFinite(box.minY) && Number.isFinite(box.maxX) && Number.isFinite(box.maxY))) return 'unbounded';
      if (box.minX < minX) minX = box.minX;
      if (box.minY < minY) minY = box.minY;
      if (box.maxX > maxX) maxX = box.maxX;
      if (box.maxY > maxY) maxY = box.maxY;
    }
  }
  return minX <= maxX && minY <= maxY ? { minX, minY, maxX, maxY } : null;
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
