// The page's open documents. The engine holds one drawing at a time; every
// other open document lives as a snapshot (its DXF text, file name and view)
// and is loaded back into the engine when the user switches to it. This
// module owns the tabs, the document windows and the snapshot store, and
// carries out switching, opening into a tab, NEW, closing and the window
// arrangements for the controller.
import type { EngineBridge } from '../bridge/engineBridge';
import { engineText, t } from '../i18n';
import { MdiDocumentTabs, type OpenDocument } from '../documents/MdiDocumentTabs';
import { MdiViewportRenderer } from '../documents/MdiViewportRenderer';
import { canvasBox, MdiWindowManager, type ArrangeMode, type Area, type Placement } from '../documents/MdiWindowManager';

export const FIRST_TITLE = 'Drawing1';

export interface DocumentSnapshot {
  dxf: string;
  filename: string;
  view: { scale: number; offsetX: number; offsetY: number };
}

/** A snapshot with the drawing state it was taken in (see `drawingState`). */
export interface PreparedSnapshot {
  snapshot: DocumentSnapshot;
  state: string;
}

/** What a document switch needs of the engine bridge. */
export type DocumentEngine = Pick<
  EngineBridge,
  | 'saveDxfToString'
  | 'loadDxf'
  | 'clear'
  | 'filename'
  | 'setFilename'
  | 'view'
  | 'setView'
  | 'zoomExtents'
  | 'dataVersion'
  | 'invalidateDisplayCache'
  | 'layers'
  | 'layoutList'
  | 'mlstyleList'
  | 'sysvarNames'
  | 'getSysvar'
> &
  Partial<Pick<EngineBridge, 'parkDocument' | 'resumeDocument' | 'dropParkedDocument'>>;

/** The controller's services the documents use. */
export interface DocumentPorts {
  readonly engine: DocumentEngine;
  /** Prints a text on the command line and requests a redraw. */
  flash(text: string): void;
  render(): void;
  /** Asks the user; true when the user agrees. */
  confirm(question: string): boolean;
  syncLayersUi(): void;
  showZoom(scale: number): void;
  /** Set while a switch or NEW reloads the engine: the dirty marking waits. */
  setSwitching(on: boolean): void;
  /** Whether the drawing in the engine changed since it was loaded, saved or started. */
  drawingModified(): boolean;
  /** Records the engine's drawing as just opened: unchanged from here on. */
  documentOpened(): void;
  /** Records the engine's drawing as saved at a data version. */
  drawingSaved(dataVersion: number): void;
  dispatchPageEvent(type: string, detail: unknown): void;
  /** Milliseconds since 1970, for document ids. */
  now(): number;
  /** The drawing area's size in CSS pixels, which the windows fill; null when unknown. */
  drawingArea?(): Area | null;
  /** Puts the canvas at a box of the drawing area (inside the active frame), or over all of it (null). */
  placeCanvas?(box: Placement | null): void;
}

const ARRANGE_NOTES: Record<ArrangeMode, string> = {
  tile: 'WINDOW_TILE: 平铺所有文档窗口',
  cascade: 'WINDOW_CASCADE: 层叠所有文档窗口',
  icons: 'WINDOW_ARRANGE_ICONS: 最小化所有文档为图标',
};

/** The part of a path after its last "/" or "\". */
export function baseName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** The confirmation question before unsaved changes are dropped. */
export function closeQuestion(title: string): string {
  return t`「${title || t('文档')}」已修改，确定关闭？未保存更改将丢失。`;
}

export class DocumentSession {
  readonly tabs: MdiDocumentTabs;
  readonly windows = new MdiWindowManager();
  readonly viewportRenderer: MdiViewportRenderer | null;
  readonly docSnapshots = new Map<string, DocumentSnapshot>();
  /** What the drawing was like when each snapshot was taken (see `drawingState`). */
  private readonly snapshotStates = new Map<string, string>();
  private docCounter = 0;
  /** The document whose drawing is in the engine; the tabs report only the new one of a switch. */
  private engineDocId: string | null = null;
  private switching = false;

