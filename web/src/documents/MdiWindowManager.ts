// The document windows: one frame per open document over the drawing area,
// which the user can tile, cascade or reduce to a row of icons. A window
// opens maximised: it fills the area, and a maximised active window needs no
// frame. The frames only frame the one canvas, which lies in the active
// frame; the drawing itself is not per window. Placement is pure arithmetic
// (tileLayout, cascadeLayout, iconLayout, canvasBox) so it can be checked
// without a page.

/** The area until the page says how large its drawing area is. */
export const AREA_WIDTH = 800;
export const AREA_HEIGHT = 600;
/** A frame's title bar and border, in CSS pixels: the canvas lies inside them. */
export const TITLE_BAR_HEIGHT = 24;
export const FRAME_BORDER = 1;
export const CASCADE_STEP = 24;
export const ICON_HEIGHT = 32;
export const ICON_WIDTH = 160;
const ICON_MARGIN = 8;
const CASCADE_MIN_WIDTH = 200;
const CASCADE_MIN_HEIGHT = 150;

export interface DocumentWindow {
  docId: string;
  x: number;
  y: number;
  width: number;
  height: number;
  isActive: boolean;
  isMinimized: boolean;
  /** Fills the area, and keeps filling it when the area changes size. */
  isMaximized: boolean;
  title: string;
}

export interface Placement {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type ArrangeMode = 'tile' | 'cascade' | 'icons';

export interface Area {
  width: number;
  height: number;
}

const DEFAULT_AREA: Area = { width: AREA_WIDTH, height: AREA_HEIGHT };

/** Cells of a grid as near square as can be, filled row by row. */
export function tileLayout(count: number, area: Area = DEFAULT_AREA): Placement[] {
  if (count <= 0) return [];
  const columns = Math.ceil(Math.sqrt(count));
  const rows = Math.ceil(count / columns);
  const width = Math.floor(area.width / columns);
  const height = Math.floor(area.height / rows);
  return Array.from({ length: count }, (_, k) => ({
    x: (k % columns) * width,
    y: Math.floor(k / columns) * height,
    width,
    height,
  }));
}

/** Each window one step down and right of the last, never smaller than 200 × 150. */
export function cascadeLayout(count: number, area: Area = DEFAULT_AREA): Placement[] {
  const shrink = CASCADE_STEP * (count - 1);
  const width = Math.max(area.width - shrink, CASCADE_MIN_WIDTH);
  const height = Math.max(area.height - shrink, CASCADE_MIN_HEIGHT);
  return Array.from({ length: count }, (_, k) => ({ x: CASCADE_STEP * k, y: CASCADE_STEP * k, width, height }));
}

/** A row of icons along the bottom of the area. */
export function iconLayout(count: number, area: Area = DEFAULT_AREA): Placement[] {
  const y = area.height - ICON_HEIGHT - ICON_MARGIN;
  return Array.from({ length: count }, (_, k) => ({
    x: ICON_MARGIN + k * (ICON_WIDTH + ICON_MARGIN),
    y,
    width: ICON_WIDTH,
    height: ICON_HEIGHT,
  }));
}

/**
 * Whether the windows are drawn as frames: not while the active window is
 * maximised and shown (it fills the area, the others lie behind it), nor for
 * a single window shown whole.
 */
export function framesShown(windows: readonly DocumentWindow[]): boolean {
  if (windows.length <= 1 && !windows.some((window) => window.isMinimized)) return false;
  const active = windows.find((window) => window.isActive);
  return !(active && active.isMaximized && !active.isMinimized);
}

/**
 * Where the canvas lies in the area: inside the active frame, below its
 * title bar, while frames are shown and the active window is not an icon;
 * null for the whole area.
 */
export function canvasBox(windows: readonly DocumentWindow[]): Placement | null {
  if (!framesShown(windows)) return null;
  const active = windows.find((window) => window.isActive);
  if (!active || active.isMinimized) return null;
  return {
    x: active.x + FRAME_BORDER,
    y: active.y + FRAME_BORDER + TITLE_BAR_HEIGHT,
    width: Math.max(1, active.width - 2 * FRAME_BORDER),
    height: Math.max(1, active.height - 2 * FRAME_BORDER - TITLE_BAR_HEIGHT),
  };
}

export class MdiWindowManager {
  private readonly windows = new Map<string, DocumentWindow>();
  private activeId: string | null = null;
  private onChange: ((windows: DocumentWindow[]) => void) | null = null;
  private area: Area = { ...DEFAULT_AREA };

