// The glyph atlas of the WebGL back-end: one byte per pixel, 1024 wide and
// 1024 high at first, doubling in height up to 4096 (old rows kept), filled
// on demand with signed-distance cells of characters rasterised at 64 pixels
// per em and packed on shelves. Cells are addressed in texels, row 0 being
// the first row of the bytes, so they stay put when the atlas grows. A small
// solid cell is reserved at the start for decoration lines and fraction bars.
//
// Each GPU glyph layer holds a copy of the atlas, sent whole at first and
// after the atlas grew, else only the rows that gained glyphs since that
// copy was last sent: the layer that draws whole frames and the one that
// draws pan strips are sent at different times, so each keeps its own
// account of what it misses.
//
// The rasteriser is handed in: the browser's 2D canvas on the page, a stand-in
// in tests.
import { signedDistanceField } from './distanceField';

export const ATLAS_WIDTH = 1024;
export const ATLAS_START_HEIGHT = 1024;
export const ATLAS_MAX_HEIGHT = 4096;
export const PX_PER_EM = 64;
/** Each side of the ink box: 8 pixels of distance spread and 2 of margin. */
export const CELL_PAD = 10;
/** Ascent and descent in pixels when the browser gives no ink box. */
export const FALLBACK_ASCENT = 44.8;
export const FALLBACK_DESCENT = 12.8;
/** The reserved solid cell: SOLID_SIZE × SOLID_SIZE texels of full value at (0, 0). */
export const SOLID_SIZE = 8;
/** The texel every corner of a solid quad samples: the middle of the solid cell. */
export const SOLID_TEXEL = SOLID_SIZE / 2;

/** What the browser says of a character at 64 pixels per em; the ink box may be missing. */
export interface GlyphMeasure {
  advance: number;
  left?: number;
  right?: number;
  ascent?: number;
  descent?: number;
}

export interface GlyphRasterizer {
  /** Null when the character cannot be measured. */
  measure(char: string, family: string): GlyphMeasure | null;
  /** Coverage (0-255, one per pixel) of the character drawn in a cell of this size with its pen at (penX, penY). */
  draw(char: string, family: string, width: number, height: number, penX: number, penY: number): ArrayLike<number>;
}

export interface GlyphRecord {
  /** Cell position in texels; cellW and cellH are 0 for a character with no ink. */
  px: number;
  py: number;
  advanceEm: number;
  leftEm: number;
  rightEm: number;
  topEm: number;
  bottomEm: number;
  cellW: number;
  cellH: number;
  /** Pen position inside the cell, in pixels. */
  penX: number;
  penY: number;
}

/** Where changes of the atlas go: the whole atlas, or a run of its rows (the GPU layer keeps the height). */
export interface AtlasTarget {
  whole(bytes: Uint8Array, width: number, height: number): void;
  rows(bytes: Uint8Array, firstRow: number, rows: number): void;
}

/** One GPU copy of the atlas: the height it was last sent at (0: never) and the rows changed since. */
export class AtlasCopy {
  heldHeight = 0;
  changedFrom = 0;
  changedTo = 0;
}