  constructor(
    private readonly ports: DocumentPorts,
    containers: { tabs: HTMLElement | null; viewports: HTMLElement | null },
  ) {
    this.tabs = new MdiDocumentTabs(containers.tabs, () => ports.now());
    this.viewportRenderer = containers.viewports
      ? new MdiViewportRenderer(containers.viewports, {
          activate: (id) => {
            this.windows.activateViewport(id);
            this.tabs.activateDocument(id);
          },
          close: (id) => void this.closeDocument(id),
          minimize: () => {
            this.windows.arrangeIcons();
            this.renderMDIViewports();
          },
          // The maximised window fills the drawing area with its own drawing.
          maximize: (id) => {
            this.windows.restoreViewport(id);
            this.tabs.activateDocument(id);
            this.renderMDIViewports();
          },
        })
      : null;
    this.windows.setOnViewportChange(() => this.renderMDIViewports());
    this.openFirstDocument();
    this.tabs.setOnDocumentSwitched((id) => this.switchToDocument(id));
    this.tabs.setOnBeforeClose((id) => this.mayClose(id));
    this.tabs.setOnDocumentClosed((id) => this.documentClosed(id));
  }

  newDocId(): string {
    this.docCounter += 1;
    return `doc-${this.ports.now()}-${this.docCounter}`;
  }

  activeDocumentId(): string | null {
    return this.tabs.getActiveDocument()?.id ?? null;
  }

  /** The engine's drawing as a snapshot: an empty text when the writer fails. */
  snapshotActiveDoc(): DocumentSnapshot {
    const engine = this.ports.engine;
    let dxf = '';
    try {
      dxf = engine.saveDxfToString();
    } catch {
      // a drawing the writer cannot write is kept as an empty text
    }
    const { scale, offsetX, offsetY } = engine.view();
    return { dxf, filename: engine.filename() || FIRST_TITLE, view: { scale, offsetX, offsetY } };
  }

  /** Stores the engine's drawing under a document (see `prepareSnapshot`). */
  storeSnapshot(id: string): DocumentSnapshot {
    const prepared = this.prepareSnapshot(id);
    this.keepSnapshot(id, prepared);
    return prepared.snapshot;
  }

  /**
   * The engine's drawing as a snapshot for a document, not yet stored. When
   * nothing the DXF text holds has changed since that document's last
   * snapshot, the text is kept and only the file name and view are taken
   * again: writing a large drawing is most of what a switch costs.
   */
  prepareSnapshot(id: string): PreparedSnapshot {
    // The drawing is about to leave the engine, perhaps before the frame that
    // would have shown its mark.
    if (id === this.engineDocId && this.ports.drawingModified()) this.tabs.markDirty(id);
    const state = this.drawingState();
    const kept = this.docSnapshots.get(id);
    if (!kept || this.snapshotStates.get(id) !== state) return { snapshot: this.snapshotActiveDoc(), state };
    const { scale, offsetX, offsetY } = this.ports.engine.view();
    const filename = this.ports.engine.filename() || FIRST_TITLE;
    return { snapshot: { dxf: kept.dxf, filename, view: { scale, offsetX, offsetY } }, state };
  }

  keepSnapshot(id: string, { snapshot, state }: PreparedSnapshot): void {
    this.docSnapshots.set(id, snapshot);
    this.snapshotStates.set(id, state);
  }

  /**
   * A fingerprint of what a snapshot's DXF text holds: the data version covers
   * the entities, but layers, layouts, multiline styles and system variables
   * can change without it, and a kept text would silently lose those changes.
   */
  drawingState(): string {
    const engine = this.ports.engine;
    const variables = engine.sysvarNames().map((name) => engine.getSysvar(name));
    return JSON.stringify([engine.dataVersion(), engine.layers(), engine.layoutList(), engine.mlstyleList(), variables]);
  }

  /** Whether closing a document would drop unsaved changes. */
  isDirty(id: string): boolean {
    const document = this.tabs.getDocument(id);
    if (!document) return false;
    return document.isDirty || (id === this.engineDocId && this.ports.drawingModified());
  }

  /** Whether any open document has changes that leaving the page would drop. */
  hasUnsavedChanges(): boolean {
    return this.tabs.getAllDocuments().some((document) => this.isDirty(document.id));
  }

