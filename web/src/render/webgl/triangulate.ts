// Triangles of filled loops for the GPU fill layer. Loops nest as the 2D
// canvas's even-odd fill sees them: a loop inside an odd number of loops is a
// hole of the loop that immediately holds it, a loop inside a hole is filled
// again. Holes are bridged into their outer loop, then the combined polygon
// is cut into ears; the ear test looks only at vertices in the grid cells
// under the candidate triangle, so large rings stay near linear.
import type { XY } from '../../geometry/spaces';
import { pointInPolygon } from '../helpers';

/** Fills with more points than this are left to the 2D canvas, which fills them by path. */
export const MAX_FILL_POINTS = 10_000;

const EPS_POINT = 1e-12;
const EPS_CONVEX = 1e-14;

/** Whether two points are closer than EPS_POINT; the distance is worked out only for points that near on both axes. */
function repeats(a: XY, b: XY): boolean {
  const dx = a.x - b.x;
  const dy = a.y - b.y;
  if (Math.abs(dx) >= EPS_POINT || Math.abs(dy) >= EPS_POINT) return false;
  return Math.hypot(dx, dy) < EPS_POINT;
}

/** Consecutive points closer than 1e-12 and a closing point equal to the first are dropped. */
export function cleanLoop(loop: readonly XY[]): XY[] {
  const out: XY[] = [];
  for (const p of loop) {
    if (!Number.isFinite(p.x) || !Number.isFinite(p.y)) continue;
    const last = out[out.length - 1];
    if (last && repeats(p, last)) continue;
    out.push(p);
  }
  while (out.length > 1 && repeats(out[0]!, out[out.length - 1]!)) out.pop();
  return out;
}

function signedArea(loop: readonly XY[]): number {
  let a = 0;
  for (let i = 0, j = loop.length - 1; i < loop.length; j = i++) a += (loop[j]!.x - loop[i]!.x) * (loop[j]!.y + loop[i]!.y);
  return a / 2;
}

/** Outer loops with the holes each holds directly, by nesting depth. */
export function nestLoops(raw: readonly (readonly XY[])[]): { outer: XY[]; holes: XY[][] }[] {
  const loops = raw.map(cleanLoop).filter((l) => l.length >= 3);
  const areas = loops.map((l) => Math.abs(signedArea(l)));
  const order = loops.map((_, i) => i).sort((a, b) => areas[b]! - areas[a]!);
  const depth = new Array<number>(loops.length).fill(0);
  const parent = new Array<number>(loops.length).fill(-1);
  order.forEach((i, rank) => {
    const probe = loops[i]![0]!;
    // Larger loops come first, so the last one holding the probe holds it most closely.
    for (let k = 0; k < rank; k++) {
      const j = order[k]!;
      if (pointInPolygon(probe, loops[j]!)) {
        depth[i]!++;
        parent[i] = j;
      }
    }
  });
  const polygons = new Map<number, { outer: XY[]; holes: XY[][] }>();
  for (const i of order) if (depth[i]! % 2 === 0) polygons.set(i, { outer: loops[i]!, holes: [] });
  for (const i of order) if (depth[i]! % 2 === 1) polygons.get(parent[i]!)?.holes.push(loops[i]!);
  return [...polygons.values()];
}

/**
 * The polygons of the loops. One loop (the common solid or single-boundary
 * hatch) holds no other, so it skips the nesting's areas, sort and
 * containment tests and gives what the nesting would.
 */
function polygonsOf(loops: readonly (readonly XY[])[]): { outer: XY[]; holes: XY[][] }[] {
  if (loops.length !== 1) return nestLoops(loops);
  const outer = cleanLoop(loops[0]!);
  return outer.length >= 3 ? [{ outer, holes: [] }] : [];
}

/**
 * Flat arrays reused by every triangulation, grown when a polygon needs more:
 * a browser gives each new typed array zeroed memory of its own, which for a
 * ring of a thousand points costs more than cutting it into ears.
 */
