// The glyph atlas of the WebGL back-end: one byte per pixel, 1024 wide and
// 1024 high at first, doubling in height up to 4096 (old rows kept), filled
// on demand with signed-distance cells of characters rasterised at 64 pixels
// per em and packed on shelves. Cells are addressed in texels, row 0 being
// the first row of the bytes, so they stay put when the atlas grows. A small
// solid cell is reserved at the start for decoration lines and fraction bars.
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
  dirty = true;
  /** Raised whenever the pixels change: a second glyph layer compares it with what it last received. */
  revision = 0;
  /** Rows changed since the last upload, and the height the GPU holds (0: nothing uploaded). */
  private changedFrom = 0;
  private changedTo: number;
  private uploadedHeight = 0;

  constructor(private readonly rasterizer: GlyphRasterizer) {
    for (let y = 0; y < SOLID_SIZE; y++) this.pixels.fill(255, y * ATLAS_WIDTH, y * ATLAS_WIDTH + SOLID_SIZE);
    this.cursorX = SOLID_SIZE + 1;
    this.shelfH = SOLID_SIZE;
    this.changedTo = SOLID_SIZE;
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
   * Hands the changes to the GPU: the whole atlas when it grew (or was never
   * sent), else only the rows that gained glyphs. Nothing when not dirty.
   */
  upload(target: { whole(bytes: Uint8Array, width: number, height: number): void; rows(bytes: Uint8Array, firstRow: number, rows: number): void }): void {
    if (!this.dirty) return;
    if (this.uploadedHeight !== this.height) target.whole(this.pixels, this.width, this.height);
    else if (this.changedTo > this.changedFrom) {
      target.rows(this.pixels.subarray(this.changedFrom * this.width, this.changedTo * this.width), this.changedFrom, this.changedTo - this.changedFrom);
    }
    this.uploadedHeight = this.height;
    this.dirty = false;
    this.changedFrom = this.height;
    this.changedTo = 0;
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
    this.changedFrom = Math.min(this.changedFrom, place.y);
    this.changedTo = Math.max(this.changedTo, place.y + record.cellH);
    this.dirty = true;
    this.revision++;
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
    this.dirty = true;
    this.revision++;
  }
}
