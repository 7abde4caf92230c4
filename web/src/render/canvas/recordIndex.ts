// A spatial index of one display list, made once per list and kept up to date
// by the slots each delta changes: the records that a part of the canvas can
// show, in paint order, found without a walk of the whole list. A zoomed-in frame and the strips a pan uncovers draw only what
// the index finds; the viewport test still decides each record, so the
// picture is the one a walk of the list would draw.
import Flatbush from 'flatbush';
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box, XY } from '../../geometry/spaces';
import type { SlotChange } from '../../display/displaySlots';
import { isFill, usableClip, type ClipPath } from './clipGroups';
import { polylinePoints } from './entityPainter';
import { geometryOf, isNumber, loops, num, point, points, type Geometry } from './recordValues';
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
    case 'Line': {
      if (!isNumber(g.x1) || !isNumber(g.x2)) return null;
      // The commonest kind, read without building its points.
      const y1 = num(g.y1);
      const y2 = num(g.y2);
      return { minX: Math.min(g.x1, g.x2), minY: Math.min(y1, y2), maxX: Math.max(g.x1, g.x2), maxY: Math.max(y1, y2) };
    }
    case 'Circle':
    case 'Arc':
      return isNumber(g.cx) && isNumber(g.cy) ? around(num(g.cx), num(g.cy), Math.abs(num(g.r, num(g.rx)))) : null;
    case 'Ellipse': {
      if (!isNumber(g.cx) || !isNumber(g.cy)) return null;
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
      if (!isNumber(g.x) || !isNumber(g.y)) return null;
      if (record.type === 'Text') return boxOf(textCorners(g));
      const height = typeof g.height === 'number' && g.height > 0 ? g.height : 2.5;
      return around(num(g.x), num(g.y), 3 * height);
    }
    case 'Hatch':
      return boxOf(loops(g.boundaries).flat());
    case 'Solid': {
      const fourth = point(g.pt4);
      return boxOf(fourth ? [...points(g.vertices), fourth] : points(g.vertices));
    }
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

/** The record's box when it has one of readable coordinates, else null. */
export function finiteRecordBox(record: DisplayRecord): Box | null {
  const box = recordWorldBox(record);
  return box && finiteBox(box) ? box : null;
}

/** What else a query finds besides the records near its boxes. */
export interface IndexOptions {
  /** Records every query finds, wherever they lie. */
  everywhere?: (record: DisplayRecord) => boolean;
}

/** Up to this many moved records a query tries each; more are searched in a tree of their own. */
const MOVED_SCANNED = 512;

/** Records deltas may add before the index is made anew: each is tried apart from the tree. */
const MOST_ADDED = 2 ** 19;

/** The box a query finds the record by, or null when every query is to find it. */
function boxFoundBy(record: DisplayRecord, options: IndexOptions): Box | null {
  return options.everywhere?.(record) ? null : finiteRecordBox(record);
}

/** What making an index gathers from its list: the paint order, and the tree of the boxes. */
export interface Gathered {
  sequence: DisplayRecord[];
  groupOf: number[];
  clips: ClipPath[];
  slotOf: number[];
  positionOf: number[];
  fillsEnd: number;
  unclippedEnd: number;
  fromView: Set<number>;
  unplaced: Set<number>;
  positions: Uint32Array;
  tree: Flatbush | null;
}

/** Records or positions gone through between two asks whether to go on. */
const MADE_AT_ONCE = 8192;

/**
 * Makes the index of a list a slice at a time, for a caller that has time
 * later (the first picture of a large drawing needs none: it shows every
 * record): the paint order, then each record's box, then the tree, whose
 * sort is the one step done at once. The list must not change meanwhile.
 */