class Scratch {
  xs = new Float64Array(0);
  ys = new Float64Array(0);
  prev = new Int32Array(0);
  next = new Int32Array(0);
  removed = new Uint8Array(0);
  cellOf = new Int32Array(0);
  items = new Int32Array(0);
  cellStart = new Int32Array(0);
  fill = new Int32Array(0);

  /** Room for `n` ring nodes. */
  nodes(n: number): void {
    if (this.xs.length >= n) return;
    const size = Math.max(n, this.xs.length * 2);
    this.xs = new Float64Array(size);
    this.ys = new Float64Array(size);
    this.prev = new Int32Array(size);
    this.next = new Int32Array(size);
    this.removed = new Uint8Array(size);
    this.cellOf = new Int32Array(size);
    this.items = new Int32Array(size);
  }

  /** Room for `cells` grid cells. */
  cells(cells: number): void {
    if (this.fill.length >= cells) return;
    const size = Math.max(cells, this.fill.length * 2);
    this.cellStart = new Int32Array(size + 1);
    this.fill = new Int32Array(size);
  }
}

const scratch = new Scratch();

/**
 * A polygon with holes as a circular doubly linked list over flat arrays of a
 * known capacity (the shared scratch arrays: one ring is in use at a time).
 */
class Ring {
  readonly xs: Float64Array;
  readonly ys: Float64Array;
  readonly prev: Int32Array;
  readonly next: Int32Array;
  readonly removed: Uint8Array;
  size = 0;

  constructor(capacity: number) {
    scratch.nodes(capacity);
    this.xs = scratch.xs;
    this.ys = scratch.ys;
    this.prev = scratch.prev;
    this.next = scratch.next;
    this.removed = scratch.removed;
    this.removed.fill(0, 0, capacity);
  }

  /** A new node at (x, y), after `after` (or alone when `after` is negative). */
  add(x: number, y: number, after: number): number {
    const i = this.size++;
    this.xs[i] = x;
    this.ys[i] = y;
    if (after < 0) {
      this.prev[i] = i;
      this.next[i] = i;
    } else {
      const n = this.next[after]!;
      this.prev[i] = after;
      this.next[i] = n;
      this.next[after] = i;
      this.prev[n] = i;
    }
    return i;
  }

  /** Adds a loop in the given orientation; answers its first node. */
  addLoop(loop: readonly XY[], counterClockwise: boolean): number {
    const forward = signedArea(loop) > 0 === counterClockwise;
    let last = -1;
    let first = -1;
    for (let k = 0; k < loop.length; k++) {
      const p = loop[forward ? k : loop.length - 1 - k]!;
      last = this.add(p.x, p.y, last);
      if (first < 0) first = last;
    }
    return first;
  }

  unlink(i: number): void {
    const p = this.prev[i]!;
    const n = this.next[i]!;
    this.next[p] = n;
    this.prev[n] = p;
    this.removed[i] = 1;
  }

  cross(a: number, b: number, c: number): number {
    const { xs, ys } = this;
    return (xs[b]! - xs[a]!) * (ys[c]! - ys[a]!) - (ys[b]! - ys[a]!) * (xs[c]! - xs[a]!);
  }
}

function inTriangle(ax: number, ay: number, bx: number, by: number, cx: number, cy: number, px: number, py: number): boolean {
  return (
    (bx - ax) * (py - ay) - (by - ay) * (px - ax) >= 0 &&
    (cx - bx) * (py - by) - (cy - by) * (px - bx) >= 0 &&
    (ax - cx) * (py - cy) - (ay - cy) * (px - cx) >= 0
  );
}

