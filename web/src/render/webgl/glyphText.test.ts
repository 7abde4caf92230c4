import { describe, expect, it } from 'vitest';
import { richMTextLines } from '../helpers';
import { runColor } from '../canvas/textPainter';
import { GlyphAtlas, SOLID_TEXEL, type GlyphRasterizer } from './glyphAtlas';
import { GlyphBatch } from './glyphBatch';
import { placePlainBlock, placeRichBlock, QuadList, SOLID_SDF_SCALE, type TextBlock } from './glyphText';
import { drawDimensionLabels, drawTextRecord, type TextFrame } from './textRecords';

/** Every character an ink box of 30 × 40 pixels from the pen (advance 32); 'W' too wide for the atlas; ' ' blank. */
const rasterizer: GlyphRasterizer = {
  measure: (char) => (char === ' ' ? { advance: 16, left: 0, right: 0, ascent: 0, descent: 0 } : { advance: char === 'W' ? 1100 : 32, left: 0, right: char === 'W' ? 1100 : 30, ascent: 40, descent: 0 }),
  draw: (char, _family, width, height) => new Uint8Array(width * height).fill(char === ' ' ? 0 : 255, width * 12, width * 14),
};

type Quad = { corners: number[][]; texels: number[]; rgb: number[]; sdf: number };

function frame() {
  const sent: number[] = [];
  const atlas = new GlyphAtlas(rasterizer);
  const batch = new GlyphBatch({ add_glyph_quads: (n) => sent.push(...n) });
  const f: TextFrame = { atlas, batch, quads: new QuadList(), worldPerPixel: 0.01, color: (t) => (t === '#FF0000' ? { r: 1, g: 0, b: 0 } : { r: 1, g: 1, b: 1 }) };
  const quads = (): Quad[] => {
    batch.flush();
    const out: Quad[] = [];
    for (let i = 0; i + 17 <= sent.length; i += 17) {
      const n = sent.slice(i, i + 17);
      out.push({ corners: [0, 2, 4, 6].map((k) => [n[k]!, n[k + 1]!]), texels: n.slice(8, 12), rgb: n.slice(12, 15), sdf: n[16]! });
    }
    return out;
  };
  return { f, atlas, quads };
}

const block = (over: Partial<TextBlock> = {}): TextBlock => ({ x: 100, y: 200, rotation: 0, scaleX: 1, size: 2, alignH: 0, alignV: 0, family: 'serif', refWidth: 0, ...over });
const close = (a: number[][], b: number[][]) => a.forEach((p, i) => p.forEach((v, k) => expect(v, `corner ${i}`).toBeCloseTo(b[i]![k]!, 9)));