export class IndexMaking {
  private stage: 'walk' | 'order' | 'boxes' | 'tree' | 'done' = 'walk';
  private at = 0;
  private readonly fills: number[] = [];
  private readonly others: number[] = [];
  private readonly groups = new Map<string, { clip: ClipPath; fills: number[]; others: number[] }>();
  /** Slot lists to put in the paint order, each with its clip group, and the one being put. */
  private queue: { slots: number[]; group: number }[] = [];
  private taking = 0;
  private sides = new Float64Array(0);
  private placed = 0;
  private readonly out: Gathered = {
    sequence: [],
    groupOf: [],
    clips: [],
    slotOf: [],
    positionOf: [],
    fillsEnd: 0,
    unclippedEnd: 0,
    fromView: new Set(),
    unplaced: new Set(),
    positions: new Uint32Array(0),
    tree: null,
  };

  constructor(
    private readonly list: readonly (DisplayRecord | null)[],
    private readonly options: IndexOptions = {},
  ) {}

  /** Goes on while `more()` allows; what it gathered once done, else null. */
  step(more: () => boolean): Gathered | null {
    for (;;) {
      const finished = this.slice();
      if (this.stage === 'done') return this.out;
      if (finished && !more()) return null;
    }
  }

  /** One slice of the current stage; true when it ended a slice's worth of work. */
  private slice(): boolean {
    const out = this.out;
    switch (this.stage) {
      case 'walk': {
        const { list } = this;
        const end = Math.min(list.length, this.at + MADE_AT_ONCE);
        for (let slot = this.at; slot < end; slot++) {
          out.positionOf.push(-1);
          const record = list[slot];
          if (!record) continue;
          const clip = usableClip(record.clip_boundary);
          if (!clip) {
            (isFill(record) ? this.fills : this.others).push(slot);
            continue;
          }
          const key = typeof record.insert_id === 'string' && record.insert_id !== '' ? record.insert_id : record.id;
          let group = this.groups.get(key);
          if (!group) this.groups.set(key, (group = { clip, fills: [], others: [] }));
          (isFill(record) ? group.fills : group.others).push(slot);
        }
        this.at = end;
        if (end >= list.length) {
          this.queue = [{ slots: this.fills, group: -1 }, { slots: this.others, group: -1 }];
          [...this.groups.values()].forEach((group, g) => {
            out.clips.push(group.clip);
            this.queue.push({ slots: group.fills, group: g }, { slots: group.others, group: g });
          });
          this.stage = 'order';
          this.at = 0;
        }
        return true;
      }
      case 'order': {
        const job = this.queue[this.taking];
        if (!job) {
          const count = out.sequence.length;
          this.sides = new Float64Array(4 * count);
          out.positions = new Uint32Array(count);
          this.stage = 'boxes';
          this.at = 0;
          return false;
        }
        const end = Math.min(job.slots.length, this.at + MADE_AT_ONCE);
        for (let i = this.at; i < end; i++) {
          const slot = job.slots[i]!;
          out.positionOf[slot] = out.sequence.length;
          out.slotOf.push(slot);
          out.sequence.push(this.list[slot]!);
          out.groupOf.push(job.group);
        }
        this.at = end;
        if (end >= job.slots.length) {
          this.taking++;
          this.at = 0;
          if (this.taking === 1) out.fillsEnd = out.sequence.length;
          if (this.taking === 2) out.unclippedEnd = out.sequence.length;
        }
        return true;
      }
      case 'boxes': {
        // The boxes wait in flat arrays until the tree, which must know their
        // number up front, is made: an object for each would be garbage at once.
        const { sequence } = out;
        const end = Math.min(sequence.length, this.at + MADE_AT_ONCE);
        const sides = this.sides;
        for (let position = this.at; position < end; position++) {
          const record = sequence[position]!;
          if (drawnFromView(record)) out.fromView.add(position);
          const box = boxFoundBy(record, this.options);
          if (!box) {
            out.unplaced.add(position);
            continue;
          }
          const at = 4 * this.placed;
          sides[at] = box.minX;
          sides[at + 1] = box.minY;
          sides[at + 2] = box.maxX;
          sides[at + 3] = box.maxY;
          out.positions[this.placed++] = position;
        }
        this.at = end;
        if (end >= sequence.length) this.stage = 'tree';
        return true;
      }
      case 'tree': {
        out.positions = out.positions.slice(0, this.placed);
        if (this.placed > 0) {
          const tree = new Flatbush(this.placed);
          const sides = this.sides;
          for (let at = 0; at < 4 * this.placed; at += 4) tree.add(sides[at]!, sides[at + 1]!, sides[at + 2]!, sides[at + 3]!);
          tree.finish();
          out.tree = tree;
        }
        this.sides = new Float64Array(0);
        this.stage = 'done';
        return true;
      }
      case 'done':
        return false;
    }
  }
}