/** Whether the diagonal a→b leaves a into the polygon's inside. */
function locallyInside(r: Ring, a: number, b: number): boolean {
  const p = r.prev[a]!;
  const n = r.next[a]!;
  const crossAt = (o: number, u: number, v: number) => (r.xs[u]! - r.xs[o]!) * (r.ys[v]! - r.ys[o]!) - (r.ys[u]! - r.ys[o]!) * (r.xs[v]! - r.xs[o]!);
  return crossAt(p, a, n) < 0 ? crossAt(a, b, n) >= 0 || crossAt(a, p, b) >= 0 : crossAt(a, b, n) >= 0 && crossAt(a, p, b) >= 0;
}

/** Joins a hole (its rightmost node `h`) to the ring through `outer`. */
function bridgeHole(r: Ring, outer: number, h: number): void {
  const hx = r.xs[h]!;
  const hy = r.ys[h]!;
  // The nearest edge to the right of the hole that crosses its horizontal.
  let qx = Infinity;
  let m = -1;
  let p = outer;
  do {
    const n = r.next[p]!;
    const y0 = r.ys[p]!;
    const y1 = r.ys[n]!;
    if (y0 <= hy && hy <= y1 && y1 !== y0) {
      const x = r.xs[p]! + ((hy - y0) * (r.xs[n]! - r.xs[p]!)) / (y1 - y0);
      if (x >= hx && x < qx) {
        qx = x;
        m = r.xs[p]! > r.xs[n]! ? p : n;
        if (x === hx) break;
      }
    }
    p = n;
  } while (p !== outer);
  if (m < 0) {
    // No edge to the right: the nearest vertex.
    let best = Infinity;
    p = outer;
    do {
      const d = Math.hypot(r.xs[p]! - hx, r.ys[p]! - hy);
      if (d < best) {
        best = d;
        m = p;
      }
      p = r.next[p]!;
    } while (p !== outer);
  } else if (qx !== hx) {
    // A vertex inside the triangle (h, crossing, m) would hide m: take the visible one at the smallest angle.
    const mx = r.xs[m]!;
    const my = r.ys[m]!;
    const stop = m;
    let bestTan = Infinity;
    p = m;
    do {
      const px = r.xs[p]!;
      const py = r.ys[p]!;
      if (hx <= px && px <= mx && p !== m) {
        const inside =
          hy < my ? inTriangle(hx, hy, qx, hy, mx, my, px, py) || inTriangle(hx, hy, mx, my, qx, hy, px, py) : inTriangle(qx, hy, hx, hy, mx, my, px, py) || inTriangle(hx, hy, qx, hy, mx, my, px, py);
        if (inside && locallyInside(r, p, h)) {
          const tan = Math.abs(hy - py) / Math.max(px - hx, 1e-300);
          if (tan < bestTan || (tan === bestTan && px > r.xs[m]!)) {
            bestTan = tan;
            m = p;
          }
        }
      }
      p = r.next[p]!;
    } while (p !== stop);
  }
  // m → h … hole … h′ → m′ → m's old next.
  const mNext = r.next[m]!;
  const hPrev = r.prev[h]!;
  const h2 = r.add(hx, hy, hPrev);
  const m2 = r.add(r.xs[m]!, r.ys[m]!, h2);
  r.next[m2] = mNext;
  r.prev[mNext] = m2;
  r.next[m] = h;
  r.prev[h] = m;
}

/** Uniform grid of the ring's nodes, for the ear test. */
class Grid {
  readonly cellStart: Int32Array;
  readonly items: Int32Array;
  readonly minX: number;
  readonly minY: number;
  readonly inv: number;
  readonly cols: number;
  readonly rows: number;

