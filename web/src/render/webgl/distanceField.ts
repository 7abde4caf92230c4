// Signed distance fields of glyph bitmaps: the exact squared Euclidean
// distance transform (separable: every row, then every column, each the
// lower envelope of parabolas rooted at the feature pixels) and its mapping
// to the one-byte values the glyph layer's shader reads, where 128 is the
// edge and an 8-pixel spread either way covers the byte range.
//
// Pure, with no canvas, so it is tested against a brute-force distance.

/** Larger than any squared distance inside an atlas cell; marks "no feature here". */
export const FAR = 1e20;

/** Pixels of distance that map to ±0.5 around the edge value. */
export const SPREAD = 8;

/** Pixels nearer the edge than this take their distance from the edge piece of their nearest seed. */
const NEAR_EDGE = 2.5;

/**
 * One-dimensional squared distance transform of `f` (length n) into `d`:
 * d[q] = min over p of (q − p)² + f[p]. `v` and `z` are scratch arrays of
 * at least n and n + 1 entries.
 */
function transform1d(f: Float64Array, n: number, d: Float64Array, v: Int32Array, z: Float64Array, arg: Int32Array): void {
  let k = 0;
  v[0] = 0;
  z[0] = -Infinity;
  z[1] = Infinity;
  for (let q = 1; q < n; q++) {
    const fq = f[q]! + q * q;
    let s = (fq - (f[v[k]!]! + v[k]! * v[k]!)) / (2 * q - 2 * v[k]!);
    while (s <= z[k]!) {
      k--;
      s = (fq - (f[v[k]!]! + v[k]! * v[k]!)) / (2 * q - 2 * v[k]!);
    }
    k++;
    v[k] = q;
    z[k] = s;
    z[k + 1] = Infinity;
  }
  k = 0;
  for (let q = 0; q < n; q++) {
    while (z[k + 1]! < q) k++;
    const r = q - v[k]!;
    d[q] = r * r + f[v[k]!]!;
    arg[q] = v[k]!;
  }
}

/**
 * Work arrays shared by every call (one bitmap is worked on at a time, and
 * nothing is kept between calls), grown when a bitmap needs more: a glyph
 * atlas makes thousands of fields, and new typed arrays for each cost more
 * than the transform in the browser.
 */
class Scratch {
  pixels = 0;
  line = 0;
  toOutside = new Float64Array(0);
  toInside = new Float64Array(0);
  nearOut = new Int32Array(0);
  nearIn = new Int32Array(0);
  rowArg = new Int32Array(0);
  normalX = new Float64Array(0);
  normalY = new Float64Array(0);
  offset = new Float64Array(0);
  edge = new Uint8Array(0);
  f = new Float64Array(0);
  d = new Float64Array(0);
  z = new Float64Array(0);
  v = new Int32Array(0);
  arg = new Int32Array(0);

  forPixels(pixels: number): this {
    if (pixels > this.pixels) {
      const n = Math.max(pixels, 2 * this.pixels);
      this.pixels = n;
      this.toOutside = new Float64Array(n);
      this.toInside = new Float64Array(n);
      this.nearOut = new Int32Array(n);
      this.nearIn = new Int32Array(n);
      this.rowArg = new Int32Array(n);
      this.normalX = new Float64Array(n);
      this.normalY = new Float64Array(n);
      this.offset = new Float64Array(n);
      this.edge = new Uint8Array(n);
    }
    return this;
  }

  forLine(length: number): this {
    if (length > this.line) {
      const n = Math.max(length, 2 * this.line);
      this.line = n;
      this.f = new Float64Array(n);
      this.d = new Float64Array(n);
      this.z = new Float64Array(n + 1);
      this.v = new Int32Array(n);
      this.arg = new Int32Array(n);
    }
    return this;
  }
}

const scratch = new Scratch();

/**
 * The squared distance from every pixel to the nearest feature, in place:
 * `grid` holds each pixel's own squared distance to a feature inside it
 * (0 at a feature pixel, FAR where it holds none). A grid with no feature
 * stays at FAR or above. `nearest`, when given, receives for each pixel the
 * index of the pixel whose feature is nearest.
 */
export function squaredDistanceTransform(grid: Float64Array, width: number, height: number, nearest?: Int32Array): void {
  const { f, d, v, z, arg } = scratch.forLine(Math.max(width, height));
  // The column of each pixel's nearest feature in its row, read by the column pass.
  const rowArg = nearest ? scratch.forPixels(width * height).rowArg : null;
  for (let y = 0; y < height; y++) {
    const row = y * width;
    for (let x = 0; x < width; x++) f[x] = grid[row + x]!;
    transform1d(f, width, d, v, z, arg);
    for (let x = 0; x < width; x++) grid[row + x] = d[x]!;
    if (rowArg) for (let x = 0; x < width; x++) rowArg[row + x] = arg[x]!;
  }
  for (let x = 0; x < width; x++) {
    for (let y = 0; y < height; y++) f[y] = grid[y * width + x]!;
    transform1d(f, height, d, v, z, arg);
    for (let y = 0; y < height; y++) grid[y * width + x] = d[y]!;
    if (nearest && rowArg) for (let y = 0; y < height; y++) nearest[y * width + x] = arg[y]! * width + rowArg[arg[y]! * width + x]!;
  }
}

