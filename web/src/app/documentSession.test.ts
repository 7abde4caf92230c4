import { describe, expect, it } from 'vitest';
import type { EngineResult } from '../bridge/types';
import { baseName, DocumentSession, type DocumentEngine } from './documentSession';
import { ModifiedSinceOpen } from './modifiedSinceOpen';

/** An engine holding one drawing as a list of entity names, written as "DXF" and one name a line. */
class DrawingEngine {
  entities: string[] = [];
  name = '';
  viewState = { scale: 1, offsetX: 0, offsetY: 0 };
  version = 1;
  layerNames = ['0'];
  saves = 0;
  loads = 0;
  saveThrows = false;
  saveDxfToString(): string {
    this.saves += 1;
    if (this.saveThrows) throw new Error('Write error: disk');
    return ['DXF', ...this.entities].join('\n');
  }
  loadDxf(text: string): EngineResult {
    this.loads += 1;
    // As the engine does: a failed load keeps the drawing it had.
    if (!text.startsWith('DXF')) return { status: 'error', message: 'Parse error: not a drawing' };
    this.entities = text.split('\n').slice(1);
    this.version += 1;
    return { status: 'ok' };
  }
  clear(): void {
    this.entities = [];
    this.version += 1;
  }
  filename = () => this.name;
  setFilename = (name: string) => void (this.name = name);
  view = () => ({ ...this.viewState });
  setView(scale: number, offsetX: number, offsetY: number): EngineResult {
    this.viewState = { scale, offsetX, offsetY };
    return { status: 'ok' };
  }
  zoomExtents(): EngineResult {
    this.viewState = { scale: 99, offsetX: 0, offsetY: 0 };
    return { status: 'ok' };
  }
  dataVersion = () => this.version;
  invalidateDisplayCache = () => undefined;
  layers = () => this.layerNames.map((name) => ({ name }));
  layoutList = (): EngineResult => ({ status: 'ok', layouts: [] });
  mlstyleList = () => ({});
  sysvarNames = () => ['CLAYER'];
  getSysvar = () => '0';
  add(name: string): void {
    this.entities.push(name);
    this.version += 1;
  }
}

function session(answers: boolean[] = []) {
  const engine = new DrawingEngine();
  const modified = new ModifiedSinceOpen();
  modified.markOpened(engine.version);
  const printed: string[] = [];
  const questions: string[] = [];
  const events: unknown[] = [];
  let switching = false;
  const switchingSeen: boolean[] = [];
  let clock = 1_700_000_000_000;
  const docs = new DocumentSession(
    {
      engine: engine as unknown as DocumentEngine,
      flash: (text) => void printed.push(text),
      render: () => undefined,
      confirm: (question) => (questions.push(question), answers.shift() ?? false),
      syncLayersUi: () => undefined,
      showZoom: () => undefined,
      setSwitching: (on) => {
        switching = on;
        switchingSeen.push(on);
      },
      drawingModified: () => modified.isModified(true, engine.version),
      documentOpened: () => modified.markOpened(engine.version),
      drawingSaved: (version) => modified.markSaved(version),
      dispatchPageEvent: (type, detail) => void events.push({ type, detail }),
      now: () => clock++,
    },
    { tabs: null, viewports: null },
  );
  /** Loads a file as the file flows do: snapshot the active document, load, open into a tab. */
  const open = (path: string, entities: string[]) => {
    const active = docs.activeDocumentId()!;
    docs.storeSnapshot(active);
    engine.loadDxf(['DXF', ...entities].join('\n'));
    engine.setFilename(path);
    docs.mdiOpenIntoTab(path);
  };
  const ids = () => docs.tabs.getAllDocuments().map((d) => d.id);
  const titles = () => docs.tabs.getAllDocuments().map((d) => d.title + (d.isDirty ? ' •' : '') + (d.isActive ? ' *' : ''));
  return { docs, engine, printed, questions, events, open, ids, titles, switchingSeen, isSwitching: () => switching, modified };
}

