import { describe, expect, it } from 'vitest';
import { distanceByte, FAR, signedDistanceField, squaredDistanceTransform } from './distanceField';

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

  it('a threshold of 127 decides what is ink', () => {
    const { bytes, inked } = signedDistanceField([127, 128], 2, 1);
    expect(inked).toBe(true);
    expect(Array.from(bytes)).toEqual([distanceByte(-1), distanceByte(1)]);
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