  /**
   * Before the program ends: asks about each document with unsaved changes,
   * in tab order, as closing its tab does. False at the first one the user
   * keeps; nothing is closed either way.
   */
  mayDiscardAll(): boolean {
    return this.tabs.getAllDocuments().every((document) => this.mayClose(document.id));
  }

  /** The tabs' switch callback: loads the chosen document's snapshot into the engine. */
  switchToDocument(targetId: string): void {
    const leftId = this.engineDocId;
    const target = this.docSnapshots.get(targetId);
    if (this.switching || !target || leftId === targetId) return;
    const { engine } = this.ports;
    this.setSwitching(true);
    try {
      if (leftId !== null && this.tabs.getDocument(leftId)) {
        this.storeSnapshot(leftId);
        this.parkEngineDocument(leftId);
      }
      engine.invalidateDisplayCache();
      let failure: string | null = null;
      // The document's own drawing, with its undo history, when the engine
      // kept it; else its text.
      if (!this.resumeEngineDocument(targetId)) {
        try {
          const answer = engine.loadDxf(target.dxf);
          if (answer.status !== 'ok' && answer.status !== 'completed') failure = typeof answer.message === 'string' ? engineText(answer.message) : t('未知错误');
        } catch (error) {
          failure = error instanceof Error ? error.message : String(error);
        }
      }
      // A drawing that did not load must not stay on screen under this
      // document's name, where a save would write it over the file.
      if (failure !== null) engine.clear();
      engine.setFilename(target.filename);
      this.engineDocId = targetId;
      this.ports.documentOpened();
      // Left unchanged, the document keeps the snapshot it had, not the empty drawing.
      this.snapshotStates.set(targetId, this.drawingState());
      if (failure !== null) this.ports.flash(t('DXF 加载失败: ') + failure);
    } finally {
      this.setSwitching(false);
    }
    if (this.windows.getActiveViewport()?.docId !== targetId) this.windows.activateViewport(targetId);
    const { scale, offsetX, offsetY } = target.view;
    if (Number.isFinite(scale) && scale > 0) {
      engine.setView(scale, offsetX, offsetY);
      this.ports.showZoom(scale);
    } else {
      engine.zoomExtents();
    }
    this.ports.syncLayersUi();
    this.ports.render();
    this.ports.flash(t('切换到 ') + target.filename);
  }

  /**
   * After a drawing was loaded into the engine: gives it a tab, or the
   * untouched first tab. `loadedDxf`, the text the drawing was just loaded
   * from, serves as the new tab's snapshot, so a large file is not written
   * out again the moment it has been read.
   */
  mdiOpenIntoTab(name: string, loadedDxf?: string): void {
    const active = this.tabs.getActiveDocument();
    this.ports.documentOpened();
    if (active && !this.docSnapshots.has(active.id) && active.title.startsWith('Drawing')) {
      // The untouched first drawing is replaced in its own tab: nothing of it is kept.
      this.ports.engine.dropParkedDocument?.(active.id);
      this.tabs.markClean(active.id);
      this.engineDocId = active.id;
      return;
    }
    const id = this.newDocId();
    const title = baseName(name);
    this.tabs.openDocument(id, title, name);
    this.tabs.activateDocument(id);
    this.windows.addViewport(id, title);
    this.windows.activateViewport(id);
    this.engineDocId = id;
    if (loadedDxf === undefined) {
      this.storeSnapshot(id);
      return;
    }
    const { scale, offsetX, offsetY } = this.ports.engine.view();
    this.keepSnapshot(id, {
      snapshot: { dxf: loadedDxf, filename: this.ports.engine.filename() || FIRST_TITLE, view: { scale, offsetX, offsetY } },
      state: this.drawingState(),
    });
  }

  /** NEW: a fresh drawing in the active document, after asking when that would drop changes. */
  newDrawing(): void {
    const active = this.tabs.getActiveDocument();
    if (active && this.isDirty(active.id) && !this.ports.confirm(closeQuestion(active.title))) return;
    this.clearEngine();
    if (active) {
      this.forgetSnapshot(active.id);
      this.tabs.retitle(active.id, FIRST_TITLE);
      this.windows.setTitle(active.id, FIRST_TITLE);
      this.tabs.markClean(active.id);
      this.engineDocId = active.id;
    }
    this.ports.engine.zoomExtents();
    this.ports.syncLayersUi();
    this.ports.flash(t('新建图形'));
  }

