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

/**
 * One-dimensional squared distance transform of `f` (length n) into `d`:
 * d[q] = min over p of (q − p)² + f[p]. `v` and `z` are scratch arrays of
 * at least n and n + 1 entries.
 */
function transform1d(f: Float64Array, n: number, d: Float64Array, v: Int32Array, z: Float64Array): void {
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
  }
}

/**
 * The squared distance from every pixel to the nearest pixel where `grid`
 * is 0, in place: `grid` holds 0 at feature pixels and FAR elsewhere.
 * A grid with no feature pixel stays at FAR or above.
 */
export function squaredDistanceTransform(grid: Float64Array, width: number, height: number): void {
  const n = Math.max(width, height);
  const f = new Float64Array(n);
  const d = new Float64Array(n);
  const v = new Int32Array(n);
  const z = new Float64Array(n + 1);
  for (let y = 0; y < height; y++) {
    const row = y * width;
    for (let x = 0; x < width; x++) f[x] = grid[row + x]!;
    transform1d(f, width, d, v, z);
    for (let x = 0; x < width; x++) grid[row + x] = d[x]!;
  }
  for (let x = 0; x < width; x++) {
    for (let y = 0; y < height; y++) f[y] = grid[y * width + x]!;
    transform1d(f, height, d, v, z);
    for (let y = 0; y < height; y++) grid[y * width + x] = d[y]!;
  }
}

/** The byte of a signed distance d in pixels: round(255 × clamp(0.5 + d / 16, 0, 1)). */
export function distanceByte(d: number): number {
  const t = 0.5 + d / (2 * SPREAD);
  return Math.round(255 * (t < 0 ? 0 : t > 1 ? 1 : t));
}

/**
 * The distance field of a coverage bitmap (one value per pixel, 0-255):
 * pixels above `threshold` are inside. Inside pixels get + the distance to
 * the nearest outside pixel, outside ones − the distance to the nearest
 * inside pixel. `inked` is false when no pixel is inside.
 */
export function signedDistanceField(coverage: ArrayLike<number>, width: number, height: number, threshold = 127): { bytes: Uint8Array; inked: boolean } {
  const size = width * height;
  const toOutside = new Float64Array(size);
  const toInside = new Float64Array(size);
  let inked = false;
  for (let i = 0; i < size; i++) {
    const inside = coverage[i]! > threshold;
    if (inside) inked = true;
    toOutside[i] = inside ? FAR : 0;
    toInside[i] = inside ? 0 : FAR;
  }
  const bytes = new Uint8Array(size);
  if (!inked) return { bytes, inked };
  squaredDistanceTransform(toOutside, width, height);
  squaredDistanceTransform(toInside, width, height);
  for (let i = 0; i < size; i++) {
    const d = toInside[i] === 0 ? Math.sqrt(toOutside[i]!) : -Math.sqrt(toInside[i]!);
    bytes[i] = distanceByte(d);
  }
  return { bytes, inked };
}
