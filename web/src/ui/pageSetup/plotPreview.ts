// The plot preview window: the sheet's SVG, its size and the number of
// entities, a close button and a print button that opens the browser's
// print dialog and then closes the window; Escape closes it too.
import { t, tRawHtml } from '../../i18n';
import type { PlotPreview } from '../../plot/PlotEngine';
import '../../files/files.css';
import { closeElementOnEscape } from '../escapeCloses';

export const PREVIEW_TEST_ID = 'plot-preview-dialog';

const MARKUP =
  '<div class="modal-content" style="max-width:800px">' +
  '<div class="modal-header"><h3>打印预览</h3><button type="button" class="modal-close" data-action="close">×</button></div>' +
  '<div class="modal-body"><div class="plot-preview-sheet" style="background:#fff;border:1px solid #ccc"></div>' +
  '<p class="plot-preview-size"></p></div>' +
  '<div class="modal-footer"><button type="button" data-action="dismiss">关闭</button><button type="button" data-action="print">打印</button></div>' +
  '</div>';

export interface PreviewPage {
  readonly document: Document;
  print(): void;
}

export function showPlotPreview(page: PreviewPage, preview: PlotPreview, entityCount: number): HTMLElement {
  const doc = page.document;
  doc.querySelector(`[data-testid="${PREVIEW_TEST_ID}"]`)?.remove();
  const overlay = doc.createElement('div');
  overlay.className = 'plot-preview-dialog modal-overlay';
  overlay.dataset.testid = PREVIEW_TEST_ID;
  overlay.innerHTML = tRawHtml(MARKUP);
  const parsed = new DOMParser().parseFromString(preview.svg, 'image/svg+xml').documentElement;
  const sheet = overlay.querySelector('.plot-preview-sheet')!;
  sheet.append(doc.importNode(parsed, true));
  const svg = sheet.firstElementChild as SVGElement | null;
  svg?.setAttribute('style', 'width:100%;height:auto;display:block');
  overlay.querySelector('.plot-preview-size')!.textContent = `${t('尺寸: ')}${preview.width}×${preview.height}mm — ${entityCount} entities`;
  const on = (action: string, run: () => void) => overlay.querySelector(`[data-action="${action}"]`)!.addEventListener('click', run);
  on('close', () => overlay.remove());
  on('dismiss', () => overlay.remove());
  on('print', () => {
    page.print();
    overlay.remove();
  });
  doc.body.append(overlay);
  closeElementOnEscape(overlay, () => overlay.remove());
  return overlay;
}
