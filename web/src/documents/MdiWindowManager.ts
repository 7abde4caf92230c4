// The document windows: one frame per open document on a fixed arrangement
// area, which the user can tile, cascade or reduce to a row of icons. The
// frames only frame the one canvas; the drawing itself is not per window.
// Placement is pure arithmetic (tileLayout, cascadeLayout, iconLayout) so it
// can be checked without a page.

export const AREA_WIDTH = 800;
export const AREA_HEIGHT = 600;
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
  title: string;
}

export interface Placement {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type ArrangeMode = 'tile' | 'cascade' | 'icons';

/** Cells of a grid as near square as can be, filled row by row. */
export function tileLayout(count: number): Placement[] {
  if (count <= 0) return [];
  const columns = Math.ceil(Math.sqrt(count));
  const rows = Math.ceil(count / columns);
  const width = Math.floor(AREA_WIDTH / columns);
  const height = Math.floor(AREA_HEIGHT / rows);
  return Array.from({ length: count }, (_, k) => ({
    x: (k % columns) * width,
    y: Math.floor(k / columns) * height,
    width,
    height,
  }));
}

/** Each window one step down and right of the last, never smaller than 200 × 150. */
export function cascadeLayout(count: number): Placement[] {
  const shrink = CASCADE_STEP * (count - 1);
  const width = Math.max(AREA_WIDTH - shrink, CASCADE_MIN_WIDTH);
  const height = Math.max(AREA_HEIGHT - shrink, CASCADE_MIN_HEIGHT);
  return Array.from({ length: count }, (_, k) => ({ x: CASCADE_STEP * k, y: CASCADE_STEP * k, width, height }));
}

/** A row of icons along the bottom of the area. */
export function iconLayout(count: number): Placement[] {
  const y = AREA_HEIGHT - ICON_HEIGHT - ICON_MARGIN;
  return Array.from({ length: count }, (_, k) => ({
    x: ICON_MARGIN + k * (ICON_WIDTH + ICON_MARGIN),
    y,
    width: ICON_WIDTH,
    height: ICON_HEIGHT,
  }));
}

const FULL_AREA: Placement = { x: 0, y: 0, width: AREA_WIDTH, height: AREA_HEIGHT };

export class MdiWindowManager {
  private readonly windows = new Map<string, DocumentWindow>();
  private activeId: string | null = null;
  private onChange: ((windows: DocumentWindow[]) => void) | null = null;

  addViewport(docId: string, title: string): DocumentWindow {
    const window: DocumentWindow = { docId, ...FULL_AREA, isActive: false, isMinimized: false, title };
    this.windows.set(docId, window);
    return window;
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

  /** The maximise action: the window fills the area again, shown and active. */
  restoreViewport(docId: string): void {
    const window = this.windows.get(docId);
    if (!window) return;
    Object.assign(window, FULL_AREA, { isMinimized: false });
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

  private place(windows: DocumentWindow[], layout: (count: number) => Placement[]): void {
    if (windows.length === 0) return;
    layout(windows.length).forEach((placement, k) => Object.assign(windows[k]!, placement));
    this.report();
  }

  private report(): void {
    this.onChange?.(this.getAllViewports());
  }
}
