// Stroke colour, line width and selection of a record, from the record and
// the frame's settings.
import type { DisplayRecord } from '../../display/displayRecord';
import { aciColor } from '../helpers';
import type { FrameSettings } from './frameSettings';

export const SELECTION_COLOR = '#00e5ff';

/**
 * A record is selected when its id is, or when the block reference that
 * produced it is: records of a block's content carry the block entity's id.
 */
export function isSelected(record: DisplayRecord, selection: ReadonlySet<string>): boolean {
  // Without a selection no id is hashed: a list just read has none of its ids hashed yet.
  if (selection.size === 0) return false;
  return selection.has(record.id) || (typeof record.insert_id === 'string' && selection.has(record.insert_id));
}

/** The record colour as the canvas shows it: upper-case hex, black shown as white. */
export function normalizeColor(color: unknown): string {
  let text = typeof color === 'string' && color !== '' ? color : '#FFFFFF';
  if (!text.startsWith('#')) text = aciColor(Number(text)) ?? '#FFFFFF';
  text = text.toUpperCase();
  return text === '#000000' ? '#FFFFFF' : text;
}

export function strokeColor(record: DisplayRecord, selected: boolean): string {
  return selected ? SELECTION_COLOR : normalizeColor(record.color);
}

/** Line width in CSS pixels. */
export function lineWidth(record: DisplayRecord, settings: FrameSettings, selected: boolean): number {
  let width = 1;
  if (settings.showLineweights) {
    const own = typeof record.lineweight === 'number' && record.lineweight > 0 ? record.lineweight : 0;
    const layer = settings.layerLineweights.get(String(record.layer ?? '').toLowerCase()) ?? 0;
    const mm = own > 0 ? own : layer > 0 ? layer : settings.lineweightDefaultMm;
    width = Math.max(0.5, 3.78 * mm);
  }
  return selected ? Math.max(2, width) : width;
}
