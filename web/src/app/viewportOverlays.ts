// The paper-space viewports shown over the canvas: for the active layout, one
// box per client viewport at its place on screen, and behind them a
// transparent background that takes the double click back to paper space.
// The boxes are kept by viewport id and updated in place on every frame;
// every corner is converted before any box is written, so one frame lays the
// page out once. Pointer input that lands on a box or the background is
// handed on to the canvas, so drawing carries on over a paper layout.
import type { SpaceMode } from '../bridge/types';
import type { ClientViewport, ViewportManager } from '../layouts/viewportManager';
import type { ViewportRect } from '../render/canvas/overlayPainter';

/** What the overlays need of the renderer. */
export interface OverlayView {
  worldToScreen(x: number, y: number): { x: number; y: number };
  setOverlay(fields: { viewportRects: ViewportRect[] }): void;
}

export interface OverlayPorts {
  /** The canvas's parent, which holds the boxes; null leaves only the renderer's rectangles. */
  parent: HTMLElement | null;
  canvas: HTMLElement | null;
  view(): OverlayView | null;
  viewports: ViewportManager;
  /** The active layout's name and kind; "Model" when there are no tabs. */
  activeLayout(): { name: string; isModel: boolean };
  spaceMode(): SpaceMode;
  /** A double click on a viewport's box. */
  viewportDoubleClicked(id: string): void;
  /** A double click on the paper background. */
  backgroundDoubleClicked(): void;
}

