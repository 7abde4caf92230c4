// Opening a drawing: a DXF text goes into the engine and, when it loads, into
// a document tab of its own, the drawing it replaced being kept as that
// document's snapshot. Also the browser's own road to a file: the hidden
// file input.
import type { EngineResult } from '../bridge/types';
import { t } from '../i18n';
import { errorText, type FilePorts } from './filePorts';
import { loadWarningLines } from './loadWarnings';

export const REZOOM_DELAY_MS = 80;

/** Resizes, zooms to extents and redraws. */
export function showWholeDrawing(ports: FilePorts): void {
  ports.resizeRenderer();
  ports.bridge.zoomExtents();
  ports.syncLayersUi();
  ports.render();
}

/**
 * After `showWholeDrawing`: a moment later, once the page has settled, the
 * drawing is fitted again if the canvas, the view or the drawing changed
 * meanwhile (fitting a large drawing walks all of it).
 */
export function rezoomLater(ports: FilePorts): void {
  const fitted = fitKey(ports);
  ports.setTimer(() => {
    ports.resizeRenderer();
    if (fitKey(ports) !== fitted) ports.bridge.zoomExtents();
    ports.render();
  }, REZOOM_DELAY_MS);
}

/** What a fit to the extents depends on and changes: the view with its size, and the drawing's version. */
function fitKey(ports: FilePorts): string {
  const v = ports.bridge.view();
  return `${v.scale} ${v.offsetX} ${v.offsetY} ${v.width} ${v.height} ${ports.bridge.dataVersion()}`;
}

function loaded(answer: EngineResult): boolean {
  return answer.status === 'ok' || answer.status === 'completed';
}

/**
 * Loads a DXF text as the document `name`. A text that does not load opens no
 * tab and leaves the drawing that was there.
 */
export function applyDxf(ports: FilePorts, text: string, name: string): boolean {
  const { bridge, documents } = ports;
  const previous = documents.tabs.getActiveDocument();
  const before = previous ? documents.prepareSnapshot(previous.id) : null;
  // The drawing on screen is set aside whole, so its tab keeps its undo history.
  if (previous) documents.parkEngineDocument(previous.id);
  bridge.invalidateDisplayCache();
  let answer: EngineResult;
  try {
    answer = bridge.loadDxf(text);
  } catch (error) {
    answer = { status: 'error', message: errorText(error) };
  }
  if (!loaded(answer) && previous) {
    documents.resumeEngineDocument(previous.id);
    bridge.invalidateDisplayCache();
  }
  if (!loaded(answer)) {
    ports.flash(t('DXF 加载失败: ') + (typeof answer.message === 'string' && answer.message ? answer.message : t('未知错误')));
    return false;
  }
  bridge.setFilename(name);
  if (previous && before && (before.snapshot.dxf !== '' || !previous.title.startsWith('Drawing'))) {
    documents.keepSnapshot(previous.id, before);
  }
  documents.mdiOpenIntoTab(name, text);
  bridge.invalidateDisplayCache();
  showWholeDrawing(ports);
  let shown = 0;
  try {
    shown = bridge.displayCount();
  } catch {
    // counted as nothing shown
  }
  ports.flash(t`已打开 ${name}（${bridge.entityCount()} 个实体，显示 ${shown}）`);
  for (const line of loadWarningLines(answer, name)) ports.flash(line);
  rezoomLater(ports);
  return true;
}

/** The hidden input of the browser's file chooser, in the page for its lifetime. */
export function createFileInput(page: Document, onFile: (file: File) => void): HTMLInputElement {
  const input = page.createElement('input');
  input.type = 'file';
  input.accept = '.dxf,.dwg';
  input.style.display = 'none';
  input.addEventListener('change', () => {
    const file = input.files?.[0];
    if (file) onFile(file);
    input.value = '';
  });
  page.body.append(input);
  return input;
}