describe('glyph placement', () => {
  // Cell 50 × 60 with the pen at (10, 50): at size 2 the quad runs from −10/32 to 40/32 across and −10/32 to 50/32 up.
  const L = -10 / 32;
  const R = 40 / 32;
  const B = -10 / 32;
  const T = 50 / 32;
  it.each<[string, Partial<TextBlock>, (x: number, y: number) => number[]]>([
    ['upright', {}, (x, y) => [100 + x, 200 + y]],
    ['turned a quarter', { rotation: Math.PI / 2 }, (x, y) => [100 - y, 200 + x]],
    ['mirrored', { scaleX: -1 }, (x, y) => [100 - x, 200 + y]],
    ['half as wide', { scaleX: 0.5 }, (x, y) => [100 + x / 2, 200 + y]],
  ])('%s: four corners through the text transform', (_name, over, to) => {
    const { f, atlas, quads } = frame();
    const q = new QuadList();
    q.start(block(over));
    f.quads = q;
    placePlainBlock(q, f, block(over), 'A', '#FF0000');
    f.batch.add(q);
    const [quad] = quads();
    const g = atlas.getGlyph('A', 'serif')!;
    close(quad!.corners, [to(L, B), to(R, B), to(R, T), to(L, T)]);
    expect(quad!.texels).toEqual([g.px, g.py + g.cellH, g.px + g.cellW, g.py]);
    expect(quad!.sdf).toBeCloseTo(2 / 64);
    expect(quad!.rgb).toEqual([1, 0, 0]);
  });

  it.each<[string, Partial<TextBlock>, string, [number, number][]]>([
    // Pen positions (em) of each glyph's left edge + 10/64, and baselines.
    ['two lines 5/3 em apart', {}, 'AB\\PC', [[0, 0], [0.5, 0], [0, -5 / 3]]],
    ['centred lines', { alignH: 1 }, 'AB\\PC', [[-0.5, 0], [0, 0], [-0.25, -5 / 3]]],
    ['right-aligned, top', { alignH: 2, alignV: 3 }, 'A', [[-0.5, -0.8]]],
    ['wrapped to 1.2 em', { refWidth: 2.4 }, 'AA AA', [[0, 0], [0.5, 0], [0, -5 / 3], [0.5, -5 / 3]]],
    ['blanks advance but draw nothing', {}, 'A A', [[0, 0], [0.75, 0]]],
  ])('plain block: %s', (_name, over, text, pens) => {
    const { f, quads } = frame();
    f.quads.start(block(over));
    placePlainBlock(f.quads, f, block(over), text, '#FFFFFF');
    f.batch.add(f.quads);
    const got = quads().map((q) => [(q.corners[0]![0]! - 100) / 2 + 10 / 64, (q.corners[0]![1]! - 200) / 2 + 10 / 64]);
    expect(got.length).toBe(pens.length);
    got.forEach((p, i) => {
      expect(p[0]).toBeCloseTo(pens[i]![0]);
      expect(p[1]).toBeCloseTo(pens[i]![1]);
    });
  });
});

describe('rich text blocks', () => {
  const rich = (text: string, over: Partial<TextBlock> = {}) => {
    const { f, quads } = frame();
    f.quads.start(block(over));
    placeRichBlock(f.quads, f, block(over), richMTextLines(text, 2), '#FFFFFF', runColor);
    f.batch.add(f.quads);
    return quads();
  };
  const solid = (q: Quad) => q.texels.every((t) => t === SOLID_TEXEL) && q.sdf === SOLID_SDF_SCALE;

  it('an underline is a solid quad 0.06 em thick at −0.08 em under the run', () => {
    const qs = rich('\\LAB\\l');
    const bars = qs.filter(solid);
    expect(qs.length - bars.length).toBe(2);
    expect(bars).toHaveLength(1);
    const [bl, br, , tl] = bars[0]!.corners;
    expect(bl![0]).toBeCloseTo(100);
    expect(br![0]).toBeCloseTo(100 + 2 * 1); // two advances of 0.5 em at 2 units per em
    expect((bl![1]! + tl![1]!) / 2).toBeCloseTo(200 - 0.08 * 2);
    expect(tl![1]! - bl![1]!).toBeCloseTo(0.06 * 2);
  });

  it.each<[string, string, number]>([
    ['overline', '\\OA\\o', 0.82],
    ['strike-through', '\\KA\\k', 0.3],
    ['a fraction bar', '\\S1/2;', 0.22],
  ])('%s at %f em', (_name, text, at) => {
    const bars = rich(text).filter(solid);
    expect(bars).toHaveLength(1);
    const [bl, , , tl] = bars[0]!.corners;
    expect((bl![1]! + tl![1]!) / 2).toBeCloseTo(200 + at * 2);
  });

  it('a stack: numerator and denominator at 0.7 size on +0.32 and −0.52 em, a slash glyph 0.1 em down', () => {
    const qs = rich('\\S1#2;').filter((q) => !q.texels.every((t) => t === SOLID_TEXEL));
    expect(qs).toHaveLength(3);
    const baseline = (q: Quad, k: number) => (q.corners[0]![1]! - 200) / 2 + (10 / 64) * k;
    expect(baseline(qs[0]!, 0.7)).toBeCloseTo(0.32);
    expect(baseline(qs[1]!, 0.7)).toBeCloseTo(-0.52);
    expect(baseline(qs[2]!, 1)).toBeCloseTo(-0.1);
    expect(qs[0]!.sdf).toBeCloseTo((2 * 0.7) / 64);
  });

  it('run colours: true colour, ACI, black shown white, else the record colour', () => {
    const qs = rich('{\\C1;A}{\\c65280;B}{\\C7;C}D');
    expect(qs.map((q) => q.rgb)).toEqual([
      [1, 0, 0],
      [1, 1, 1], // the frame's colour function knows only red: other texts come back white
      [1, 1, 1],
      [1, 1, 1],
    ]);
  });

  it('height factors scale the run', () => {
    const [q] = rich('{\\H2x;A}');
    expect(q!.sdf).toBeCloseTo((2 * 2) / 64);
  });
});