export class RecordIndex {
  /**
   * Every record in paint order: unclipped fills, the other unclipped
   * records, then each clip group. Records a delta added come after the
   * position of their kind (see `keyOf`); a removed record keeps its
   * position, which no query finds.
   */
  readonly sequence: DisplayRecord[];
  /** The clip group of each position (-1: none). */
  readonly groupOf: number[];
  readonly clips: ClipPath[];
  private readonly tree: Flatbush | null;
  /** Positions of the records the tree does not hold (tried on every query). */
  private readonly unplaced: Set<number>;
  /** Positions of the records drawn from the view. */
  readonly fromView: Set<number>;
  private readonly positionsOfTree: Uint32Array;
  /** The slot of the list each position came from, and the position of each slot (-1: none). */
  private readonly slotOf: number[];
  private readonly positionOf: number[];
  /** Positions whose entry in the tree no longer holds: the record changed or went. */
  private readonly leftTree: Uint8Array;
  /** Positions of changed and added records with a box, tried on every query. */
  private readonly moved = new Map<number, Box>();
  /** A tree of the moved records, made by the first query that needs it after they changed. */
  private movedTree: { tree: Flatbush; positions: Uint32Array } | null = null;
  private readonly gone = new Set<number>();
  /**
   * The position each emptied slot's record had: a record that comes back
   * to its slot (an erase undone) takes its place in the paint order again,
   * under the records after it, not over everything.
   */
  private readonly emptiedAt = new Map<number, number>();
  /** How many positions the index was made with; a position past them belongs to a record a delta added. */
  private readonly made: number;
  /** Where each added record lies in the paint order (the others lie at their position). */
  private readonly addedOrder: number[] = [];
  private readonly fillsEnd: number;
  private readonly unclippedEnd: number;
  private added = 0;
  private allLive: Uint32Array | null = null;

  /**
   * `list` holds the records in list order; null entries (empty slots) are
   * skipped. What `IndexMaking` gathered from the same list, unchanged since,
   * spares the walk.
   */
  constructor(
    readonly list: readonly (DisplayRecord | null)[],
    private readonly options: IndexOptions = {},
    gathered: Gathered = new IndexMaking(list, options).step(() => true)!,
  ) {
    this.sequence = gathered.sequence;
    this.groupOf = gathered.groupOf;
    this.clips = gathered.clips;
    this.slotOf = gathered.slotOf;
    this.positionOf = gathered.positionOf;
    this.fillsEnd = gathered.fillsEnd;
    this.unclippedEnd = gathered.unclippedEnd;
    this.fromView = gathered.fromView;
    this.unplaced = gathered.unplaced;
    this.positionsOfTree = gathered.positions;
    this.tree = gathered.tree;
    this.made = this.sequence.length;
    this.leftTree = new Uint8Array(this.made);
  }