  addViewport(docId: string, title: string): DocumentWindow {
    const window: DocumentWindow = { docId, ...this.fullArea(), isActive: false, isMinimized: false, isMaximized: true, title };
    this.windows.set(docId, window);
    return window;
  }

  /**
   * The drawing area's size: maximised windows fill it again, the others are
   * kept inside it and icons along its bottom. Reports nothing (the caller
   * draws the frames); false when nothing moved.
   */
  setArea(width: number, height: number): boolean {
    if (!(width > 0) || !(height > 0)) return false;
    const area = { width: Math.floor(width), height: Math.floor(height) };
    if (area.width === this.area.width && area.height === this.area.height) return false;
    this.area = area;
    const icons = [...this.windows.values()].filter((window) => window.isMinimized);
    iconLayout(icons.length, area).forEach((placement, k) => Object.assign(icons[k]!, placement));
    for (const window of this.windows.values()) {
      if (window.isMinimized) continue;
      if (window.isMaximized) {
        Object.assign(window, this.fullArea());
        continue;
      }
      window.width = Math.min(window.width, area.width);
      window.height = Math.min(window.height, area.height);
      window.x = Math.max(0, Math.min(window.x, area.width - window.width));
      window.y = Math.max(0, Math.min(window.y, area.height - window.height));
    }
    return true;
  }

  getArea(): Area {
    return { ...this.area };
  }

  removeViewport(docId: string): void {
    if (!this.windows.delete(docId)) return;
    if (this.activeId === docId) this.activeId = this.windows.keys().next().value ?? null;
  }

  activateViewport(docId: string): void {
    if (!this.windows.has(docId)) return;
    for (const window of this.windows.values()) window.isActive = window.docId === docId;
    this.activeId = docId;
    this.report();
  }

  /** Renames a window's frame (after NEW, the document's new title). */
  setTitle(docId: string, title: string): void {
    const window = this.windows.get(docId);
    if (!window) return;
    window.title = title;
    this.report();
  }

  tileWindows(): void {
    this.place(this.shown(), tileLayout);
  }

  cascadeWindows(): void {
    this.place(this.shown(), cascadeLayout);
  }

  arrangeIcons(): void {
    const all = [...this.windows.values()];
    for (const window of all) window.isMinimized = true;
    this.place(all, iconLayout);
  }

  /** The maximise action: the window fills the area, shown and active, and keeps filling it. */
  restoreViewport(docId: string): void {
    const window = this.windows.get(docId);
    if (!window) return;
    Object.assign(window, this.fullArea(), { isMinimized: false, isMaximized: true });
    this.activateViewport(docId);
  }

  arrange(mode: ArrangeMode): void {
    if (mode === 'tile') this.tileWindows();
    else if (mode === 'cascade') this.cascadeWindows();
    else this.arrangeIcons();
  }

  getAllViewports(): DocumentWindow[] {
    return [...this.windows.values()];
  }

  getActiveViewport(): DocumentWindow | null {
    return this.activeId === null ? null : (this.windows.get(this.activeId) ?? null);
  }

  getViewportCount(): number {
    return this.windows.size;
  }

  setOnViewportChange(callback: (windows: DocumentWindow[]) => void): void {
    this.onChange = callback;
  }

  private shown(): DocumentWindow[] {
    return [...this.windows.values()].filter((window) => !window.isMinimized);
  }

  private place(windows: DocumentWindow[], layout: (count: number, area: Area) => Placement[]): void {
    if (windows.length === 0) return;
    layout(windows.length, this.area).forEach((placement, k) => Object.assign(windows[k]!, placement, { isMaximized: false }));
    this.report();
  }

  private fullArea(): Placement {
    return { x: 0, y: 0, width: this.area.width, height: this.area.height };
  }

  private report(): void {
    this.onChange?.(this.getAllViewports());
  }
}