describe('document ids and the first document', () => {
  it('starts with an active, clean "Drawing1" whose id ends in -1', () => {
    const s = session();
    expect(s.titles()).toEqual(['Drawing1 *']);
    expect(s.ids()[0]).toMatch(/^doc-\d+-1$/);
    expect(s.docs.newDocId()).toMatch(/^doc-\d+-2$/);
    expect(s.docs.windows.getActiveViewport()?.docId).toBe(s.ids()[0]);
  });

  it.each([
    ['/home/u/plans/site.dxf', 'site.dxf'],
    ['C:\\drawings\\floor.dxf', 'floor.dxf'],
    ['mixed/dir\\part.dxf', 'part.dxf'],
    ['bare.dxf', 'bare.dxf'],
  ])('a tab for %s is titled %s', (path, title) => expect(baseName(path)).toBe(title));
});

describe('snapshots', () => {
  it('take the DXF text, the file name ("Drawing1" when none) and the view; an empty text when the writer throws', () => {
    const s = session();
    s.engine.add('line');
    s.engine.setView(2, 3, 4);
    expect(s.docs.snapshotActiveDoc()).toEqual({ dxf: 'DXF\nline', filename: 'Drawing1', view: { scale: 2, offsetX: 3, offsetY: 4 } });
    s.engine.saveThrows = true;
    s.engine.setFilename('/a.dxf');
    expect(s.docs.snapshotActiveDoc()).toEqual({ dxf: '', filename: '/a.dxf', view: { scale: 2, offsetX: 3, offsetY: 4 } });
  });
});