  constructor(r: Ring) {
    const n = r.size;
    let minX = Infinity;
    let minY = Infinity;
    let maxX = -Infinity;
    let maxY = -Infinity;
    for (let i = 0; i < n; i++) {
      minX = Math.min(minX, r.xs[i]!);
      maxX = Math.max(maxX, r.xs[i]!);
      minY = Math.min(minY, r.ys[i]!);
      maxY = Math.max(maxY, r.ys[i]!);
    }
    const w = Math.max(maxX - minX, 1e-12);
    const h = Math.max(maxY - minY, 1e-12);
    const cellSize = Math.sqrt((w * h) / Math.max(1, n / 2));
    this.inv = 1 / Math.max(cellSize, 1e-300);
    this.cols = Math.min(1024, Math.max(1, Math.ceil(w * this.inv)));
    this.rows = Math.min(1024, Math.max(1, Math.ceil(h * this.inv)));
    this.minX = minX;
    this.minY = minY;
    const cells = this.cols * this.rows;
    scratch.cells(cells);
    const cellOf = scratch.cellOf;
    const counts = scratch.cellStart;
    counts.fill(0, 0, cells + 1);
    for (let i = 0; i < n; i++) {
      const c = this.cell(r.xs[i]!, r.ys[i]!);
      cellOf[i] = c;
      counts[c + 1]!++;
    }
    for (let c = 0; c < cells; c++) counts[c + 1]! += counts[c]!;
    this.cellStart = counts;
    this.items = scratch.items;
    const fill = scratch.fill;
    fill.set(counts.subarray(0, cells));
    for (let i = 0; i < n; i++) this.items[fill[cellOf[i]!]!++] = i;
  }

  col(x: number): number {
    return Math.min(this.cols - 1, Math.max(0, Math.floor((x - this.minX) * this.inv)));
  }
  row(y: number): number {
    return Math.min(this.rows - 1, Math.max(0, Math.floor((y - this.minY) * this.inv)));
  }
  cell(x: number, y: number): number {
    return this.row(y) * this.cols + this.col(x);
  }
}

function isEar(r: Ring, grid: Grid, ear: number): boolean {
  const a = r.prev[ear]!;
  const c = r.next[ear]!;
  const { xs, ys, removed } = r;
  const ax = xs[a]!, ay = ys[a]!, bx = xs[ear]!, by = ys[ear]!, cx = xs[c]!, cy = ys[c]!;
  if ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax) <= EPS_CONVEX) return false;
  const { cellStart, items, cols } = grid;
  const c0 = grid.col(ax < bx ? (ax < cx ? ax : cx) : bx < cx ? bx : cx);
  const c1 = grid.col(ax > bx ? (ax > cx ? ax : cx) : bx > cx ? bx : cx);
  const r0 = grid.row(ay < by ? (ay < cy ? ay : cy) : by < cy ? by : cy);
  const r1 = grid.row(ay > by ? (ay > cy ? ay : cy) : by > cy ? by : cy);
  for (let row = r0; row <= r1; row++) {
    for (let cell = row * cols + c0, last = row * cols + c1; cell <= last; cell++) {
      for (let k = cellStart[cell]!, end = cellStart[cell + 1]!; k < end; k++) {
        const p = items[k]!;
        const px = xs[p]!;
        const py = ys[p]!;
        // Most vertices are outside the triangle: that test first (written out, as the
        // browser's compiler leaves a call here), the exclusions after.
        if (!((bx - ax) * (py - ay) - (by - ay) * (px - ax) >= 0)) continue;
        if (!((cx - bx) * (py - by) - (cy - by) * (px - bx) >= 0)) continue;
        if (!((ax - cx) * (py - cy) - (ay - cy) * (px - cx) >= 0)) continue;
        if (p === a || p === ear || p === c || removed[p]) continue;
        if (near(px, py, ax, ay) || near(px, py, bx, by) || near(px, py, cx, cy)) continue;
        return false;
      }
    }
  }
  return true;
}

/** Whether two points are equal within EPS_POINT on each axis. */
const near = (px: number, py: number, qx: number, qy: number) => Math.abs(px - qx) <= EPS_POINT && Math.abs(py - qy) <= EPS_POINT;

