import { describe, expect, it } from 'vitest';
import { distanceByte } from './distanceField';
import { ATLAS_MAX_HEIGHT, CELL_PAD, GlyphAtlas, SOLID_SIZE, type GlyphMeasure, type GlyphRasterizer } from './glyphAtlas';

/**
 * A stand-in for the browser: each character has an ink box of the given
 * size (pixels) with the pen at its lower left; ' ' has none, '?' is not
 * measured, and characters in `noInkBox` come without an ink box.
 */
function boxes(sizes: Record<string, [number, number]>, noInkBox = '') {
  const drawn: string[] = [];
  const rasterizer: GlyphRasterizer = {
    measure(char): GlyphMeasure | null {
      if (char === '?') return null;
      const [w, h] = sizes[char] ?? [0, 0];
      if (noInkBox.includes(char)) return { advance: w + 2 };
      return { advance: w + 2, left: 0, right: w, ascent: h, descent: 0 };
    },
    draw(char, family, width, height, penX, penY) {
      drawn.push(`${family}|${char}`);
      const [w, h] = sizes[char] ?? [0, 0];
      const out = new Uint8Array(width * height);
      for (let y = Math.round(penY - h); y < Math.round(penY); y++) for (let x = Math.round(penX); x < Math.round(penX + w); x++) out[y * width + x] = 255;
      return out;
    },
  };
  return { rasterizer, drawn };
}

const cell = (w: number) => w + 2 * CELL_PAD;

