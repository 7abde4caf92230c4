// The strip of document tabs: the list of open documents in the order they
// were opened, which one is active and which have unsaved changes. It reports
// a chosen tab, a closed document and the question before a close through
// callbacks; what a switch or a close does to the drawing is the
// controller's. Without a container it keeps the list and draws nothing.
import './documents.css';

export interface OpenDocument {
  id: string;
  title: string;
  filePath?: string;
  isActive: boolean;
  isDirty: boolean;
  createdAt: number;
}

const DIRTY_MARK = ' •';

export class MdiDocumentTabs {
  private readonly documents = new Map<string, OpenDocument>();
  private onSwitched: ((id: string) => void) | null = null;
  private onClosed: ((id: string) => void) | null = null;
  private onBeforeClose: ((id: string) => boolean) | null = null;

  constructor(
    private readonly container: HTMLElement | null,
    private readonly now: () => number = Date.now,
  ) {
    this.render();
  }

  openDocument(id: string, title: string, filePath?: string): OpenDocument {
    const document: OpenDocument = { id, title, isActive: false, isDirty: false, createdAt: this.now() };
    if (filePath !== undefined) document.filePath = filePath;
    this.documents.set(id, document);
    this.render();
    return document;
  }

  /** Makes a document the active one and reports it, also when it already was. */
  activateDocument(id: string): void {
    const target = this.documents.get(id);
    if (!target) return;
    for (const document of this.documents.values()) document.isActive = false;
    target.isActive = true;
    this.render();
    this.onSwitched?.(id);
  }

  closeDocument(id: string): boolean {
    const closing = this.documents.get(id);
    if (!closing) return false;
    this.documents.delete(id);
    if (closing.isActive) {
      const first = this.documents.keys().next();
      if (!first.done) this.activateDocument(first.value);
    }
    this.render();
    this.onClosed?.(id);
    return true;
  }

  markDirty(id: string): void {
    this.setDirty(id, true);
  }

  markClean(id: string): void {
    this.setDirty(id, false);
  }

  /** Gives a document a new title and file path (NEW starts a fresh drawing in the same tab). */
  retitle(id: string, title: string, filePath?: string): void {
    const document = this.documents.get(id);
    if (!document) return;
    document.title = title;
    if (filePath === undefined) delete document.filePath;
    else document.filePath = filePath;
    this.render();
  }

  getDocument(id: string): OpenDocument | null {
    return this.documents.get(id) ?? null;
  }

  getActiveDocument(): OpenDocument | null {
    for (const document of this.documents.values()) if (document.isActive) return document;
    return null;
  }

  getAllDocuments(): OpenDocument[] {
    return [...this.documents.values()];
  }

  getDocumentCount(): number {
    return this.documents.size;
  }

  setOnDocumentSwitched(callback: (id: string) => void): void {
    this.onSwitched = callback;
  }

  setOnDocumentClosed(callback: (id: string) => void): void {
    this.onClosed = callback;
  }

  /** Asked before the close button closes a document; false keeps it. */
  setOnBeforeClose(callback: (id: string) => boolean): void {
    this.onBeforeClose = callback;
  }

  private setDirty(id: string, dirty: boolean): void {
    const document = this.documents.get(id);
    if (!document || document.isDirty === dirty) return;
    document.isDirty = dirty;
    this.render();
  }

  private render(): void {
    const container = this.container;
    if (!container) return;
    const page = container.ownerDocument;
    container.replaceChildren(
      ...this.getAllDocuments().map((document) => {
        const tab = page.createElement('div');
        tab.className = document.isActive ? 'mdi-tab active' : 'mdi-tab';
        tab.dataset.docId = document.id;
        const title = page.createElement('span');
        title.className = 'mdi-tab-title';
        title.textContent = document.title + (document.isDirty ? DIRTY_MARK : '');
        const close = page.createElement('button');
        close.className = 'mdi-tab-close';
        close.type = 'button';
        close.textContent = '×';
        close.addEventListener('click', (event) => {
          event.stopPropagation();
          if (this.onBeforeClose?.(document.id) === false) return;
          this.closeDocument(document.id);
        });
        tab.addEventListener('click', () => this.activateDocument(document.id));
        tab.append(title, close);
        return tab;
      }),
    );
  }
}