describe('opening into a tab and switching', () => {
  it('adds a tab after the last separator and switching back and forth restores drawing, file name and view', () => {
    const s = session();
    s.engine.add('first-line');
    s.engine.setView(5, 10, 20);
    s.open('/plans/two.dxf', ['circle']);
    expect(s.titles()).toEqual(['Drawing1 •', 'two.dxf *']);
    const [first, second] = s.ids() as [string, string];
    expect(s.docs.tabs.getDocument(second)?.filePath).toBe('/plans/two.dxf');
    expect(s.docs.docSnapshots.get(second)?.dxf).toBe('DXF\ncircle');
    expect(s.docs.windows.getActiveViewport()?.docId).toBe(second);

    s.engine.setView(7, 1, 1);
    s.docs.tabs.activateDocument(first);
    expect(s.engine.entities).toEqual(['first-line']);
    expect(s.engine.name).toBe('Drawing1');
    expect(s.engine.viewState).toEqual({ scale: 5, offsetX: 10, offsetY: 20 });
    expect(s.printed.at(-1)).toBe('切换到 Drawing1');
    expect(s.docs.windows.getActiveViewport()?.docId).toBe(first);

    s.docs.tabs.activateDocument(second);
    expect(s.engine.entities).toEqual(['circle']);
    expect(s.engine.name).toBe('/plans/two.dxf');
    expect(s.engine.viewState).toEqual({ scale: 7, offsetX: 1, offsetY: 1 });
    expect(s.printed.at(-1)).toBe('切换到 /plans/two.dxf');
    expect(s.switchingSeen).toEqual([true, false, true, false]);
    expect(s.isSwitching()).toBe(false);
  });

  it('an edit made before the switch marks the left document dirty and travels in its snapshot', () => {
    const s = session();
    s.open('/b.dxf', ['b']);
    const [a, b] = s.ids() as [string, string];
    s.engine.add('b2');
    s.docs.tabs.activateDocument(a);
    expect(s.titles()).toEqual(['Drawing1 *', 'b.dxf •']);
    s.docs.tabs.activateDocument(b);
    expect(s.engine.entities).toEqual(['b', 'b2']);
    // The mark stays with the document until it is saved.
    expect(s.titles()).toEqual(['Drawing1', 'b.dxf • *']);
  });

  it('does nothing for the active document, a document without a snapshot, or during a switch', () => {
    const s = session();
    const [a] = s.ids() as [string];
    s.docs.tabs.activateDocument(a);
    const orphan = s.docs.newDocId();
    s.docs.tabs.openDocument(orphan, 'orphan');
    s.docs.switchToDocument(orphan);
    expect(s.engine.loads).toBe(0);
    expect(s.printed).toEqual([]);
  });

  it('a view without a usable scale zooms to extents', () => {
    const s = session();
    s.engine.setView(0, 0, 0);
    s.open('/b.dxf', ['b']);
    s.docs.tabs.activateDocument(s.ids()[0]!);
    expect(s.engine.viewState.scale).toBe(99);
  });

  it('writes the left drawing again only when something in it changed since its last snapshot', () => {
    const s = session();
    s.open('/b.dxf', ['b']);
    const [a, b] = s.ids() as [string, string];
    const saves = () => s.engine.saves;
    const before = saves();
    s.docs.tabs.activateDocument(a);
    s.docs.tabs.activateDocument(b);
    s.docs.tabs.activateDocument(a);
    expect(saves()).toBe(before);

    s.engine.setView(3, 3, 3);
    s.docs.tabs.activateDocument(b);
    expect(saves()).toBe(before);
    expect(s.docs.docSnapshots.get(a)?.view.scale).toBe(3);

    s.engine.add('b-edit');
    s.docs.tabs.activateDocument(a);
    expect(saves()).toBe(before + 1);

    // A new layer does not raise the data version, and must not be lost.
    s.engine.layerNames.push('walls');
    s.docs.tabs.activateDocument(b);
    expect(saves()).toBe(before + 2);
  });

  it('takes the text a drawing was loaded from as its new tab\'s snapshot, without writing it again', () => {
    const s = session();
    s.docs.storeSnapshot(s.ids()[0]!);
    const saves = s.engine.saves;
    s.engine.loadDxf('DXF\nfrom-file');
    s.engine.setFilename('/f.dxf');
    s.docs.mdiOpenIntoTab('/f.dxf', 'DXF\nfrom-file');
    expect(s.engine.saves).toBe(saves);
    expect(s.docs.docSnapshots.get(s.ids()[1]!)).toEqual({ dxf: 'DXF\nfrom-file', filename: '/f.dxf', view: { scale: 1, offsetX: 0, offsetY: 0 } });
    s.docs.tabs.activateDocument(s.ids()[0]!);
    expect(s.engine.saves).toBe(saves);
    s.docs.tabs.activateDocument(s.ids()[1]!);
    expect(s.engine.entities).toEqual(['from-file']);
  });

  it('reuses an untouched first tab without a snapshot and marks it clean', () => {
    const s = session();
    s.docs.tabs.markDirty(s.ids()[0]!);
    s.engine.loadDxf('DXF\nimported');
    s.docs.mdiOpenIntoTab('/x/imported.dxf');
    expect(s.titles()).toEqual(['Drawing1 *']);
    expect(s.docs.docSnapshots.size).toBe(0);
  });
});

describe('a snapshot that does not load', () => {
  it('clears the engine, says so, and keeps the stored text when the user leaves it unchanged', () => {
    const s = session();
    s.engine.add('a-line');
    s.open('/b.dxf', ['b']);
    const [a, b] = s.ids() as [string, string];
    s.docs.docSnapshots.set(a, { ...s.docs.docSnapshots.get(a)!, dxf: 'garbage' });
    s.docs.tabs.activateDocument(a);
    expect(s.engine.entities).toEqual([]);
    expect(s.engine.name).toBe('Drawing1');
    expect(s.printed.slice(-2)).toEqual(['DXF 加载失败: Parse error: not a drawing', '切换到 Drawing1']);
    s.docs.tabs.activateDocument(b);
    expect(s.docs.docSnapshots.get(a)?.dxf).toBe('garbage');
    expect(s.engine.entities).toEqual(['b']);
  });

  it('an unknown id changes nothing', () => {
    const s = session();
    s.open('/b.dxf', ['b']);
    const before = { entities: [...s.engine.entities], titles: s.titles(), printed: s.printed.length };
    s.docs.tabs.activateDocument('doc-0-99');
    s.docs.switchToDocument('doc-0-99');
    expect(s.docs.tabs.closeDocument('doc-0-99')).toBe(false);
    expect({ entities: s.engine.entities, titles: s.titles(), printed: s.printed.length }).toEqual(before);
  });
});