/** Smallest box shown for a viewport, in CSS pixels, so it can still be double-clicked. */
export const MIN_BOX_PX = 40;
export const DEFAULT_VIEWPORT = { x: -200, y: -200, width: 400, height: 400 } as const;
const FORWARDED = ['mousedown', 'mousemove', 'wheel', 'contextmenu'] as const;

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export class ViewportOverlays {
  private background: HTMLElement | null = null;
  private readonly boxes = new Map<string, HTMLElement>();
  /** What each box was last given, so an unchanged frame writes nothing. */
  private readonly written = new WeakMap<HTMLElement, { look: string; place: string; size: string }>();
  private positioned = false;
  private readonly disposers: (() => void)[] = [];

  constructor(private readonly ports: OverlayPorts) {
    const parent = ports.parent;
    if (!parent) return;
    for (const type of FORWARDED) {
      const listener = (event: Event) => this.forward(event);
      parent.addEventListener(type, listener, { passive: false });
      this.disposers.push(() => parent.removeEventListener(type, listener));
    }
  }

  /** Brings the renderer's rectangles and the boxes in line with the active layout's viewports. */
  sync(): void {
    const { ports } = this;
    const layout = ports.activeLayout();
    const viewports = ports.viewports;
    if (!layout.isModel && viewports.getViewportsForLayout(layout.name).length === 0) {
      const d = DEFAULT_VIEWPORT;
      viewports.createViewport(layout.name, d.x, d.y, d.width, d.height);
    }
    const shown = viewports.getViewportsForLayout(layout.name);
    const activeId = viewports.getActiveViewportId();
    const view = ports.view();
    view?.setOverlay({
      viewportRects: shown.map((v) => ({
        id: v.id,
        x: v.x,
        y: v.y,
        width: v.width,
        height: v.height,
        active: v.id === activeId,
        locked: v.locked,
        scale: v.scale,
      })),
    });
    const parent = ports.parent;
    if (!parent) return;

    // Reads first: the parent's position, the canvas's place and every corner.
    const makeRelative = !this.positioned && getComputedStyle(parent).position === 'static';
    this.positioned = true;
    const originX = ports.canvas?.offsetLeft ?? 0;
    const originY = ports.canvas?.offsetTop ?? 0;
    const placed = view ? shown.map((v) => ({ viewport: v, box: screenBox(view, v, originX, originY) })) : [];

    // Then the writes.
    if (makeRelative) parent.style.position = 'relative';
    const keep = new Set(placed.map((p) => p.viewport.id));
    for (const [id, element] of this.boxes) {
      if (keep.has(id)) continue;
      element.remove();
      this.boxes.delete(id);
    }
    if (placed.length === 0) {
      this.background?.remove();
      this.background = null;
      return;
    }
    if (!this.background) this.background = this.makeBackground(parent);
    const modelSpace = ports.spaceMode() === 'mspace';
    placed.forEach(({ viewport, box }, index) => {
      let element = this.boxes.get(viewport.id);
      if (!element) {
        element = this.makeBox(parent, viewport.id);
        this.boxes.set(viewport.id, element);
      }
      this.writeBox(element, box, index, viewport.id === activeId, modelSpace);
    });
  }

  dispose(): void {
    for (const dispose of this.disposers.splice(0)) dispose();
    for (const element of this.boxes.values()) element.remove();
    this.boxes.clear();
    this.background?.remove();
    this.background = null;
  }

  private makeBackground(parent: HTMLElement): HTMLElement {
    const element = parent.ownerDocument.createElement('div');
    element.dataset.testid = 'paper-space-background';
    Object.assign(element.style, { position: 'absolute', left: '0', top: '0', width: '100%', height: '100%', background: 'transparent', zIndex: '1' });
    element.addEventListener('dblclick', (event) => {
      event.stopPropagation();
      if (this.ports.spaceMode() === 'mspace') this.ports.backgroundDoubleClicked();
    });
    // Before the boxes, which stack above it.
    const firstBox = this.boxes.values().next();
    if (!firstBox.done) parent.insertBefore(element, firstBox.value);
    else parent.append(element);
    return element;
  }

  private makeBox(parent: HTMLElement, id: string): HTMLElement {
    const element = parent.ownerDocument.createElement('div');
    element.dataset.viewportId = id;
    Object.assign(element.style, { position: 'absolute', left: '0', top: '0', boxSizing: 'border-box', background: 'rgba(80, 140, 200, 0.08)', zIndex: '5', cursor: 'crosshair' });
    element.addEventListener('dblclick', (event) => {
      event.stopPropagation();
      this.ports.viewportDoubleClicked(id);
    });
    parent.append(element);
    return element;
  }

  private writeBox(element: HTMLElement, box: Box, index: number, active: boolean, modelSpace: boolean): void {
    const last = this.written.get(element);
    const className = `viewport-entity${active ? ' active' : ''}${modelSpace ? ' mspace' : ''}`;
    const look = `${className}|${index}`;
    if (last?.look !== look) {
      element.className = className;
      element.dataset.testid = `viewport-${index}`;
      element.style.border = `2px solid ${modelSpace ? '#4fc3f7' : '#888'}`;
    }
    // A pan moves the box without resizing it: a transform, which needs no new layout.
    const place = `translate(${box.left}px, ${box.top}px)`;
    if (last?.place !== place) element.style.transform = place;
    const size = `${box.width}|${box.height}`;
    if (last?.size !== size) {
      element.style.width = `${box.width}px`;
      element.style.height = `${box.height}px`;
    }
    this.written.set(element, { look, place, size });
  }

  /** Hands pointer input that landed on a box or the background to the canvas underneath. */
  private forward(event: Event): void {
    const canvas = this.ports.canvas;
    const target = event.target as Node | null;
    if (!canvas || !target || !this.isOverlay(target)) return;
    const Kind = event.constructor as new (type: string, init: Event) => Event;
    const copy = new Kind(event.type, event);
    canvas.dispatchEvent(copy);
    if (copy.defaultPrevented) event.preventDefault();
    // The copy has gone up from the canvas already.
    event.stopPropagation();
  }

  private isOverlay(node: Node): boolean {
    if (node === this.background) return true;
    for (const element of this.boxes.values()) if (element === node || element.contains(node)) return true;
    return false;
  }
}

/** A viewport's box on screen: both corners through the view, at least MIN_BOX_PX each way. */
function screenBox(view: OverlayView, viewport: ClientViewport, originX: number, originY: number): Box {
  const a = view.worldToScreen(viewport.x, viewport.y);
  const b = view.worldToScreen(viewport.x + viewport.width, viewport.y + viewport.height);
  return {
    left: originX + Math.min(a.x, b.x),
    top: originY + Math.min(a.y, b.y),
    width: Math.max(MIN_BOX_PX, Math.abs(b.x - a.x)),
    height: Math.max(MIN_BOX_PX, Math.abs(b.y - a.y)),
  };
}
