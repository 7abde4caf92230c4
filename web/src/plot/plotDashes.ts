// The dash pattern of a plotted record on the sheet: the pattern the record
// carries in drawing units, scaled as the plot scales the drawing, dots a
// fine stroke long. Both writers draw the same dashes from it.
import { worldDash, type WorldDash } from '../render/helpers';
import type { PlotEntity } from './plotEntity';

/** How long a dot is on the sheet, in millimetres. */
const DOT_MM = 0.2;

/** The record's pattern in drawing units, when it carries one. */
export function recordDashes(entity: PlotEntity): readonly number[] | undefined {
  const dashes = entity.dashes;
  return Array.isArray(dashes) && dashes.length > 0 && dashes.every((d) => typeof d === 'number' && Number.isFinite(d)) ? (dashes as number[]) : undefined;
}

/** The pattern in sheet millimetres for a plot drawing `factor` millimetres to a unit, or null to draw whole. */
export function sheetDash(dashes: readonly number[] | undefined, factor: number): WorldDash | null {
  if (!dashes || !(factor > 0)) return null;
  const world = worldDash(dashes, DOT_MM / factor);
  return world && { pattern: world.pattern.map((v) => v * factor), offset: world.offset * factor };
}

const short = (v: number): string => String(Number(v.toFixed(4)));

/** The SVG attributes of the pattern (empty for a whole line). */
export function svgDashAttributes(dashes: readonly number[] | undefined, factor: number): string {
  const dash = sheetDash(dashes, factor);
  if (!dash) return '';
  const offset = dash.offset === 0 ? '' : ` stroke-dashoffset="${short(dash.offset)}"`;
  return ` stroke-dasharray="${dash.pattern.map(short).join(' ')}"${offset}`;
}

/** The PDF operators that set the pattern, `points` points to a millimetre of the sheet, or null for a whole line. */
export function pdfDashOperator(dashes: readonly number[] | undefined, factor: number, points: number): string | null {
  const dash = sheetDash(dashes, factor);
  if (!dash) return null;
  return `[${dash.pattern.map((v) => short(v * points)).join(' ')}] ${short(dash.offset * points)} d`;
}
