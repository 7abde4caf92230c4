// The paper-space viewports of the layouts: rectangles in a layout's paper
// space, with one active viewport through whose model space the user works.
// Given a store (the drawing's own VIEWPORT entities through the engine),
// each layout's viewports are read from it and every one made, changed or
// deleted here is made, changed or deleted there, so they are saved with
// the drawing and come back from its file; without one (or when the store
// refuses) they live for the page's lifetime only. Apart from the markup of
// `renderViewportElements` and the two double-click bindings it knows
// nothing of the page.
import type { Box, XY } from '../geometry/spaces';

export interface ClientViewport {
  id: string;
  /** The name of the layout it belongs to. */
  layoutId: string;
  /** Lower-left corner and size, in the layout's paper-space units. */
  x: number;
  y: number;
  width: number;
  height: number;
  viewCenter: XY;
  scale: number;
  locked: boolean;
  cameraTarget?: XY;
  clipBounds?: Box;
}

/** What `updateViewport` may change: everything but the id. */
export type ViewportChanges = Partial<Omit<ClientViewport, 'id'>>;

export type ViewportChangeCallback = (viewport: ClientViewport) => void;

/** The element events the bindings listen to. */
export interface DoubleClickTarget {
  addEventListener(type: 'dblclick', listener: (event: Event) => void): void;
  removeEventListener(type: 'dblclick', listener: (event: Event) => void): void;
}

export interface ViewportClock {
  now(): number;
  random(): number;
}

const SYSTEM_CLOCK: ViewportClock = { now: () => Date.now(), random: () => Math.random() };

/** A viewport as the drawing holds it. */
export type StoredViewport = Omit<ClientViewport, 'layoutId'>;

/** Where viewports are kept with the drawing. */
export interface ViewportStore {
  /** The layout's viewports, or null when the store cannot say. */
  list(layoutId: string): StoredViewport[] | null;
  /** Makes (no id) or changes a viewport; its id, or null when refused. */
  save(layoutId: string, viewport: Partial<ClientViewport>): string | null;
  remove(id: string): boolean;
}

const copy = (viewport: ClientViewport): ClientViewport => ({ ...viewport, viewCenter: { ...viewport.viewCenter } });

export class ViewportManager {
  /** Insertion order is creation order. */
  private readonly viewports = new Map<string, ClientViewport>();
  private activeId: string | null = null;
  private readonly callbacks: ViewportChangeCallback[] = [];

  /** The layouts whose viewports have been read from the store. */
  private readonly loaded = new Set<string>();

  constructor(
    private readonly clock: ViewportClock = SYSTEM_CLOCK,
    private readonly store: ViewportStore | null = null,
  ) {}

  createViewport(layoutId: string, x: number, y: number, width: number, height: number): ClientViewport {
    this.loadLayout(layoutId);
    const fields = { x, y, width, height, viewCenter: { x: 0, y: 0 }, scale: 1, locked: false };
    const id = this.store?.save(layoutId, fields) ?? this.newId();
    const viewport: ClientViewport = { id, layoutId, ...fields };
    this.viewports.set(id, viewport);
    this.activeId ??= id;
    return copy(viewport);
  }

  /**
   * Reads a layout's viewports from the store once (again after `forgetStored`):
   * they replace what is held for that layout.
   */
  loadLayout(layoutId: string): void {
    if (!this.store || this.loaded.has(layoutId)) return;
    const stored = this.store.list(layoutId);
    if (stored === null) return;
    this.loaded.add(layoutId);
    for (const [id, viewport] of this.viewports) if (viewport.layoutId === layoutId) this.viewports.delete(id);
    for (const viewport of stored) this.viewports.set(viewport.id, { ...viewport, viewCenter: { ...viewport.viewCenter }, layoutId });
    if (this.activeId !== null && !this.viewports.has(this.activeId)) this.activeId = null;
    this.activeId ??= stored[0]?.id ?? null;
  }

  /** Another drawing is in the store: every layout is read from it again. */
  forgetStored(): void {
    if (!this.store) return;
    this.loaded.clear();
    this.clear();
  }

  private saveToStore(viewport: ClientViewport): void {
    const { layoutId, ...fields } = viewport;
    this.store?.save(layoutId, fields);
  }

  /** "viewport-", the milliseconds, "-" and nine base-36 characters; a clash draws again. */
  private newId(): string {
    for (;;) {
      const tail = this.clock.random().toString(36).slice(2, 11).padEnd(9, '0');
      const id = `viewport-${this.clock.now()}-${tail}`;
      if (!this.viewports.has(id)) return id;
    }
  }

  getViewport(id: string): ClientViewport | null {
    const viewport = this.viewports.get(id);
    return viewport ? copy(viewport) : null;
  }

  getViewportsForLayout(layoutId: string): ClientViewport[] {
    this.loadLayout(layoutId);
    return [...this.viewports.values()].filter((v) => v.layoutId === layoutId).map(copy);
  }

  getAllViewports(): ClientViewport[] {
    return [...this.viewports.values()].map(copy);
  }

  getActiveViewport(): ClientViewport | null {
    return this.activeId === null ? null : this.getViewport(this.activeId);
  }

  getActiveViewportId(): string | null {
    return this.activeId;
  }

  onViewportChange(callback: ViewportChangeCallback): void {
    this.callbacks.push(callback);
  }

  /** Makes a viewport the active one and reports it; false for an id not held. */
  activateViewport(id: string): boolean {
    const viewport = this.viewports.get(id);
    if (!viewport) return false;
    this.activeId = id;
    this.report(viewport);
    return true;
  }

  selectViewport(id: string): boolean {
    return this.activateViewport(id);
  }