describe('GlyphAtlas', () => {
  it('starts 1024 × 1024 with a solid cell reserved at its corner', () => {
    const atlas = new GlyphAtlas(boxes({}).rasterizer);
    expect([atlas.width, atlas.height]).toEqual([1024, 1024]);
    expect(atlas.pixels[0]).toBe(255);
    expect(atlas.pixels[(SOLID_SIZE - 1) * 1024 + SOLID_SIZE - 1]).toBe(255);
    expect(atlas.pixels[SOLID_SIZE * 1024]).toBe(0);
  });

  it('a glyph record: cell, pen, em sizes, and the distance field in its cell', () => {
    const { rasterizer } = boxes({ A: [30, 40] });
    const atlas = new GlyphAtlas(rasterizer);
    const g = atlas.getGlyph('A', 'serif')!;
    expect(g).toMatchObject({ cellW: 50, cellH: 60, penX: 10, penY: 50, advanceEm: 32 / 64, rightEm: 30 / 64, topEm: 40 / 64, bottomEm: -0 });
    expect(atlas.metrics.get('serif|A')).toBe(g);
    // The ink's lower left pixel sits at the pen; the cell's corner is blank by the padding.
    const at = (x: number, y: number) => atlas.pixels[(g.py + y) * 1024 + g.px + x]!;
    expect(at(10, 49)).toBe(distanceByte(1));
    expect(at(0, 0)).toBe(distanceByte(-Math.hypot(10, 10)));
    expect(at(25, 30)).toBeGreaterThan(128);
  });

  it('the fallbacks when the browser gives no ink box: ascent 44.8, descent 12.8, right = advance', () => {
    const atlas = new GlyphAtlas(boxes({ B: [20, 30] }, 'B').rasterizer);
    const g = atlas.getGlyph('B', 'serif')!;
    expect(g.topEm).toBeCloseTo(44.8 / 64);
    expect(g.bottomEm).toBeCloseTo(-12.8 / 64);
    expect(g.cellW).toBe(22 + 2 * CELL_PAD);
    expect(g.cellH).toBe(Math.ceil(44.8 + 12.8) + 2 * CELL_PAD);
    expect(g.penY).toBeCloseTo(10 + 44.8);
  });

  it('a blank takes no cell but keeps its advance; a character that cannot be measured has none', () => {
    const atlas = new GlyphAtlas(boxes({ ' ': [0, 0] }).rasterizer);
    expect(atlas.getGlyph(' ', 'serif')).toMatchObject({ cellW: 0, cellH: 0, advanceEm: 2 / 64 });
    expect(atlas.getGlyph('?', 'serif')).toMatchObject({ cellW: 0, cellH: 0, advanceEm: 0 });
    expect(atlas.dirty).toBe(true); // only the first upload is owed
  });

  it('rasterises each family and character once', () => {
    const { rasterizer, drawn } = boxes({ A: [10, 10] });
    const atlas = new GlyphAtlas(rasterizer);
    atlas.getGlyph('A', 'serif');
    atlas.getGlyph('A', 'serif');
    atlas.getGlyph('A', 'monospace');
    expect(drawn).toEqual(['serif|A', 'monospace|A']);
  });

  it.each<[string, [number, number][], [number, number][]]>([
    ['one row after the solid cell', [[30, 30], [40, 20]], [[SOLID_SIZE + 1, 0], [SOLID_SIZE + 1 + cell(30), 0]]],
    // 9 + 12 × 80 = 969: a 13th cell of 80 does not fit 1024 and starts a shelf below the row's tallest cell.
    ['a new shelf below the tallest cell', [...Array(12).fill([60, 60]), [60, 10]], [...Array.from({ length: 12 }, (_, i) => [SOLID_SIZE + 1 + i * 80, 0] as [number, number]), [0, 80]]],
  ])('shelf packing: %s', (_name, inks, places) => {
    const sizes: Record<string, [number, number]> = {};
    inks.forEach((ink, i) => (sizes[String.fromCharCode(0x4e00 + i)] = ink));
    const atlas = new GlyphAtlas(boxes(sizes).rasterizer);
    const got = Object.keys(sizes).map((c) => {
      const g = atlas.getGlyph(c, 'serif')!;
      return [g.px, g.py];
    });
    expect(got).toEqual(places);
  });

  it('doubles its height when a shelf does not fit, keeping the old rows, up to 4096; then refuses', () => {
    // Cells of 500 × 500: two per shelf.
    const sizes: Record<string, [number, number]> = {};
    for (let i = 0; i < 20; i++) sizes[String.fromCharCode(0x4e00 + i)] = [480, 480];
    const atlas = new GlyphAtlas(boxes(sizes).rasterizer);
    const chars = Object.keys(sizes);
    const heights: number[] = [];
    const first = atlas.getGlyph(chars[0]!, 'serif')!;
    const firstCell = atlas.pixels.slice(first.py * 1024 + first.px, first.py * 1024 + first.px + first.cellW);
    let placed = 1;
    for (const c of chars.slice(1)) {
      if (atlas.getGlyph(c, 'serif')) placed++;
      heights.push(atlas.height);
    }
    // Shelves at 0, 500, 1000, …: 4096 holds 8 shelves of two cells (9 + 2 × 500 ≤ 1024 on the first).
    expect(placed).toBe(16);
    expect([...new Set(heights)]).toEqual([1024, 2048, 4096]);
    expect(atlas.height).toBe(ATLAS_MAX_HEIGHT);
    expect(atlas.pixels.length).toBe(1024 * 4096);
    expect(atlas.pixels.slice(first.py * 1024 + first.px, first.py * 1024 + first.px + first.cellW)).toEqual(firstCell);
    expect(atlas.pixels[0]).toBe(255);
    // A refusal is remembered: the character is not drawn again.
    expect(atlas.getGlyph(chars[19]!, 'serif')).toBeNull();
  }, 60_000); // sixteen distance fields of 500 × 500 pixels

  it('refuses a cell wider than the atlas', () => {
    const atlas = new GlyphAtlas(boxes({ W: [1010, 10], i: [5, 10] }).rasterizer);
    expect(atlas.getGlyph('W', 'serif')).toBeNull();
    expect(atlas.getGlyph('i', 'serif')).not.toBeNull();
  });

  it('uploads the whole atlas first and after it grew, else only the rows that gained glyphs, and nothing when clean', () => {
    // c: a wide cell on a new shelf; d: a tall one that a shelf below it only fits in a doubled atlas.
    const sizes: Record<string, [number, number]> = { a: [10, 10], b: [10, 30], c: [990, 10], d: [10, 980] };
    const atlas = new GlyphAtlas(boxes(sizes).rasterizer);
    const calls: string[] = [];
    const target = {
      whole: (bytes: Uint8Array, w: number, h: number) => calls.push(`whole ${w}×${h} ${bytes.length}`),
      rows: (bytes: Uint8Array, first: number, rows: number) => calls.push(`rows ${first}+${rows} ${bytes.length}`),
    };
    atlas.getGlyph('a', 'serif');
    atlas.upload(target);
    atlas.upload(target);
    atlas.getGlyph('b', 'serif'); // on the first shelf: rows 0 to 50
    atlas.upload(target);
    atlas.getGlyph('c', 'serif'); // a new shelf at row 50, 30 rows
    atlas.upload(target);
    atlas.getGlyph('d', 'serif'); // a new shelf at row 80, 1000 rows: the atlas doubles
    atlas.upload(target);
    expect(calls).toEqual(['whole 1024×1024 1048576', `rows 0+50 ${50 * 1024}`, `rows 50+30 ${30 * 1024}`, 'whole 1024×2048 2097152']);
    expect(atlas.dirty).toBe(false);
  });

  it('keeps account per copy: each is sent what it misses since its own last upload', () => {
    const sizes: Record<string, [number, number]> = { a: [10, 10], b: [10, 30], c: [990, 10], d: [10, 980] };
    const atlas = new GlyphAtlas(boxes(sizes).rasterizer);
    const sent = { first: [] as string[], second: [] as string[] };
    const to = (calls: string[]) => ({
      whole: (_bytes: Uint8Array, w: number, h: number) => calls.push(`whole ${w}×${h}`),
      rows: (bytes: Uint8Array, first: number, rows: number) => calls.push(`rows ${first}+${rows}${bytes.length === rows * 1024 ? '' : ' (wrong length)'}`),
    });
    const second = atlas.copy();
    atlas.getGlyph('a', 'serif');
    atlas.upload(to(sent.first));
    atlas.getGlyph('b', 'serif'); // rows 0 to 50
    atlas.upload(to(sent.second), second); // never sent: whole
    atlas.getGlyph('c', 'serif'); // a new shelf at row 50, 30 rows
    atlas.upload(to(sent.first));
    atlas.upload(to(sent.second), second);
    atlas.upload(to(sent.second), second);
    atlas.getGlyph('d', 'serif'); // the atlas doubles
    atlas.upload(to(sent.second), second);
    atlas.upload(to(sent.first));
    expect(sent).toEqual({
      first: ['whole 1024×1024', 'rows 0+80', 'whole 1024×2048'],
      second: ['whole 1024×1024', 'rows 50+30', 'whole 1024×2048'],
    });
    expect(atlas.dirty).toBe(false);
  });

  it('advances in em of a text, for wrapping', () => {
    const atlas = new GlyphAtlas(boxes({ a: [30, 10], ' ': [0, 0] }).rasterizer);
    expect(atlas.advanceEm('a a', 'serif')).toBeCloseTo((32 + 2 + 32) / 64);
  });
});
