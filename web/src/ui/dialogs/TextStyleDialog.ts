// The text style dialog (TEXTSTYLE without a name): a list of text styles
// kept in the page with their details and a preview; the chosen style's name
// (and a fixed height) become the engine's TEXTSTYLE and TEXTSIZE.
import { t } from '../../i18n';
import { OverlayDialog, type OpenOverlay } from './dialogOverlay';
import { builtInTextStyles, drawPreview, PREVIEW_HEIGHT, PREVIEW_WIDTH, styleNumber, type TextStyle } from './textStyles';

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">文字样式管理器</span><button type="button" class="dialog-close" title="关闭" data-dismiss>×</button></div>' +
  '<div class="ts-body"><div class="ts-left"><div class="ts-list"></div>' +
  '<div class="ts-list-buttons"><button type="button" class="ts-new" title="新建样式">新建</button>' +
  '<button type="button" class="ts-rename">重命名</button>' +
  '<button type="button" class="ts-set-current" title="设为当前">置为当前</button></div></div>' +
  '<div class="ts-right"><div class="ts-detail-title"><span>样式详情 — </span><span class="ts-detail-name"></span></div>' +
  '<label class="ts-field"><span>字体文件名</span><input type="text" class="ts-font"></label>' +
  '<label class="ts-field"><span>文字高度</span><input type="number" class="ts-height" min="0" step="0.5"></label>' +
  '<label class="ts-field"><span>宽度因子</span><input type="number" class="ts-width" min="0.01" step="0.1"></label>' +
  '<label class="ts-field"><span>倾斜角 (°)</span><input type="number" class="ts-oblique" min="-85" max="85" step="1"></label>' +
  '<label class="ts-check"><input type="checkbox" class="ts-backward"><span>反向</span></label>' +
  '<label class="ts-check"><input type="checkbox" class="ts-upside-down"><span>倒置</span></label>' +
  `<canvas class="ts-preview" width="${PREVIEW_WIDTH}" height="${PREVIEW_HEIGHT}"></canvas></div></div>` +
  '<div class="dialog-buttons"><button type="button" class="ts-apply">应用</button><button type="button" class="dialog-primary ts-ok">确定</button></div>';

const NAME_TAKEN = '样式名已存在';

export class TextStyleDialog extends OverlayDialog {
  protected readonly overlayClass = 'text-style-overlay';
  protected readonly boxClass = 'text-style-dialog';
  protected readonly markup = MARKUP;
  /** The built-in styles; edits made to them last for the page's life. */
  private readonly builtIns: TextStyle[] = builtInTextStyles();
  /** The styles listed while the dialog is open: the built-ins, then those added since it opened. */
  private styles: TextStyle[] = [];
  private selected = '';

  /** The name of the selected style. */
  getSelectedName(): string {
    return this.selected;
  }

  protected build(open: OpenOverlay): void {
    this.styles = [...this.builtIns];
    const current = this.current();
    this.selected = this.styles.some((style) => style.name === current) ? current : this.styles[0]!.name;
    open.find('.ts-new').addEventListener('click', () => this.addStyle());
    open.find('.ts-rename').addEventListener('click', () => this.renameStyle());
    open.find('.ts-set-current').addEventListener('click', () => {
      this.sysvars.setSysvar('TEXTSTYLE', this.selected);
      this.showList();
      this.onApply();
    });
    open.find('.ts-apply').addEventListener('click', () => this.apply());
    open.find('.ts-ok').addEventListener('click', () => {
      this.apply();
      this.hide();
    });
    this.wireDetails(open);
    this.showList();
    this.showDetails();
  }

  private current(): string {
    return this.sysvars.getSysvarString('TEXTSTYLE') || 'Standard';
  }

  private selectedStyle(): TextStyle | undefined {
    return this.styles.find((style) => style.name === this.selected);
  }

  private taken(name: string): boolean {
    return this.styles.some((style) => style.name === name);
  }