  /**
   * Takes in the slots a delta changed: a replaced record keeps its place in
   * the paint order, and so does one put back in the slot it was removed
   * from; an added one goes among the records of its kind by its slot, a
   * removed one is found no more. False when the index cannot follow them
   * (a clipped record among them, a record that became or stopped being a
   * fill, too many changes for the tree to stay useful): it is then made anew.
   */
  update(changes: readonly SlotChange[]): boolean {
    // Past this many records out of the main tree its searches find mostly
    // stale entries: a new index is cheaper. Below it the moved records have
    // a tree of their own, so moving a sixth of a drawing costs a tree of
    // that sixth and not of the whole.
    const movedLimit = 256 + this.positionsOfTree.length / 2;
    this.movedTree = null;
    for (const { slot, record } of changes) {
      if (this.moved.size > movedLimit) return false;
      const at = this.positionOf[slot] ?? -1;
      const before = at >= 0 ? this.sequence[at]! : null;
      if (record && usableClip(record.clip_boundary)) return false;
      if (before) {
        if (this.groupOf[at]! >= 0 || (record && isFill(record) !== isFill(before))) return false;
        this.detach(at);
      }
      if (record && before) {
        this.sequence[at] = record;
        this.place(at, record);
      } else if (record) {
        const was = this.emptiedAt.get(slot);
        if (was === undefined) this.add(slot, record);
        else {
          if (this.groupOf[was]! >= 0 || isFill(record) !== isFill(this.sequence[was]!)) return false;
          this.emptiedAt.delete(slot);
          this.gone.delete(was);
          this.sequence[was] = record;
          this.positionOf[slot] = was;
          this.place(was, record);
        }
      } else if (before) {
        this.gone.add(at);
        this.positionOf[slot] = -1;
        this.emptiedAt.set(slot, at);
      }
    }
    this.allLive = null;
    return this.added < MOST_ADDED && this.moved.size <= movedLimit;
  }

