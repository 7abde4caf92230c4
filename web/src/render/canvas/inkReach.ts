// How far a record's ink reaches beyond its box in drawing units. The index
// finds records by a margin that holds every kind (INK_MARGIN_CSS); a plain
// stroke reaches much less, and on a large drawing seen whole that margin
// spans dozens of rows of records. An edit then paints again only what its
// records' own reach covers, and only the records whose ink can reach there.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box } from '../../geometry/spaces';
import type { FrameSettings } from './frameSettings';
import { INK_MARGIN_CSS, type RecordIndex } from './recordIndex';
import { lineWidth } from './recordStyle';
import { deviceRectsToWorld, type ViewSnapshot } from './view';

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

/** CSS pixels within which a plain stroke of any lineweight a drawing gives (the widest, 2.11 mm, is 8 px wide) reaches. */
export const STROKE_REACH_CSS = 6;

/**
 * Positions in paint order of the records whose ink may reach inside the
 * device rectangles: those the index finds within a stroke's reach of them,
 * and of those it finds within its own margin, the ones that reach farther.
 */
export function recordsReaching(index: RecordIndex, view: ViewSnapshot, rects: readonly Box[], settings: FrameSettings): Uint32Array {
  const far = index.query(deviceRectsToWorld(view, rects, INK_MARGIN_CSS));
  const near = index.query(deviceRectsToWorld(view, rects, STROKE_REACH_CSS));
  if (near.length === far.length) return far;
  const close = new Uint8Array(index.sequence.length);
  for (const position of near) close[position] = 1;
  return far.filter((position) => close[position] === 1 || inkReachCss(index.sequence[position]!, settings) > STROKE_REACH_CSS);
}