const finiteOr = (value: number | undefined, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

export class GlyphAtlas {
  readonly width = ATLAS_WIDTH;
  height = ATLAS_START_HEIGHT;
  pixels = new Uint8Array(ATLAS_WIDTH * ATLAS_START_HEIGHT);
  readonly metrics = new Map<string, GlyphRecord>();
  /** Characters refused for want of room; the atlas never shrinks, so they stay refused. */
  private readonly refused = new Set<string>();
  cursorX = 0;
  cursorY = 0;
  shelfH = 0;
  /** The copies the atlas keeps account for; the first is the one `upload` sends by default. */
  private readonly copies: AtlasCopy[] = [new AtlasCopy()];

  constructor(private readonly rasterizer: GlyphRasterizer) {
    for (let y = 0; y < SOLID_SIZE; y++) this.pixels.fill(255, y * ATLAS_WIDTH, y * ATLAS_WIDTH + SOLID_SIZE);
    this.cursorX = SOLID_SIZE + 1;
    this.shelfH = SOLID_SIZE;
  }

  /** A further GPU copy of the atlas, for another glyph layer; its first upload is whole. */
  copy(): AtlasCopy {
    const copy = new AtlasCopy();
    this.copies.push(copy);
    return copy;
  }

  /** Whether the first copy misses something: glyphs were added (or the atlas grew) since it was sent. */
  get dirty(): boolean {
    return this.owes(this.copies[0]!);
  }

  /** The glyph of a character in a family, rasterised on first use; null when it does not fit the atlas. */
  getGlyph(char: string, family: string): GlyphRecord | null {
    const key = `${family}|${char}`;
    const known = this.metrics.get(key);
    if (known) return known;
    if (this.refused.has(key)) return null;
    const glyph = this.build(char, family);
    if (glyph) this.metrics.set(key, glyph);
    else this.refused.add(key);
    return glyph;
  }

  /** Width of a text in em by atlas advances (characters that do not fit count 0). */
  advanceEm(text: string, family: string): number {
    let sum = 0;
    for (const char of text) sum += this.getGlyph(char, family)?.advanceEm ?? 0;
    return sum;
  }

  /**
   * Hands what `copy` misses to the GPU: the whole atlas when it grew since
   * (or was never sent), else only the rows that gained glyphs. Nothing when
   * the copy is up to date.
   */
  upload(target: AtlasTarget, copy: AtlasCopy = this.copies[0]!): void {
    if (!this.owes(copy)) return;
    if (copy.heldHeight !== this.height) target.whole(this.pixels, this.width, this.height);
    else target.rows(this.pixels.subarray(copy.changedFrom * this.width, copy.changedTo * this.width), copy.changedFrom, copy.changedTo - copy.changedFrom);
    copy.heldHeight = this.height;
    copy.changedFrom = this.height;
    copy.changedTo = 0;
  }

  private owes(copy: AtlasCopy): boolean {
    return copy.heldHeight !== this.height || copy.changedTo > copy.changedFrom;
  }

  private build(char: string, family: string): GlyphRecord | null {
    const m = this.rasterizer.measure(char, family);
    const advance = m ? finiteOr(m.advance, 0) : 0;
    const left = finiteOr(m?.left, 0);
    const right = finiteOr(m?.right, advance);
    const ascent = finiteOr(m?.ascent, FALLBACK_ASCENT);
    const descent = finiteOr(m?.descent, FALLBACK_DESCENT);
    const record: GlyphRecord = {
      px: 0,
      py: 0,
      advanceEm: advance / PX_PER_EM,
      leftEm: -left / PX_PER_EM,
      rightEm: right / PX_PER_EM,
      topEm: ascent / PX_PER_EM,
      bottomEm: -descent / PX_PER_EM,
      cellW: Math.ceil(left + right) + 2 * CELL_PAD,
      cellH: Math.ceil(ascent + descent) + 2 * CELL_PAD,
      penX: CELL_PAD + left,
      penY: CELL_PAD + ascent,
    };
    if (!m) return { ...record, cellW: 0, cellH: 0 };
    if (!(record.cellW > 0 && record.cellH > 0) || record.cellW > this.width || record.cellH > ATLAS_MAX_HEIGHT) return null;
    const coverage = this.rasterizer.draw(char, family, record.cellW, record.cellH, record.penX, record.penY);
    const field = signedDistanceField(coverage, record.cellW, record.cellH);
    // A blank (a space, a character the font has no ink for) takes no room.
    if (!field.inked) return { ...record, cellW: 0, cellH: 0 };
    const place = this.place(record.cellW, record.cellH);
    if (!place) return null;
    record.px = place.x;
    record.py = place.y;
    for (let y = 0; y < record.cellH; y++) {
      this.pixels.set(field.bytes.subarray(y * record.cellW, (y + 1) * record.cellW), (place.y + y) * this.width + place.x);
    }
    for (const copy of this.copies) {
      copy.changedFrom = Math.min(copy.changedFrom, place.y);
      copy.changedTo = Math.max(copy.changedTo, place.y + record.cellH);
    }
    return record;
  }

  /** Shelf packing: the rest of the row, else a new shelf below the row's tallest cell, growing the atlas when needed. */
  private place(w: number, h: number): { x: number; y: number } | null {
    if (this.cursorX + w > this.width) {
      this.cursorY += this.shelfH;
      this.cursorX = 0;
      this.shelfH = 0;
    }
    while (this.cursorY + h > this.height) {
      if (this.height >= ATLAS_MAX_HEIGHT) return null;
      this.grow();
    }
    const at = { x: this.cursorX, y: this.cursorY };
    this.cursorX += w;
    this.shelfH = Math.max(this.shelfH, h);
    return at;
  }

  private grow(): void {
    const height = Math.min(this.height * 2, ATLAS_MAX_HEIGHT);
    const pixels = new Uint8Array(this.width * height);
    pixels.set(this.pixels);
    this.pixels = pixels;
    this.height = height;
  }
}
