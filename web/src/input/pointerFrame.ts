// One frame's pointer work for the newest pointer position: panning, the
// crosshair alone during a grip drag, the idle object-snap marker (queried at
// most every 80 ms, and only for drawings of up to 50,000 entities), or the
// active command's pointer move with its snap marker, tracking lines, rubber
// band and the distance display beside the cursor.
import { world, type ScreenPoint, type WorldPoint, type XY } from '../geometry/spaces';
import type { Overlay } from '../render/canvas/overlayPainter';
import { finiteNumber, isObject } from '../values/jsonValues';
import { canvasPoint, commandActive, type InputPorts, type SnapResult } from './inputPorts';
import { distanceLabel, isCrossing, isDrag } from './pointerRules';

export const IDLE_SNAP_INTERVAL_MS = 80;
export const IDLE_SNAP_MAX_ENTITIES = 50_000;

/** A snap answer with numeric x and y and `found` not false, else null. */
export function foundSnap(answer: unknown): SnapResult | null {
  if (!isObject(answer) || answer.found === false) return null;
  const x = finiteNumber(answer.x);
  const y = finiteNumber(answer.y);
  if (x === null || y === null) return null;
  return { found: true, x, y, type: typeof answer.type === 'string' ? answer.type : '' };
}

/** The engine's preview record ({points}) as the overlay's rubber band: its first to its last point. */
export function rubberBandOf(preview: unknown): Overlay['rubberBand'] {
  if (!isObject(preview)) return null;
  const { x1, y1, x2, y2 } = preview;
  if ([x1, y1, x2, y2].every((v) => typeof v === 'number')) return { x1, y1, x2, y2 } as Overlay['rubberBand'];
  const points = Array.isArray(preview.points) ? preview.points.filter(Array.isArray) : [];
  const first = points[0];
  const last = points[points.length - 1];
  if (!first || !last || points.length < 2) return null;
  const [ax, ay, bx, by] = [first[0], first[1], last[0], last[1]].map(finiteNumber);
  if (ax == null || ay == null || bx == null || by == null) return null;
  return { x1: ax, y1: ay, x2: bx, y2: by };
}

export class PointerFrame {
  constructor(private readonly ports: InputPorts) {}

  /** The work of one frame for the newest page position. */
  handle(page: XY): void {
    const { ports } = this;
    const view = ports.view();
    if (!view || !ports.live()) return;
    const state = ports.state;
    const css = canvasPoint(ports, page);
    const raw = view.screenToWorldCss(css.x, css.y);
    const point = world(raw.x, raw.y);
    state.lastMouseWorld = point;
    state.pointerWorld = point;
    state.pointerCss = css;
    ports.showCoords(point);

    if (state.panning) {
      ports.bridge.pan((page.x - state.lastPan.x) * view.dpr, (page.y - state.lastPan.y) * view.dpr);
      state.lastPan = { ...page };
      ports.render();
      return;
    }
    if (state.gripEdit) {
      view.setOverlay({ crosshair: css });
      ports.render();
      return;
    }
    const windowRect = this.windowRect(page, point);
    const commandState = ports.bridge.commandState();
    if (!commandActive(commandState)) {
      const snap = this.idleSnap(point);
      view.setOverlay({ snap: snap.found ? snap : null, tracking: null, crosshair: css, rubberBand: null, windowRect });
      this.updateDynInput(point, false);
    } else {
      const answer = ports.bridge.pointerMove(point.x, point.y);
      const snap = foundSnap(answer.snap);
      if (snap) {
        state.lastSnapResult = snap;
        state.lastSnapAt = ports.now();
      }
      const effective = this.effectivePoint(answer.effective, snap, point);
      view.setOverlay({
        snap,
        tracking: answer as unknown as Overlay['tracking'],
        rubberBand: rubberBandOf(answer.rubberBand),
        crosshair: css,
        windowRect,
      });
      this.updateDynInput(effective, true);
    }
    ports.render();
  }

  private effectivePoint(effective: unknown, snap: SnapResult | null, point: WorldPoint): WorldPoint {
    if (isObject(effective)) {
      const x = finiteNumber(effective.x);
      const y = finiteNumber(effective.y);
      if (x !== null && y !== null) return world(x, y);
    }
    return snap ? world(snap.x, snap.y) : point;
  }

  /** The idle snap marker: queried when due, else the last answer reused. */
  private idleSnap(point: WorldPoint): SnapResult {
    const { ports } = this;
    const state = ports.state;
    const osmode = ports.bridge.getSysvarNumber('OSMODE') ?? 0;
    const count = ports.bridge.entityCount();
    if (osmode === 0 || count <= 0 || count > IDLE_SNAP_MAX_ENTITIES) {
      state.lastSnapResult = { found: false, x: point.x, y: point.y, type: '' };
      return state.lastSnapResult;
    }
    const now = ports.now();
    if (state.lastSnapResult === null || now - state.lastSnapAt >= IDLE_SNAP_INTERVAL_MS) {
      state.lastSnapResult = foundSnap(ports.bridge.querySnap(point.x, point.y)) ?? { found: false, x: point.x, y: point.y, type: '' };
      state.lastSnapAt = now;
    }
    return state.lastSnapResult;
  }

  /** The drag window from the press to the pointer, once the pointer has moved far enough to make one. */
  private windowRect(page: XY, point: WorldPoint): Overlay['windowRect'] {
    const press = this.ports.state.winSelect;
    press.active = press.downClient !== null && isDrag(press.downClient, page);
    if (!press.active || !press.downClient) return null;
    return { x1: press.x1, y1: press.y1, x2: point.x, y2: point.y, crossing: isCrossing(press.downClient, page) };
  }

  /** The length and angle from the rubber band's start, beside the cursor, while a command shows one. */
  updateDynInput(effective: WorldPoint, during: boolean): void {
    const { ports } = this;
    const view = ports.view();
    if (!view) return;
    const band = view.getOverlay().rubberBand;
    if (!during || !ports.dynEnabled() || !band) {
      view.setOverlay({ dynInput: null });
      return;
    }
    const css: ScreenPoint = ports.state.pointerCss;
    view.setOverlay({ dynInput: { x: css.x, y: css.y, ...distanceLabel({ x: band.x1, y: band.y1 }, effective) } });
  }
}