/** The byte of a signed distance d in pixels: round(255 × clamp(0.5 + d / 16, 0, 1)). */
export function distanceByte(d: number): number {
  const t = 0.5 + d / (2 * SPREAD);
  return Math.round(255 * (t < 0 ? 0 : t > 1 ? 1 : t));
}

/**
 * How far the centre of a pixel lies from a straight edge that crosses it
 * across the direction (nx, ny) (any length) and leaves the share `covered`
 * (0-1) of it inked: positive outside, negative inside. With no direction,
 * or one along an axis, the share alone gives it.
 */
export function edgeOffset(nx: number, ny: number, covered: number): number {
  let a = Math.abs(nx);
  let b = Math.abs(ny);
  const length = Math.sqrt(a * a + b * b);
  if (!(length > 0) || a === 0 || b === 0) return 0.5 - covered;
  a /= length;
  b /= length;
  if (a < b) [a, b] = [b, a];
  // Along the normal the covered share grows as a triangle, then a band of
  // even width, then the mirrored triangle.
  const corner = (0.5 * b) / a;
  if (covered < corner) return 0.5 * (a + b) - Math.sqrt(2 * a * b * covered);
  if (covered < 1 - corner) return (0.5 - covered) * a;
  return -0.5 * (a + b) + Math.sqrt(2 * a * b * (1 - covered));
}

/** A pixel's coverage, 0 beyond the bitmap. */
function coverageAt(coverage: ArrayLike<number>, width: number, height: number, x: number, y: number): number {
  return x < 0 || y < 0 || x >= width || y >= height ? 0 : coverage[y * width + x]!;
}

/**
 * The distance field of a coverage bitmap (one value per pixel, 0-255).
 * Pixels more than half covered (above 127) are inside. Inside pixels get
 * + the distance to the outline, outside ones − the distance to it.
 * `inked` is false when no pixel is inside.
 *
 * Where the outline runs is read from the coverage, not from the half-way
 * mark alone. A field built from the half-way mark puts every edge on a
 * pixel boundary, and a glyph shown many times larger than its cell then
 * shows those pixels as steps. So a partly covered pixel is taken to hold a
 * straight piece of the edge, across the coverage gradient, placed to leave
 * the covered share inked (`edgeOffset`); it seeds both transforms at its
 * centre's distance from that piece. Pixels within a few pixels of the edge
 * take their distance from the piece of their nearest seed, which keeps the
 * field linear across the edge where bilinear sampling reads it. A two-level
 * bitmap has no partly covered pixel and gives the plain signed distance.
 */
export function signedDistanceField(coverage: ArrayLike<number>, width: number, height: number): { bytes: Uint8Array; inked: boolean } {
  const size = width * height;
  const { toOutside, toInside, nearOut, nearIn, normalX, normalY, offset: offsetOf, edge } = scratch.forPixels(size);
  let inked = false;
  for (let i = 0; i < size; i++) {
    const value = coverage[i]!;
    const inside = value > 127;
    if (inside) inked = true;
    edge[i] = 0;
    if (value >= 255 || value <= 0) {
      toOutside[i] = inside ? FAR : 0;
      toInside[i] = inside ? 0 : FAR;
      continue;
    }
    // The coverage gradient (weighted central differences) points inwards, across the edge.
    const x = i % width;
    const y = (i - x) / width;
    const upLeft = coverageAt(coverage, width, height, x - 1, y - 1);
    const up = coverageAt(coverage, width, height, x, y - 1);
    const upRight = coverageAt(coverage, width, height, x + 1, y - 1);
    const left = coverageAt(coverage, width, height, x - 1, y);
    const right = coverageAt(coverage, width, height, x + 1, y);
    const downLeft = coverageAt(coverage, width, height, x - 1, y + 1);
    const down = coverageAt(coverage, width, height, x, y + 1);
    const downRight = coverageAt(coverage, width, height, x + 1, y + 1);
    const gx = upRight + Math.SQRT2 * right + downRight - upLeft - Math.SQRT2 * left - downLeft;
    const gy = downLeft + Math.SQRT2 * down + downRight - upLeft - Math.SQRT2 * up - upRight;
    let offset = edgeOffset(gx, gy, value / 255);
    // The half-way mark has the last word on the side.
    if (inside ? offset > 0 : offset < 0) offset = 0;
    const length = Math.sqrt(gx * gx + gy * gy);
    if (length > 0) {
      edge[i] = 1;
      normalX[i] = -gx / length;
      normalY[i] = -gy / length;
      offsetOf[i] = offset;
    }
    toOutside[i] = inside ? offset * offset : 0;
    toInside[i] = inside ? 0 : offset * offset;
  }
  const bytes = new Uint8Array(size);
  if (!inked) return { bytes, inked };
  squaredDistanceTransform(toOutside, width, height, nearOut);
  squaredDistanceTransform(toInside, width, height, nearIn);
  for (let i = 0; i < size; i++) {
    let d = Math.sqrt(toOutside[i]!) - Math.sqrt(toInside[i]!);
    const j = d > 0 ? nearOut[i]! : nearIn[i]!;
    // Further out the straight piece no longer stands for a curved outline.
    if (edge[j] && Math.abs(d) < NEAR_EDGE) {
      const dx = (i % width) - (j % width);
      const dy = (i - (i % width)) / width - (j - (j % width)) / width;
      const line = -(dx * normalX[j]! + dy * normalY[j]!) - offsetOf[j]!;
      if (line * d >= 0) d = line;
    }
    bytes[i] = distanceByte(d);
  }
  return { bytes, inked };
}