/** Removes nodes that repeat their neighbour or sit on a straight run; answers whether any went. */
function dropFlat(r: Ring, start: number): { node: number; changed: boolean } {
  let p = start;
  let changed = false;
  let guard = r.size * 2 + 4;
  let again = true;
  while (again && guard-- > 0) {
    again = false;
    const stop = p;
    do {
      const n = r.next[p]!;
      if (r.prev[p] === n) return { node: p, changed };
      if (Math.abs(r.cross(r.prev[p]!, p, n)) <= EPS_CONVEX) {
        const prev = r.prev[p]!;
        r.unlink(p);
        changed = true;
        again = true;
        p = prev;
        break;
      }
      p = n;
    } while (p !== stop);
  }
  return { node: p, changed };
}

function clipEars(r: Ring, start: number, out: number[]): void {
  const grid = new Grid(r);
  let ear = start;
  let stop = ear;
  while (r.prev[ear] !== r.next[ear]) {
    const a = r.prev[ear]!;
    const c = r.next[ear]!;
    if (isEar(r, grid, ear)) {
      out.push(r.xs[a]!, r.ys[a]!, r.xs[ear]!, r.ys[ear]!, r.xs[c]!, r.ys[c]!);
      r.unlink(ear);
      ear = r.next[c]!;
      stop = ear;
      continue;
    }
    ear = c;
    if (ear === stop) {
      // A whole turn without an ear: straight runs and repeats may block it.
      const { node, changed } = dropFlat(r, ear);
      if (!changed) return;
      ear = node;
      stop = ear;
    }
  }
}

/** Triangles (x1, y1, x2, y2, x3, y3 each) of the loops filled even-odd. */
export function triangulateLoops(loops: readonly (readonly XY[])[]): number[] {
  const out: number[] = [];
  for (const { outer, holes } of polygonsOf(loops)) {
    const r = new Ring(outer.length + holes.reduce((n, hole) => n + hole.length + 2, 0));
    const start = r.addLoop(outer, true);
    const holeStarts = holes
      .map((hole) => {
        const first = r.addLoop(hole, false);
        // The rightmost vertex (largest x, then largest y).
        let best = first;
        let p = r.next[first]!;
        while (p !== first) {
          if (r.xs[p]! > r.xs[best]! || (r.xs[p] === r.xs[best] && r.ys[p]! > r.ys[best]!)) best = p;
          p = r.next[p]!;
        }
        return best;
      })
      .sort((a, b) => r.xs[b]! - r.xs[a]!);
    for (const h of holeStarts) bridgeHole(r, start, h);
    clipEars(r, start, out);
  }
  return out;
}

/** The loops as text, every point with 6 decimals: equal texts give equal triangles. */
export function loopSignature(loops: readonly (readonly XY[])[]): string {
  return loops.map((loop) => loop.map((p) => `${p.x.toFixed(6)},${p.y.toFixed(6)}`).join(' ')).join(';');
}

/**
 * Triangles per record id, kept while the record's loops keep their
 * signature. `source` is the record's own loop value: while the display list
 * hands over the same object, the signature need not be made again.
 */
export class TriangleCache {
  private readonly entries = new Map<string, { signature: string; source: unknown; triangles: Float64Array }>();

  get size(): number {
    return this.entries.size;
  }

  /** The triangles made for the same loop object, if any: nothing of the record needs reading again. */
  kept(id: string, source: object): Float64Array | null {
    const hit = this.entries.get(id);
    return hit && hit.source === source ? hit.triangles : null;
  }

  triangles(id: string, loops: readonly (readonly XY[])[], source?: object): Float64Array {
    const hit = this.entries.get(id);
    if (hit && source !== undefined && hit.source === source) return hit.triangles;
    const signature = loopSignature(loops);
    if (hit && hit.signature === signature) {
      hit.source = source;
      return hit.triangles;
    }
    const triangles = Float64Array.from(triangulateLoops(loops));
    this.entries.set(id, { signature, source, triangles });
    return triangles;
  }
}
