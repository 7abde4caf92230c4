import { describe, expect, it } from 'vitest';
import { distanceByte, edgeOffset, FAR, signedDistanceField, squaredDistanceTransform } from './distanceField';

/** A bitmap from rows of '#' (ink) and '.' (none). */
function bitmap(rows: string[]): { coverage: number[]; width: number; height: number } {
  return { coverage: rows.join('').split('').map((c) => (c === '#' ? 255 : 0)), width: rows[0]!.length, height: rows.length };
}

/** The squared distance from every pixel to the nearest feature pixel, by trying them all. */
function bruteForce(features: boolean[], width: number, height: number): number[] {
  const out: number[] = [];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let best = Infinity;
      for (let fy = 0; fy < height; fy++) for (let fx = 0; fx < width; fx++) if (features[fy * width + fx]) best = Math.min(best, (x - fx) ** 2 + (y - fy) ** 2);
      out.push(best);
    }
  }
  return out;
}

const BITMAPS: [string, string[]][] = [
  ['one pixel', ['.....', '.....', '..#..', '.....', '.....']],
  ['a corner pixel', ['#....', '.....', '.....']],
  ['a ring', ['.......', '.#####.', '.#...#.', '.#...#.', '.#####.', '.......']],
  ['two far blobs', ['##.........', '##.........', '.........##', '.........##']],
  ['a diagonal', ['#......', '.#.....', '..#....', '...#...', '....#..']],
  ['a single row', ['...#.....#..']],
  ['a single column', ['.', '#', '.', '.', '.', '#']],
  ['all ink', ['###', '###']],
];

describe('the squared distance transform', () => {
  it.each(BITMAPS)('%s: equals the brute-force distance to ink and to blank', (_name, rows) => {
    const { coverage, width, height } = bitmap(rows);
    for (const inkIsFeature of [true, false]) {
      const features = coverage.map((v) => (v > 127) === inkIsFeature);
      if (!features.some(Boolean)) continue;
      const grid = Float64Array.from(features, (f) => (f ? 0 : FAR));
      squaredDistanceTransform(grid, width, height);
      expect(Array.from(grid)).toEqual(bruteForce(features, width, height));
    }
  });

  it('on random bitmaps too', () => {
    let seed = 7;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
    for (let trial = 0; trial < 40; trial++) {
      const width = 1 + Math.floor(random() * 17);
      const height = 1 + Math.floor(random() * 13);
      const features = Array.from({ length: width * height }, () => random() < 0.1);
      if (!features.some(Boolean)) features[0] = true;
      const grid = Float64Array.from(features, (f) => (f ? 0 : FAR));
      squaredDistanceTransform(grid, width, height);
      expect(Array.from(grid), `${width} × ${height}`).toEqual(bruteForce(features, width, height));
    }
  });
});

describe('the signed distance field', () => {
  it.each<[number, number]>([
    [0, 128],
    [8, 255],
    [20, 255],
    [-8, 0],
    [-20, 0],
    [4, 191],
    [-1, 112],
  ])('a distance of %f pixels is the byte %i', (d, byte) => {
    expect(distanceByte(d)).toBe(byte);
  });

  it('inside pixels hold the distance to blank, outside ones minus the distance to ink', () => {
    const { coverage, width, height } = bitmap(['.........', '.........', '..#####..', '..#####..', '..#####..', '.........', '.........']);
    const { bytes, inked } = signedDistanceField(coverage, width, height);
    expect(inked).toBe(true);
    const at = (x: number, y: number) => bytes[y * width + x]!;
    expect(at(4, 3)).toBe(distanceByte(2)); // the middle: 2 pixels from blank
    expect(at(2, 2)).toBe(distanceByte(1)); // an inked corner
    expect(at(1, 3)).toBe(distanceByte(-1));
    expect(at(0, 0)).toBe(distanceByte(-Math.SQRT2 * 2));
  });

  it('a pixel more than half covered is inside, less than half outside, the edge between them', () => {
    const { bytes, inked } = signedDistanceField([127, 128], 2, 1);
    expect(inked).toBe(true);
    expect(bytes[0]).toBeLessThanOrEqual(128);
    expect(bytes[1]).toBeGreaterThanOrEqual(128);
    expect(Math.abs(bytes[0]! - 128) + Math.abs(bytes[1]! - 128)).toBeLessThanOrEqual(1);
    expect(signedDistanceField([127, 127], 2, 1).inked).toBe(false);
  });

  // A half plane inked beyond a straight edge, anti-aliased as a browser
  // draws it (the share of each pixel inside), at several angles and places.
  it.each<[number, number]>([
    [0, 0.3],
    [12, 0.1],
    [30, 0.45],
    [45, 0],
    [45, 0.25],
    [63, 0.8],
    [80, 0.6],
    [135, 0.35],
    [200, 0.5],
  ])('an anti-aliased edge at %f° (shifted %f px) gives the distance to the true edge within 0.1 px near it', (degrees, shift) => {
    const size = 24;
    const nx = Math.cos((degrees * Math.PI) / 180);
    const ny = Math.sin((degrees * Math.PI) / 180);
    // Signed distance from the edge through the bitmap's middle, + inside.
    const signed = (x: number, y: number) => (x - size / 2) * nx + (y - size / 2) * ny - shift;
    const SAMPLES = 16;
    const coverage = new Uint8Array(size * size);
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        let hits = 0;
        for (let j = 0; j < SAMPLES; j++) for (let i = 0; i < SAMPLES; i++) if (signed(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES) > 0) hits++;
        coverage[y * size + x] = Math.round((255 * hits) / SAMPLES ** 2);
      }
    }
    const { bytes } = signedDistanceField(coverage, size, size);
    let worst = 0;
    for (let y = 4; y < size - 4; y++) {
      for (let x = 4; x < size - 4; x++) {
        const exact = signed(x + 0.5, y + 0.5);
        if (Math.abs(exact) > 2) continue;
        const read = (bytes[y * size + x]! / 255 - 0.5) * 16;
        worst = Math.max(worst, Math.abs(read - exact));
      }
    }
    expect(worst).toBeLessThan(0.1);
  });

  it.each<[string, number, number, number, number]>([
    ['an edge along the pixel sides, half covered', 1, 0, 0.5, 0],
    ['an edge along the pixel sides, a quarter covered', 0, 1, 0.25, 0.25],
    ['an edge along the pixel sides, three quarters covered', 0, -3, 0.75, -0.25],
    ['a diagonal edge through the centre', 1, 1, 0.5, 0],
    ['a diagonal edge cutting off a corner of one eighth', 1, -1, 0.125, Math.SQRT1_2 / 2],
    ['a diagonal edge leaving one eighth uncovered', 2, 2, 0.875, -Math.SQRT1_2 / 2],
    ['no direction', 0, 0, 0.1, 0.4],
  ])('the centre of a pixel with %s', (_name, nx, ny, covered, offset) => {
    expect(edgeOffset(nx, ny, covered)).toBeCloseTo(offset, 9);
  });
  it('a bitmap without ink is all 0 and says so', () => {
    const { bytes, inked } = signedDistanceField(new Uint8Array(12), 4, 3);
    expect(inked).toBe(false);
    expect(bytes.every((b) => b === 0)).toBe(true);
  });

  it('a bitmap all ink is all 255', () => {
    const { bytes } = signedDistanceField(new Uint8Array(6).fill(255), 3, 2);
    expect(Array.from(bytes)).toEqual([255, 255, 255, 255, 255, 255]);
  });
});