  private apply(): void {
    const style = this.selectedStyle();
    if (!style) return;
    this.sysvars.setSysvar('TEXTSTYLE', style.name);
    if (style.height > 0) this.sysvars.setSysvar('TEXTSIZE', String(style.height));
    this.showList();
    this.onApply();
  }

  private addStyle(): void {
    const name = this.page.prompt(t('新样式名称：'))?.trim() ?? '';
    if (name === '') return;
    if (this.taken(name)) {
      this.page.alert(t(NAME_TAKEN));
      return;
    }
    const base = this.selectedStyle() ?? this.styles.find((style) => style.name === 'Standard') ?? builtInTextStyles()[0]!;
    this.styles.push({ ...base, name });
    this.selected = name;
    this.showList();
    this.showDetails();
  }

  private renameStyle(): void {
    const style = this.selectedStyle();
    if (!style) return;
    const name = this.page.prompt(t('新名称：'), style.name)?.trim() ?? '';
    if (name === '' || name === style.name) return;
    if (this.taken(name)) {
      this.page.alert(t(NAME_TAKEN));
      return;
    }
    // The current style keeps being the current one under its new name.
    if (this.current() === style.name) this.sysvars.setSysvar('TEXTSTYLE', name);
    style.name = name;
    this.selected = name;
    this.showList();
    this.showDetails();
  }

  private showList(): void {
    const open = this.open;
    if (!open) return;
    const doc = this.page.document;
    const current = this.current();
    const rows = this.styles.map((style) => {
      const row = doc.createElement('div');
      row.className = 'ts-item' + (style.name === current ? ' ts-current' : '') + (style.name === this.selected ? ' ts-selected' : '');
      const name = doc.createElement('span');
      name.className = 'ts-item-name';
      name.textContent = style.name;
      row.appendChild(name);
      if (style.name === current) {
        const mark = doc.createElement('span');
        mark.className = 'ts-current-mark';
        mark.textContent = t('当前');
        row.appendChild(mark);
      }
      row.addEventListener('click', () => {
        this.selected = style.name;
        this.showList();
        this.showDetails();
      });
      return row;
    });
    open.find('.ts-list').replaceChildren(...rows);
  }

  /** The detail fields edit the selected style; each edit redraws the preview. */
  private wireDetails(open: OpenOverlay): void {
    const edit = (selector: string, write: (style: TextStyle, input: HTMLInputElement) => void) => {
      const input = open.find<HTMLInputElement>(selector);
      const handler = () => {
        const style = this.selectedStyle();
        if (!style) return;
        write(style, input);
        this.showPreview();
      };
      input.addEventListener('input', handler);
      input.addEventListener('change', handler);
    };
    edit('.ts-font', (style, input) => void (style.font = input.value));
    edit('.ts-height', (style, input) => void (style.height = styleNumber(input.value)));
    edit('.ts-width', (style, input) => void (style.widthFactor = styleNumber(input.value)));
    edit('.ts-oblique', (style, input) => void (style.obliqueAngle = styleNumber(input.value)));
    edit('.ts-backward', (style, input) => void (style.isBackward = input.checked));
    edit('.ts-upside-down', (style, input) => void (style.isUpsideDown = input.checked));
  }

  private showDetails(): void {
    const open = this.open;
    const style = this.selectedStyle();
    if (!open || !style) return;
    open.find('.ts-detail-name').textContent = style.name;
    open.find<HTMLInputElement>('.ts-font').value = style.font;
    open.find<HTMLInputElement>('.ts-height').value = String(style.height);
    open.find<HTMLInputElement>('.ts-width').value = String(style.widthFactor);
    open.find<HTMLInputElement>('.ts-oblique').value = String(style.obliqueAngle);
    open.find<HTMLInputElement>('.ts-backward').checked = style.isBackward;
    open.find<HTMLInputElement>('.ts-upside-down').checked = style.isUpsideDown;
    this.showPreview();
  }

  private showPreview(): void {
    const style = this.selectedStyle();
    if (this.open && style) drawPreview(this.open.find<HTMLCanvasElement>('.ts-preview'), style);
  }
}
