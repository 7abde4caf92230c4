// A spatial index of one display list, made once per list: the records that a
// part of the canvas can show, in paint order, found without a walk of the
// whole list. A zoomed-in frame and the strips a pan uncovers draw only what
// the index finds; the viewport test still decides each record, so the
// picture is the one a walk of the list would draw.
import Flatbush from 'flatbush';
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box, XY } from '../../geometry/spaces';
import { drawOrder, type ClipPath } from './clipGroups';
import { polylinePoints } from './entityPainter';
import { geometryOf, has, loops, num, points, type Geometry } from './recordValues';
import { textCorners } from './viewportTest';

/**
 * CSS pixels that a record's ink may reach beyond its box in drawing units:
 * the viewport test's margin (2), the square it gives point-like records (20)
 * and half the widest stroke (8), rounded up.
 */
export const INK_MARGIN_CSS = 32;

function boxOf(pts: readonly XY[], grow = 0): Box | null {
  if (pts.length === 0) return null;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const p of pts) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  return { minX: minX - grow, minY: minY - grow, maxX: maxX + grow, maxY: maxY + grow };
}

const around = (x: number, y: number, half: number): Box => ({ minX: x - half, minY: y - half, maxX: x + half, maxY: y + half });

/**
 * The drawing-unit box that holds everything the record draws (the pixel-sized
 * parts excepted, which INK_MARGIN_CSS covers), or null when the record is
 * to be tried on every frame: kinds whose ink is sized in pixels or not
 * bounded by their points, and records without usable coordinates.
 */
export function recordWorldBox(record: DisplayRecord): Box | null {
  const g: Geometry = geometryOf(record);
  switch (record.type) {
    case 'Line':
      return has(g, 'x1') && has(g, 'x2') ? boxOf([{ x: num(g.x1), y: num(g.y1) }, { x: num(g.x2), y: num(g.y2) }]) : null;
    case 'Circle':
    case 'Arc':
      return has(g, 'cx') && has(g, 'cy') ? around(num(g.cx), num(g.cy), Math.abs(num(g.r, num(g.rx)))) : null;
    case 'Ellipse': {
      if (!has(g, 'cx') || !has(g, 'cy')) return null;
      const major = Math.hypot(num(g.mx), num(g.my));
      return around(num(g.cx), num(g.cy), Math.max(major, major * Math.abs(num(g.ratio, 1))));
    }
    case 'Polyline': {
      const drawn = polylinePoints(g).pts;
      return boxOf([...drawn, ...points(g.vertices)]);
    }
    case 'Mline':
      return boxOf(points(g.vertices), Math.abs(num(g.scale, 1)) / 2);
    case 'Point':
    case 'Text': {
      if (!has(g, 'x') || !has(g, 'y')) return null;
      if (record.type === 'Text') return boxOf(textCorners(g));
      const height = typeof g.height === 'number' && g.height > 0 ? g.height : 2.5;
      return around(num(g.x), num(g.y), 3 * height);
    }
    case 'Hatch':
      return boxOf(loops(g.boundaries).flat());
    case 'Solid':
      return boxOf(points(g.vertices));
    case 'Wipeout':
      return boxOf(points(g.boundary));
    case 'Region':
      return boxOf([...points(g.outerLoop), ...loops(g.innerLoops).flat()]);
    default:
      return null;
  }
}

/**
 * Kinds drawn from the part of the drawing the canvas shows (lines clipped to
 * it, curves sampled over it): a picture moved by a pan would not be the one
 * drawn for the new view. Hatch pattern lines come whole from the engine.
 */
function drawnFromView(record: DisplayRecord): boolean {
  const type = record.type;
  return type === 'XLine' || type === 'Ray' || type === 'Ellipse';
}

const finiteBox = (b: Box) => Number.isFinite(b.minX) && Number.isFinite(b.minY) && Number.isFinite(b.maxX) && Number.isFinite(b.maxY);

export class RecordIndex {
  /** Every record in paint order: unclipped fills, the other unclipped records, then each clip group. */
  readonly sequence: DisplayRecord[] = [];
  /** The clip group of each position (-1: none). */
  readonly groupOf: Int32Array;
  readonly clips: ClipPath[] = [];
  private readonly tree: Flatbush | null;
  /** Positions of the records the tree does not hold (tried on every query). */
  private readonly unplaced: number[] = [];
  /** Positions of the records drawn from the view. */
  readonly fromView: number[] = [];
  private readonly positionsOfTree: Uint32Array;

  constructor(readonly list: readonly DisplayRecord[]) {
    const order = drawOrder(list);
    const groupOf: number[] = [];
    for (const record of order.unclipped) {
      this.sequence.push(record);
      groupOf.push(-1);
    }
    order.groups.forEach((group, g) => {
      this.clips.push(group.clip);
      for (const record of group.records) {
        this.sequence.push(record);
        groupOf.push(g);
      }
    });
    this.groupOf = Int32Array.from(groupOf);
    const placed: { position: number; box: Box }[] = [];
    this.sequence.forEach((record, position) => {
      if (drawnFromView(record)) this.fromView.push(position);
      const box = recordWorldBox(record);
      if (box && finiteBox(box)) placed.push({ position, box });
      else this.unplaced.push(position);
    });
    this.positionsOfTree = Uint32Array.from(placed.map((p) => p.position));
    if (placed.length === 0) {
      this.tree = null;
      return;
    }
    const tree = new Flatbush(placed.length);
    for (const { box } of placed) tree.add(box.minX, box.minY, box.maxX, box.maxY);
    tree.finish();
    this.tree = tree;
  }

  /** Whether the box holds every record the tree holds. */
  private covers(box: Box): boolean {
    const t = this.tree;
    return t === null || (box.minX <= t.minX && box.minY <= t.minY && box.maxX >= t.maxX && box.maxY >= t.maxY);
  }

  /** Positions in paint order of the records that may draw inside any of the boxes. */
  query(boxes: readonly Box[]): Uint32Array {
    if (boxes.some((box) => this.covers(box))) return Uint32Array.from(this.sequence.keys());
    const found: number[] = [...this.unplaced];
    if (this.tree) {
      for (const box of boxes) {
        for (const hit of this.tree.search(box.minX, box.minY, box.maxX, box.maxY)) found.push(this.positionsOfTree[hit]!);
      }
    }
    const sorted = Uint32Array.from(found).sort();
    // Two boxes can find the same record: keep it once.
    let kept = 0;
    for (let i = 0; i < sorted.length; i++) if (i === 0 || sorted[i] !== sorted[i - 1]) sorted[kept++] = sorted[i]!;
    return sorted.subarray(0, kept);
  }
}