describe('records on the glyph layer', () => {
  it('a Text whose glyph does not fit the atlas sends nothing and answers false', () => {
    const { f, quads } = frame();
    expect(drawTextRecord(f, { text: 'AWA', x: 0, y: 0, height: 1 }, '#FFFFFF')).toBe(false);
    expect(quads()).toEqual([]);
    expect(drawTextRecord(f, { text: 'AA', x: 0, y: 0, height: 1 }, '#FFFFFF')).toBe(true);
    expect(quads()).toHaveLength(2);
  });

  it.each<[string, Record<string, unknown>]>([
    ['empty text', { text: '', x: 0, y: 0 }],
    ['no text', { x: 0, y: 0 }],
    ['a height that is not finite', { text: 'A', x: 0, y: 0, height: Infinity }],
    ['a position that is not finite', { text: 'A', x: NaN, y: 0 }],
    ['a rotation that is not finite', { text: 'A', x: 0, y: 0, rotation: -Infinity }],
  ])('%s draws nothing and is not left to the canvas', (_name, g) => {
    const { f, quads } = frame();
    expect(drawTextRecord(f, g, '#FFFFFF')).toBe(true);
    expect(quads()).toEqual([]);
  });

  it.each<[string, Record<string, unknown>, number, number]>([
    ['height missing: 2.5', {}, 2.5, 1],
    ['height 0: 2.5', { height: 0 }, 2.5, 1],
    ['width factor 0.5', { height: 1, widthFactor: 0.5 }, 1, 0.5],
    ['negative width factor mirrors', { height: 1, widthFactor: -2 }, 1, -2],
    ['mirrorX', { height: 1, mirrorX: true }, 1, -1],
  ])('Text record sizes: %s', (_name, g, size, scaleX) => {
    const { f, quads } = frame();
    drawTextRecord(f, { text: 'A', x: 0, y: 0, ...g }, '#FFFFFF');
    const [q] = quads();
    expect(q!.sdf).toBeCloseTo(size / 64);
    // The right edge of the ink box: 40/64 em from the pen, scaled.
    expect(q!.corners[1]![0]).toBeCloseTo((40 / 64) * size * scaleX);
  });

  it('a dimension label is centred on its anchor, baseline 0.3 em below, turned upright', () => {
    const { f, quads } = frame();
    // On the screen the label would read upside down: it is turned by π.
    drawDimensionLabels(f, [{ text: 'AB', at: { x: 10, y: 20 }, screenAngle: Math.PI, color: '#FF0000', height: 1 }]);
    const qs = quads();
    expect(qs).toHaveLength(2);
    const [bl] = qs[0]!.corners;
    expect(bl![0]).toBeCloseTo(10 - 0.5 - 10 / 64);
    expect(bl![1]).toBeCloseTo(20 - 0.3 - 10 / 64);
    expect(qs[0]!.rgb).toEqual([1, 0, 0]);
  });
});
