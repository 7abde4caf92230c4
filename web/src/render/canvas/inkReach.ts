// How far a record's ink reaches beyond its box in drawing units. The index
// finds records by a margin that holds every kind (INK_MARGIN_CSS); a plain
// stroke reaches much less, and on a large drawing seen whole that margin
// spans dozens of rows of records. An edit then paints again only what its
// records' own reach covers, and only the records whose ink can reach there.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box } from '../../geometry/spaces';
import type { FrameSettings } from './frameSettings';
import { finiteRecordBox, INK_MARGIN_CSS, type RecordIndex } from './recordIndex';
import { lineWidth } from './recordStyle';

/**
 * CSS pixels beside a stroke's edge that its drawing may touch: the
 * antialiased edge, and the half pixel a circle too small to see is drawn
 * with at least.
 */
const EDGE_CSS = 2;

/**
 * CSS pixels the record's ink may reach beyond its box: for a line, circle
 * or arc (round caps, no joins) half its width as drawn selected (the wider)
 * and the edge; for every other kind the index's margin.
 */
export function inkReachCss(record: DisplayRecord, settings: FrameSettings): number {
  switch (record.type) {
    case 'Line':
    case 'Circle':
    case 'Arc':
      return Math.min(INK_MARGIN_CSS, lineWidth(record, settings, true) / 2 + EDGE_CSS);
    default:
      return INK_MARGIN_CSS;
  }
}

const meets = (a: Box, b: Box) => a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;

/**
 * Of the positions an index query found with its margin, those whose ink
 * may reach inside one of `rects` (world units, not grown): a record of a
 * shorter reach is kept only when its box grown by that reach meets one.
 */
export function reachingInk(index: RecordIndex, positions: Uint32Array, rects: readonly Box[], worldPerCss: number, settings: FrameSettings): Uint32Array {
  return positions.filter((position) => {
    const record = index.sequence[position]!;
    const reach = inkReachCss(record, settings);
    if (reach >= INK_MARGIN_CSS) return true;
    const box = finiteRecordBox(record);
    if (!box) return true;
    const by = reach * worldPerCss;
    const grown = { minX: box.minX - by, minY: box.minY - by, maxX: box.maxX + by, maxY: box.maxY + by };
    return rects.some((rect) => meets(grown, rect));
  });
}