  /** Merges the changes; only a change of the active viewport is reported. The id never changes. */
  updateViewport(id: string, changes: ViewportChanges): boolean {
    const viewport = this.viewports.get(id);
    if (!viewport) return false;
    const { id: _ignored, ...rest } = changes as ViewportChanges & { id?: unknown };
    Object.assign(viewport, rest);
    this.saveToStore(viewport);
    this.reportIfActive(viewport);
    return true;
  }

  /** Removes a viewport; the active one is followed by the first remaining viewport of its layout, or none. */
  deleteViewport(id: string): boolean {
    const viewport = this.viewports.get(id);
    if (!viewport) return false;
    this.viewports.delete(id);
    this.store?.remove(id);
    if (this.activeId === id) {
      const next = [...this.viewports.values()].find((v) => v.layoutId === viewport.layoutId);
      this.activeId = next ? next.id : null;
    }
    return true;
  }

  setViewportCamera(id: string, x: number, y: number): boolean {
    const viewport = this.viewports.get(id);
    if (!viewport) return false;
    viewport.viewCenter = { x, y };
    viewport.cameraTarget = { x, y };
    this.saveToStore(viewport);
    this.reportIfActive(viewport);
    return true;
  }

  setViewportClip(id: string, minX: number, minY: number, maxX: number, maxY: number): boolean {
    const viewport = this.viewports.get(id);
    if (!viewport) return false;
    viewport.clipBounds = { minX, minY, maxX, maxY };
    this.reportIfActive(viewport);
    return true;
  }

  /** The model-space rectangle the viewport shows. */
  getViewportWorldBounds(id: string): Box | null {
    const viewport = this.viewports.get(id);
    if (!viewport) return null;
    const halfWidth = viewport.width / 2 / viewport.scale;
    const halfHeight = viewport.height / 2 / viewport.scale;
    const { x, y } = viewport.viewCenter;
    return { minX: x - halfWidth, minY: y - halfHeight, maxX: x + halfWidth, maxY: y + halfHeight };
  }

  /** A model-space point inside the given (else the active) viewport, relative to its lower-left corner. */
  worldToScreen(x: number, y: number, id?: string): XY | null {
    const key = id ?? this.activeId;
    const viewport = key === null ? undefined : this.viewports.get(key);
    if (!viewport) return null;
    return {
      x: (x - viewport.viewCenter.x) * viewport.scale + viewport.width / 2,
      y: (y - viewport.viewCenter.y) * viewport.scale + viewport.height / 2,
    };
  }

  /** The last-created viewport whose rectangle holds the point, edges included. */
  hitTest(x: number, y: number): string | null {
    const all = [...this.viewports.values()];
    for (let i = all.length - 1; i >= 0; i--) {
      const v = all[i]!;
      if (x >= v.x && x <= v.x + v.width && y >= v.y && y <= v.y + v.height) return v.id;
    }
    return null;
  }

  clear(): void {
    this.viewports.clear();
    this.activeId = null;
  }

  /**
   * A double click inside a viewport element (data-testid beginning
   * "viewport") activates it and then calls back with its id; answers the
   * function that removes the binding.
   */
  bindViewportDoubleClick(element: DoubleClickTarget, callback: (id: string) => void): () => void {
    const listener = (event: Event): void => {
      const hit = viewportElementOf(event.target);
      if (!hit) return;
      const id = hit.getAttribute('data-viewport-id') ?? (hit.getAttribute('data-testid') ?? '').replace(/^viewport-/, '');
      if (this.activateViewport(id)) callback(id);
    };
    element.addEventListener('dblclick', listener);
    return () => element.removeEventListener('dblclick', listener);
  }

  /** A double click on the paper background calls back; answers the function that removes the binding. */
  bindPaperSpaceBackgroundDoubleClick(element: DoubleClickTarget, callback: () => void): () => void {
    const listener = (event: Event): void => {
      const target = event.target as Partial<Element> | null;
      if (typeof target?.getAttribute === 'function' && target.getAttribute('data-testid') === 'paper-space-background') callback();
    };
    element.addEventListener('dblclick', listener);
    return () => element.removeEventListener('dblclick', listener);
  }

  /** The markup of the layout's viewports: one absolutely positioned box each, with its label. */
  renderViewportElements(layoutId: string): string {
    return this.getViewportsForLayout(layoutId)
      .map((viewport, index) => {
        const active = viewport.id === this.activeId;
        const style = [
          'position: absolute',
          `left: ${viewport.x}px`,
          `top: ${viewport.y}px`,
          `width: ${viewport.width}px`,
          `height: ${viewport.height}px`,
          `border: ${active ? '2px solid #0078d4' : '1px solid #999'}`,
        ].join('; ');
        const label = `${viewport.locked ? '🔒 ' : ''}1:${viewport.scale}`;
        return (
          `<div class="viewport-element${active ? ' viewport-active' : ''}" data-testid="viewport-${index}"` +
          ` data-viewport-id="${escapeMarkup(viewport.id)}" style="${style}">` +
          `<div class="viewport-label">${escapeMarkup(label)}</div></div>`
        );
      })
      .join('');
  }

  private reportIfActive(viewport: ClientViewport): void {
    if (viewport.id === this.activeId) this.report(viewport);
  }

  private report(viewport: ClientViewport): void {
    const shown = copy(viewport);
    for (const callback of this.callbacks) callback(shown);
  }
}

/** The nearest element, from the target up, whose data-testid begins with "viewport". */
function viewportElementOf(target: EventTarget | null): Element | null {
  const element = target as Partial<Element> | null;
  if (typeof element?.closest !== 'function') return null;
  return element.closest('[data-testid^="viewport"]');
}

function escapeMarkup(text: string): string {
  return text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}
