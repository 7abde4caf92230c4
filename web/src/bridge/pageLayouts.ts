// Page-side layouts, page setups and space mode, kept for engines that do not
// manage layouts themselves, and merged with the engine's list when they do.
import { finiteNumber, isObject } from '../values/jsonValues';
import type { EngineResult, Layout, Orientation, PageSetup, SpaceMode } from './types';

const MODEL_LAYOUT: Layout = { id: 0, name: 'Model', is_model: true, tab_order: 0 };

/** True for an engine error that means the operation does not exist there. */
export function isNotSupported(result: EngineResult): boolean {
  return (
    result.status === 'error' &&
    typeof result.message === 'string' &&
    /not\s*supported|not\s*implemented|unknown|unsupported/i.test(result.message)
  );
}

/** The page's form of a page setup the engine answers ({paper_size, orientation, plot_scale, margins}), or null. */
export function pageSetupFromEngine(value: unknown): PageSetup | null {
  if (!isObject(value) || typeof value.paper_size !== 'string') return null;
  const margins = isObject(value.margins) ? value.margins : {};
  const orientation: Orientation = String(value.orientation).toLowerCase() === 'landscape' ? 'landscape' : 'portrait';
  return {
    paper_size: value.paper_size,
    orientation,
    plot_scale: finiteNumber(value.plot_scale) ?? 1,
    offset_x: 0,
    offset_y: 0,
    margin_left: finiteNumber(margins.left) ?? 0,
    margin_right: finiteNumber(margins.right) ?? 0,
    margin_top: finiteNumber(margins.top) ?? 0,
    margin_bottom: finiteNumber(margins.bottom) ?? 0,
  };
}

const notFound = (id: number): EngineResult => ({ status: 'error', message: `Layout ${id} not found` });

export class PageLayouts {
  readonly layouts = new Map<number, Layout>();
  currentId = 0;
  nextId = 1;
  spaceMode: SpaceMode = 'mspace';
  /** Once set, layout operations never reach the engine again. */
  useFallback = false;
  readonly pageSetupByName = new Map<string, PageSetup>();

  constructor() {
    this.reset();
  }

  reset(): void {
    this.layouts.clear();
    this.layouts.set(0, { ...MODEL_LAYOUT });
    this.currentId = 0;
    this.nextId = 1;
    this.spaceMode = 'mspace';
  }

  sorted(): Layout[] {
    return [...this.layouts.values()].sort((a, b) => a.tab_order - b.tab_order);
  }

  list(): EngineResult {
    return { status: 'ok', layouts: this.sorted(), current_id: this.currentId };
  }

  /** Merges the page's layouts into an "ok" engine list. */
  mergeInto(answer: EngineResult): EngineResult {
    const answered = Array.isArray(answer.layouts) ? (answer.layouts as Layout[]) : [];
    const merged = answered.map((layout) => {
      const own = this.sorted().find((l) => l.name === layout.name);
      return own && own.page_setup && own.id !== layout.id ? own : layout;
    });
    const names = new Set(merged.map((l) => l.name));
    for (const own of this.sorted()) if (!names.has(own.name)) merged.push(own);
    return { ...answer, layouts: merged };
  }

  create(name: string): EngineResult {
    const id = this.nextId++;
    this.layouts.set(id, { id, name, is_model: false, tab_order: this.layouts.size });
    return { status: 'ok', id, name };
  }

  /** Starts again from the layouts the engine lists (after it loaded a drawing); the Model layout stays the page's own. */
  adopt(listed: readonly Record<string, unknown>[], currentId: number): void {
    this.reset();
    for (const entry of listed) {
      const id = finiteNumber(entry.id);
      if (id === null || id === 0 || entry.is_model === true || typeof entry.name !== 'string') continue;
      this.layouts.set(id, { id, name: entry.name, is_model: false, tab_order: finiteNumber(entry.tab_order) ?? this.layouts.size });
      this.nextId = Math.max(this.nextId, id + 1);
    }
    this.currentId = this.layouts.has(currentId) ? currentId : 0;
  }

  /** Records a layout the engine made. */
  recordCreated(id: number, name: string): void {
    if (!this.layouts.has(id)) this.layouts.set(id, { id, name, is_model: false, tab_order: this.layouts.size });
    this.nextId = Math.max(this.nextId, id + 1);
  }

  remove(id: number): EngineResult {
    if (!this.layouts.delete(id)) return notFound(id);
    if (this.currentId === id) {
      this.currentId = 0;
      this.spaceMode = 'mspace';
    }
    return { status: 'ok' };
  }

  rename(id: number, name: string): EngineResult {
    const layout = this.layouts.get(id);
    if (!layout) return notFound(id);
    if (layout.is_model) return { status: 'error', message: 'Cannot rename Model layout' };
    layout.name = name;
    return { status: 'ok' };
  }

  setCurrent(id: number): void {
    this.currentId = id;
    this.spaceMode = id === 0 || this.layouts.get(id)?.is_model ? 'mspace' : 'pspace';
  }

  current(): EngineResult {
    const layout = this.layouts.get(this.currentId);
    if (!layout) return { status: 'error', message: 'No current layout' };
    return { status: 'ok', id: layout.id, name: layout.name, page_setup: layout.page_setup ?? null };
  }

  setPageSetup(id: number, setup: PageSetup): void {
    let layout = this.layouts.get(id);
    if (!layout) {
      layout = { id, name: '', is_model: false, tab_order: this.layouts.size };
      this.layouts.set(id, layout);
    }
    layout.page_setup = { ...setup };
    if (layout.name !== '') this.pageSetupByName.set(layout.name, { ...setup });
  }

  rememberByName(name: string, setup: PageSetup): void {
    this.pageSetupByName.set(name, { ...setup });
    const first = this.sorted().find((l) => l.name === name);
    if (first) first.page_setup = { ...setup };
  }

  pageSetup(id: number): PageSetup | null {
    const layout = this.layouts.get(id);
    if (!layout) return null;
    return layout.page_setup ?? this.pageSetupByName.get(layout.name) ?? null;
  }

  pageSetupByLayoutName(name: string): PageSetup | null {
    return this.sorted().find((l) => l.name === name)?.page_setup ?? this.pageSetupByName.get(name) ?? null;
  }

  clearPageSetup(id: number): void {
    const layout = this.layouts.get(id);
    if (!layout) return;
    delete layout.page_setup;
    this.pageSetupByName.delete(layout.name);
  }
}