  /** WINDOW_CLOSE_ALL: closes every document, asking for each one with unsaved changes. */
  mdiCloseAll(): void {
    // The others first, so that closing them loads no drawing only to close it.
    const documents = this.tabs.getAllDocuments();
    const ordered = [...documents.filter((d) => !d.isActive), ...documents.filter((d) => d.isActive)];
    for (const document of ordered) this.closeDocument(document.id);
  }

  arrangeWindows(mode: ArrangeMode): void {
    this.windows.arrange(mode);
    this.ports.flash(t(ARRANGE_NOTES[mode]));
    this.ports.dispatchPageEvent('vantrel:mdi-arrange', { mode });
  }

  /** Draws the frames over the drawing area as it now is, and puts the canvas in the active one. */
  renderMDIViewports(): void {
    const area = this.ports.drawingArea?.();
    if (area) this.windows.setArea(area.width, area.height);
    const windows = this.windows.getAllViewports();
    this.viewportRenderer?.render(windows);
    this.ports.placeCanvas?.(canvasBox(windows));
  }

  /**
   * Marks a document saved as it was at `dataVersion` (when its text was
   * taken): clean, until a change made after that version.
   */
  documentSaved(id: string, dataVersion: number): void {
    this.tabs.markClean(id);
    if (id === this.engineDocId) this.ports.drawingSaved(dataVersion);
  }

  /** For the automation hooks. */
  state(): { count: number; titles: string[]; active: string | null } {
    const documents = this.tabs.getAllDocuments();
    return {
      count: documents.length,
      titles: documents.map((document: OpenDocument) => document.title),
      active: this.tabs.getActiveDocument()?.title ?? null,
    };
  }

  /** Closes a document once the user agreed to drop its unsaved changes; false when kept. */
  closeDocument(id: string): boolean {
    if (!this.mayClose(id)) return false;
    return this.tabs.closeDocument(id);
  }

  private mayClose(id: string): boolean {
    const document = this.tabs.getDocument(id);
    if (!document || !this.isDirty(id)) return true;
    return this.ports.confirm(closeQuestion(document.title));
  }

  private documentClosed(id: string): void {
    this.forgetSnapshot(id);
    this.windows.removeViewport(id);
    if (this.engineDocId === id) this.engineDocId = null;
    if (this.tabs.getDocumentCount() > 0) {
      this.renderMDIViewports();
      return;
    }
    this.docSnapshots.clear();
    this.snapshotStates.clear();
    this.clearEngine();
    this.openFirstDocument();
    this.ports.engine.zoomExtents();
    this.ports.flash(t('已关闭所有文档'));
  }

  private openFirstDocument(): void {
    const id = this.newDocId();
    this.tabs.openDocument(id, FIRST_TITLE);
    this.windows.addViewport(id, FIRST_TITLE);
    this.windows.activateViewport(id);
    this.engineDocId = id;
    this.tabs.activateDocument(id);
  }

  /** An empty drawing named "Drawing1" in the engine, unchanged from here on. */
  private clearEngine(): void {
    this.setSwitching(true);
    try {
      this.ports.engine.invalidateDisplayCache();
      this.ports.engine.clear();
      this.ports.engine.setFilename(FIRST_TITLE);
    } finally {
      this.setSwitching(false);
    }
    this.ports.documentOpened();
  }

  private forgetSnapshot(id: string): void {
    this.docSnapshots.delete(id);
    this.snapshotStates.delete(id);
    this.ports.engine.dropParkedDocument?.(id);
  }

  /**
   * Sets the engine's drawing aside under a document, whole with its undo and
   * redo history, before another drawing takes its place in the engine.
   */
  parkEngineDocument(id: string): void {
    this.ports.engine.parkDocument?.(id);
  }

  /** Puts a document's parked drawing back in the engine; false when none is parked. */
  resumeEngineDocument(id: string): boolean {
    return this.ports.engine.resumeDocument?.(id).status === 'ok';
  }

  private setSwitching(on: boolean): void {
    this.switching = on;
    this.ports.setSwitching(on);
  }
}
