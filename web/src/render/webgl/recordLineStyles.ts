// The line style of each line-like record of a frame: colour, width in
// device pixels and dash in world units. A large drawing is mostly runs of
// records of one style, so the style of the last record is kept and handed
// on while a record asks for the same one: parsing its colour, reading its
// width and dash and making a style object for each of a million records
// cost more than sending its segments.
import type { DisplayRecord } from '../../display/displayRecord';
import type { FrameSettings } from '../canvas/frameSettings';
import { lineWidth, SELECTION_COLOR } from '../canvas/recordStyle';
import { geometryOf, num } from '../canvas/recordValues';
import { dashPattern, worldDash } from '../helpers';
import type { Rgb } from './annotations';
import type { LineStyle } from './tessellate';

/** A record's style for a frame, and whether it is dashed. */
export interface RecordLineStyle {
  readonly style: Readonly<LineStyle>;
  readonly dashed: boolean;
}

/** What a record's style is made from. */
interface StyleSource {
  color: unknown;
  linetype: unknown;
  dashes: unknown;
  ltScale: number;
  lineweight: unknown;
  layer: unknown;
  selected: boolean;
  viewport: boolean;
}

export class RecordLineStyles {
  private last: (StyleSource & RecordLineStyle) | null = null;
  private readonly worldPerCss: number;
  private readonly dpr: number;

  /** `view`: device pixels per unit and per CSS pixel of the frame. */
  constructor(
    private readonly settings: FrameSettings,
    view: { scale: number; dpr: number },
    private readonly parseColor: (text: string | null | undefined) => Rgb,
  ) {
    this.dpr = view.dpr;
    this.worldPerCss = view.dpr / Math.max(view.scale, 1e-9);
  }

  /** The style of a line-like record, drawn in the selection colour when `selected`. */
  of(record: DisplayRecord, selected: boolean): RecordLineStyle {
    const own = num(geometryOf(record).linetype_scale, num(record.linetype_scale, 1));
    const viewport = record.type === 'Viewport';
    const last = this.last;
    if (
      last !== null &&
      last.color === record.color &&
      last.linetype === record.linetype &&
      sameDashes(last.dashes, record.dashes) &&
      last.ltScale === own &&
      last.selected === selected &&
      last.viewport === viewport &&
      // The width reads the record's lineweight, and its layer's, only while lineweights show.
      (!this.settings.showLineweights || (last.lineweight === record.lineweight && last.layer === record.layer))
    ) {
      return last;
    }
    const settings = this.settings;
    const c = this.parseColor(selected ? SELECTION_COLOR : (record.color as string | null | undefined));
    const width = lineWidth(record, settings, selected) * this.dpr;
    // A pattern the record carries is in drawing units, already scaled; a
    // dash and a gap go to the layer's shader, longer patterns are cut.
    const world = !viewport && record.dashes !== undefined ? worldDash(record.dashes, this.worldPerCss / this.dpr) : null;
    const dash = viewport
      ? [4, 3]
      : record.dashes !== undefined
        ? []
        : dashPattern(typeof record.linetype === 'string' ? record.linetype : '', 1, settings.ltscale * (own > 0 ? own : 1));
    const simple = world !== null && world.pattern.length === 2 && world.offset === 0;
    const style: LineStyle = {
      r: c.r,
      g: c.g,
      b: c.b,
      dash: simple ? world.pattern[0]! : (dash[0] ?? 0) * this.worldPerCss,
      gap: simple ? world.pattern[1]! : (dash[1] ?? 0) * this.worldPerCss,
      width,
      miter: settings.joinMiter,
      ...(world !== null && !simple ? { pattern: world } : {}),
    };
    this.last = {
      color: record.color,
      linetype: record.linetype,
      dashes: record.dashes,
      ltScale: own,
      lineweight: record.lineweight,
      layer: record.layer,
      selected,
      viewport,
      style,
      dashed: (dash[0] ?? 0) > 0 || world !== null,
    };
    return this.last;
  }
}

/** Equal dash patterns: each record read from a list has its own array. */
function sameDashes(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}