describe('NEW', () => {
  it('starts a fresh "Drawing1" in the active tab without adding one', () => {
    const s = session();
    s.open('/plans/b.dxf', ['b']);
    const b = s.ids()[1]!;
    s.docs.newDrawing();
    expect(s.questions).toEqual([]);
    expect(s.titles()).toEqual(['Drawing1', 'Drawing1 *']);
    expect(s.docs.tabs.getDocument(b)).not.toHaveProperty('filePath');
    expect(s.docs.docSnapshots.has(b)).toBe(false);
    expect(s.engine.entities).toEqual([]);
    expect(s.engine.name).toBe('Drawing1');
    expect(s.printed.at(-1)).toBe('新建图形');
    expect(s.docs.windows.getActiveViewport()?.title).toBe('Drawing1');
  });

  it('asks first when the drawing has unsaved changes, and keeps it when the user declines', () => {
    const s = session([false, true]);
    s.engine.add('work');
    s.docs.newDrawing();
    expect(s.questions).toEqual(['「Drawing1」已修改，确定关闭？未保存更改将丢失。']);
    expect(s.engine.entities).toEqual(['work']);
    s.docs.newDrawing();
    expect(s.engine.entities).toEqual([]);
    expect(s.titles()).toEqual(['Drawing1 *']);
  });
});

describe('closing', () => {
  it('asks before closing a dirty document and keeps it when declined', () => {
    const s = session([false, true]);
    s.open('/b.dxf', ['b']);
    s.engine.add('edit');
    const b = s.ids()[1]!;
    expect(s.docs.closeDocument(b)).toBe(false);
    expect(s.titles()).toEqual(['Drawing1', 'b.dxf *']);
    expect(s.docs.closeDocument(b)).toBe(true);
    expect(s.titles()).toEqual(['Drawing1 *']);
    expect(s.questions).toEqual(['「b.dxf」已修改，确定关闭？未保存更改将丢失。', '「b.dxf」已修改，确定关闭？未保存更改将丢失。']);
  });

  it('closing the active document loads the first remaining one; closing the last leaves a fresh active "Drawing1"', () => {
    const s = session();
    s.engine.add('a');
    s.docs.documentSaved(s.ids()[0]!, s.engine.version);
    s.open('/b.dxf', ['b']);
    const [a, b] = s.ids() as [string, string];
    s.docs.tabs.closeDocument(b);
    expect(s.engine.entities).toEqual(['a']);
    expect(s.docs.docSnapshots.has(b)).toBe(false);
    expect(s.docs.windows.getViewportCount()).toBe(1);
    s.docs.tabs.closeDocument(a);
    expect(s.titles()).toEqual(['Drawing1 *']);
    expect(s.ids()[0]).toMatch(/-3$/);
    expect(s.engine.entities).toEqual([]);
    expect(s.engine.name).toBe('Drawing1');
    expect(s.docs.docSnapshots.size).toBe(0);
    expect(s.printed.at(-1)).toBe('已关闭所有文档');
  });

  it('WINDOW_CLOSE_ALL asks for each dirty document and keeps those declined', () => {
    const s = session([false]);
    s.open('/b.dxf', ['b']);
    s.open('/c.dxf', ['c']);
    const [, b] = s.ids() as [string, string, string];
    s.docs.tabs.markDirty(b);
    s.docs.mdiCloseAll();
    expect(s.questions).toEqual(['「b.dxf」已修改，确定关闭？未保存更改将丢失。']);
    expect(s.titles()).toEqual(['b.dxf • *']);
    expect(s.engine.entities).toEqual(['b']);
    expect(s.engine.name).toBe('/b.dxf');
  });

  it('WINDOW_CLOSE_ALL on clean documents ends with one fresh "Drawing1"', () => {
    const s = session();
    s.open('/b.dxf', ['b']);
    s.docs.mdiCloseAll();
    expect(s.titles()).toEqual(['Drawing1 *']);
    expect(s.printed.filter((p) => p === '已关闭所有文档')).toHaveLength(1);
  });
});

