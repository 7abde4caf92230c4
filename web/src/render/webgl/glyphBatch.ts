// Collects a frame's glyph quads on the page and hands them to the GPU text
// layer in one call: four corners, the texel rectangle, the colour and the
// distance-field scale of each glyph.
import type { QuadList } from './glyphText';

/** Numbers per glyph: corners (8), texels (4), colour (4), sdfScale (1). */
export const GLYPH_NUMBERS = 17;

export interface GlyphQuadSink {
  add_glyph_quads(numbers: Float64Array): void;
}

export class GlyphBatch {
  private data = new Float64Array(GLYPH_NUMBERS * 1024);
  private length = 0;
  /** Glyphs handed on in this frame. */
  glyphs = 0;

  constructor(private readonly layer: GlyphQuadSink) {}

  add(list: QuadList): void {
    this.addNumbers(list.data, list.glyphs);
  }

  /** Glyph numbers made before (`numbers` from `since`). */
  addNumbers(numbers: ArrayLike<number>, glyphs: number): void {
    const n = numbers.length;
    if (this.length + n > this.data.length) {
      const grown = new Float64Array(Math.max(this.data.length * 2, this.length + n));
      grown.set(this.data.subarray(0, this.length));
      this.data = grown;
    }
    this.data.set(numbers, this.length);
    this.length += n;
    this.glyphs += glyphs;
  }

  /** Where the batch ends now, for `since`. */
  mark(): { length: number; glyphs: number } {
    return { length: this.length, glyphs: this.glyphs };
  }

  /** A copy of what was added after `mark`, with its glyph count. */
  since(mark: { length: number; glyphs: number }): { numbers: Float64Array; glyphs: number } {
    return { numbers: this.data.slice(mark.length, this.length), glyphs: this.glyphs - mark.glyphs };
  }

  flush(): void {
    if (this.length > 0) this.layer.add_glyph_quads(this.data.subarray(0, this.length));
    this.length = 0;
  }
}
