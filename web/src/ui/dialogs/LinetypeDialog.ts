// The linetype dialog (LINETYPE and the status bar): the linetypes listed in
// the page, with more loaded from ".lin" files; the chosen one becomes the
// engine's CELTYPE.
import { t } from '../../i18n';
import { OverlayDialog, type OpenOverlay } from './dialogOverlay';
import { builtInLinetypes, engineLinetypeName, linetypeKey, readLinFile, type LinetypeEntry } from './linetypes';

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">线型管理器</span><button type="button" class="dialog-close" title="关闭" data-dismiss>×</button></div>' +
  '<div class="linetype-list"></div>' +
  '<div class="linetype-info"><div class="linetype-info-pattern"></div>' +
  '<div class="linetype-info-row"><span>名称:</span> <span class="linetype-info-name"></span></div>' +
  '<div class="linetype-info-row linetype-info-desc-row"><span>描述:</span> <span class="linetype-info-desc"></span></div></div>' +
  '<div class="dialog-buttons"><button type="button" class="linetype-load">加载(L)...</button>' +
  '<button type="button" class="linetype-set-current">设为当前(C)</button>' +
  '<button type="button" class="dialog-primary linetype-apply">应用</button>' +
  '<button type="button" class="linetype-cancel" data-dismiss>取消</button></div>';

const NO_PATTERN = '———';
const SOLID_LINE = '————————————————';

export class LinetypeDialog extends OverlayDialog {
  protected readonly overlayClass = 'linetype-dialog-overlay';
  protected readonly boxClass = 'linetype-dialog';
  protected readonly markup = MARKUP;
  /** The listed linetypes, loaded ones included; kept across openings. */
  private readonly entries: LinetypeEntry[] = builtInLinetypes();
  private readonly listed = new Set(this.entries.map((entry) => linetypeKey(entry.name)));
  private selected: string | null = null;

  /** The selected row's name, or null before any is selected. */
  getSelectedName(): string | null {
    return this.selected;
  }

  protected build(open: OpenOverlay): void {
    if (this.selected === null) {
      const current = linetypeKey(this.current());
      this.selected = this.entries.find((entry) => linetypeKey(entry.name) === current)?.name ?? null;
    }
    open.find('.linetype-load').addEventListener('click', () => this.chooseFile());
    open.find('.linetype-set-current').addEventListener('click', () => this.makeCurrent());
    open.find('.linetype-apply').addEventListener('click', () => {
      this.makeCurrent();
      this.hide();
    });
    // One listener for the whole list: a loaded file may add thousands of rows.
    const list = open.find('.linetype-list');
    list.addEventListener('click', (event) => {
      const row = (event.target as Element).closest<HTMLElement>('.linetype-item');
      const entry = row ? this.entries[Number(row.dataset.index)] : undefined;
      if (!row || !entry) return;
      this.selected = entry.name;
      for (const other of list.querySelectorAll('.linetype-item.selected')) other.classList.remove('selected');
      row.classList.add('selected');
      this.showInfo();
    });
    this.showList();
    this.showInfo();
  }

  /** Adds the linetypes of a ".lin" text whose names are not yet listed; answers how many were added. */
  loadLinText(text: string): number {
    const added = readLinFile(text, this.listed);
    this.entries.push(...added);
    if (added.length > 0) this.showList();
    return added.length;
  }

  private current(): string {
    return this.sysvars.getSysvarString('CELTYPE') || 'Continuous';
  }

  private makeCurrent(): void {
    if (this.selected === null) return;
    this.sysvars.setSysvar('CELTYPE', engineLinetypeName(this.selected));
    this.showList();
    this.onApply();
  }

  private chooseFile(): void {
    const input = this.page.document.createElement('input');
    input.type = 'file';
    input.accept = '.lin';
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (!file) return;
      file.text().then(
        (text) => void this.loadLinText(text),
        () => undefined, // an unreadable file adds nothing
      );
    });
    input.click();
  }

  private showList(): void {
    const open = this.open;
    if (!open) return;
    const doc = this.page.document;
    const current = linetypeKey(this.current());
    const span = (className: string, text: string) => {
      const element = doc.createElement('span');
      element.className = className;
      element.textContent = text;
      return element;
    };
    const fragment = doc.createDocumentFragment();
    for (const [index, entry] of this.entries.entries()) {
      const isCurrent = linetypeKey(entry.name) === current;
      const row = doc.createElement('div');
      row.className = 'linetype-item' + (entry.name === this.selected ? ' selected' : '') + (isCurrent ? ' current' : '');
      row.dataset.index = String(index);
      row.appendChild(span('linetype-name', entry.name));
      if (isCurrent) row.appendChild(span('linetype-current-mark', t('(当前)')));
      row.appendChild(span('linetype-pattern', entry.pattern || NO_PATTERN));
      fragment.appendChild(row);
    }
    open.find('.linetype-list').replaceChildren(fragment);
  }

  private showInfo(): void {
    const open = this.open;
    if (!open) return;
    const entry = this.entries.find((e) => e.name === this.selected);
    open.find('.linetype-info-pattern').textContent = entry?.pattern || SOLID_LINE;
    open.find('.linetype-info-name').textContent = entry?.name ?? '';
    const description = entry ? (entry.translated ? t(entry.description) : entry.description) : '';
    open.find('.linetype-info-desc').textContent = description;
    open.find('.linetype-info-desc-row').hidden = description === '';
  }
}