describe('saving and the dirty mark', () => {
  it('a save clears the mark until the next change', () => {
    const s = session();
    s.engine.add('x');
    const id = s.ids()[0]!;
    expect(s.docs.isDirty(id)).toBe(true);
    s.docs.tabs.markDirty(id);
    s.docs.documentSaved(id, s.engine.version);
    expect(s.docs.isDirty(id)).toBe(false);
    s.engine.add('y');
    expect(s.docs.isDirty(id)).toBe(true);
  });

  it('a change made while a save was under way stays unsaved', () => {
    const s = session();
    s.engine.add('x');
    const id = s.ids()[0]!;
    const savedAt = s.engine.version;
    s.engine.add('during the write');
    s.docs.documentSaved(id, savedAt);
    expect(s.docs.isDirty(id)).toBe(true);
  });
});

describe('leaving with unsaved changes', () => {
  it('counts a change in the drawing on screen and in a document left for another tab, until each is saved', () => {
    const s = session();
    expect(s.docs.hasUnsavedChanges()).toBe(false);
    s.engine.add('edit');
    expect(s.docs.hasUnsavedChanges()).toBe(true);
    // The edited drawing leaves the engine: only its tab remembers the change.
    s.open('/b.dxf', ['b']);
    expect(s.docs.hasUnsavedChanges()).toBe(true);
    s.docs.documentSaved(s.ids()[0]!, s.engine.version);
    expect(s.docs.hasUnsavedChanges()).toBe(false);
  });

  it('asks about each document with unsaved changes in tab order, stops at the first kept, and closes none', () => {
    const s = session([true, false]);
    s.engine.add('a-edit');
    s.open('/b.dxf', ['b']);
    s.open('/c.dxf', ['c']);
    s.engine.add('c-edit');
    expect(s.docs.mayDiscardAll()).toBe(false);
    expect(s.questions).toEqual(['「Drawing1」已修改，确定关闭？未保存更改将丢失。', '「c.dxf」已修改，确定关闭？未保存更改将丢失。']);
    expect(s.titles()).toEqual(['Drawing1 •', 'b.dxf', 'c.dxf *']);
    expect(s.engine.entities).toEqual(['c', 'c-edit']);
  });

  it('agrees without a question when nothing is unsaved, and after every question is answered yes', () => {
    const s = session([true]);
    s.open('/b.dxf', ['b']);
    expect(s.docs.mayDiscardAll()).toBe(true);
    expect(s.questions).toEqual([]);
    s.engine.add('edit');
    expect(s.docs.mayDiscardAll()).toBe(true);
    expect(s.questions).toEqual(['「b.dxf」已修改，确定关闭？未保存更改将丢失。']);
  });
});

describe('window commands', () => {
  it.each([
    ['tile', 'WINDOW_TILE: 平铺所有文档窗口'],
    ['cascade', 'WINDOW_CASCADE: 层叠所有文档窗口'],
    ['icons', 'WINDOW_ARRANGE_ICONS: 最小化所有文档为图标'],
  ] as const)('%s prints its note and announces the arrangement', (mode, note) => {
    const s = session();
    s.docs.arrangeWindows(mode);
    expect(s.printed).toEqual([note]);
    expect(s.events).toEqual([{ type: 'vantrel:mdi-arrange', detail: { mode } }]);
  });
});