  private add(slot: number, record: DisplayRecord): void {
    const position = this.sequence.length;
    this.added++;
    // Among the unclipped records of its kind (fills before the other
    // records, all before the clip groups), after those of the slots before
    // its own: a slot empty when the index was made and filled again (an
    // erase undone) is painted where the list has it, not over everything.
    const [start, end] = isFill(record) ? [0, this.fillsEnd] : [this.fillsEnd, this.unclippedEnd];
    let low = start;
    let high = end;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (this.slotOf[middle]! < slot) low = middle + 1;
      else high = middle;
    }
    // Between that position and the next: a fill before any other record
    // added there (the gap after the last fill is the fills' and the others'
    // both), and records of a kind in the order of their slots.
    this.addedOrder.push(low - 1 + (isFill(record) ? 0.125 : 0.5) + slot / 2 ** 34);
    this.sequence.push(record);
    this.groupOf.push(-1);
    this.slotOf.push(slot);
    while (this.positionOf.length <= slot) this.positionOf.push(-1);
    this.positionOf[slot] = position;
    this.place(position, record);
  }

  private place(position: number, record: DisplayRecord): void {
    if (drawnFromView(record)) this.fromView.add(position);
    const box = boxFoundBy(record, this.options);
    if (box) this.moved.set(position, box);
    else this.unplaced.add(position);
  }

  /** The position out of the tree and the lists that find it. */
  private detach(position: number): void {
    if (position < this.leftTree.length) this.leftTree[position] = 1;
    this.unplaced.delete(position);
    this.fromView.delete(position);
    this.moved.delete(position);
  }

  /** Where a position lies in the paint order. */
  private keyOf(position: number): number {
    return position < this.made ? position : this.addedOrder[position - this.made]!;
  }

  /** Whether the box holds every record the tree holds. */
  private covers(box: Box): boolean {
    const t = this.tree;
    return t === null || (box.minX <= t.minX && box.minY <= t.minY && box.maxX >= t.maxX && box.maxY >= t.maxY);
  }

  /** Every live position in paint order. */
  private all(): Uint32Array {
    if (this.allLive) return this.allLive;
    // The positions the index was made with are in paint order already; the few added ones are merged in.
    const added: number[] = [];
    for (let p = this.made; p < this.sequence.length; p++) if (!this.gone.has(p)) added.push(p);
    added.sort((a, b) => this.keyOf(a) - this.keyOf(b));
    const live = new Uint32Array(this.made - this.goneMade() + added.length);
    let n = 0;
    let next = 0;
    for (let p = 0; p < this.made; p++) {
      if (this.gone.has(p)) continue;
      while (next < added.length && this.keyOf(added[next]!) < p) live[n++] = added[next++]!;
      live[n++] = p;
    }
    while (next < added.length) live[n++] = added[next++]!;
    this.allLive = live;
    return live;
  }

  /** How many of the positions the index was made with are gone. */
  private goneMade(): number {
    let count = 0;
    for (const p of this.gone) if (p < this.made) count++;
    return count;
  }

  private sorted(positions: Uint32Array): Uint32Array {
    if (this.added === 0) return positions.sort();
    return Uint32Array.from([...positions].sort((a, b) => this.keyOf(a) - this.keyOf(b)));
  }

  /**
   * Positions in paint order of the records that may draw inside any of the
   * boxes. When a box holds everything the answer is the index's own list of
   * every position, kept for the next such query: read it, never change it.
   */
  query(boxes: readonly Box[]): Uint32Array {
    if (boxes.some((box) => this.covers(box))) return this.all();
    const found: number[] = [];
    for (const position of this.unplaced) if (!this.gone.has(position)) found.push(position);
    if (this.tree) {
      const left = this.leftTree;
      for (const box of boxes) {
        for (const hit of this.tree.search(box.minX, box.minY, box.maxX, box.maxY)) {
          const position = this.positionsOfTree[hit]!;
          if (left[position] === 0) found.push(position);
        }
      }
    }
    if (this.moved.size <= MOVED_SCANNED) {
      for (const [position, b] of this.moved) {
        if (boxes.some((box) => b.minX <= box.maxX && b.maxX >= box.minX && b.minY <= box.maxY && b.maxY >= box.minY)) found.push(position);
      }
    } else {
      const { tree, positions } = this.treeOfMoved();
      for (const box of boxes) for (const hit of tree.search(box.minX, box.minY, box.maxX, box.maxY)) found.push(positions[hit]!);
    }
    const byPosition = Uint32Array.from(found).sort();
    // Two boxes can find the same record: keep it once.
    let kept = 0;
    for (let i = 0; i < byPosition.length; i++) if (i === 0 || byPosition[i] !== byPosition[i - 1]) byPosition[kept++] = byPosition[i]!;
    return this.sorted(byPosition.subarray(0, kept));
  }

  private treeOfMoved(): { tree: Flatbush; positions: Uint32Array } {
    if (this.movedTree) return this.movedTree;
    const tree = new Flatbush(this.moved.size);
    const positions = new Uint32Array(this.moved.size);
    let i = 0;
    for (const [position, b] of this.moved) {
      positions[i++] = position;
      tree.add(b.minX, b.minY, b.maxX, b.maxY);
    }
    tree.finish();
    return (this.movedTree = { tree, positions });
  }

  /**
   * The slots of the records that may draw inside any of the boxes, in
   * ascending order, or null when the boxes hold everything (the caller then
   * walks the list).
   */
  querySlots(boxes: readonly Box[]): Uint32Array | null {
    if (boxes.some((box) => this.covers(box))) return null;
    const found = this.query(boxes);
    const slots = new Uint32Array(found.length);
    for (let i = 0; i < found.length; i++) slots[i] = this.slotOf[found[i]!]!;
    return slots.sort();
  }

  /**
   * The records that may draw inside any of the boxes in list order, or null
   * when the boxes hold everything (the caller then walks the list).
   */
  queryInListOrder(boxes: readonly Box[]): DisplayRecord[] | null {
    const slots = this.querySlots(boxes);
    return slots && Array.from(slots, (slot) => this.list[slot]!);
  }
}
