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
    const n = list.data.length;
    if (this.length + n > this.data.length) {
      const grown = new Float64Array(Math.max(this.data.length * 2, this.length + n));
      grown.set(this.data.subarray(0, this.length));
      this.data = grown;
    }
    this.data.set(list.data, this.length);
    this.length += n;
    this.glyphs += list.glyphs;
  }

  flush(): void {
    if (this.length > 0) this.layer.add_glyph_quads(this.data.subarray(0, this.length));
    this.length = 0;
  }
}
