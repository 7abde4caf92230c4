// The dimension style dialog (DIMSTYLE, DDIM, D): the dimension variables
// and the current text size and style, each written to the engine as soon as
// its field changes, with presets and a return to the defaults.
import { getLocale, t } from '../../i18n';
import { OverlayDialog, type OpenOverlay } from './dialogOverlay';
import {
  colorShown,
  DIALOG_DEFAULTS,
  DIALOG_PRESETS,
  DIM_COLOR_CHOICES,
  DIMENSION_FIELDS,
  numberShown,
  TEXT_SIZE_FIELD,
  type DimField,
  type NumberField,
} from './dimStyleFields';

const numberInput = (field: NumberField): string =>
  `<input type="number" class="dim-style-input" data-var="${field.variable}" min="${field.min}" max="${field.max}" step="${field.step}">`;

const colorSelect = (field: DimField): string =>
  `<select class="dim-style-input" data-var="${field.variable}">${DIM_COLOR_CHOICES.map((choice) => `<option value="${choice}">${choice}</option>`).join('')}</select>`;

const fieldRow = (field: DimField): string => {
  const title = field.kind === 'number' && field.tooltip ? ` title="${field.tooltip}"` : '';
  const editor = field.kind === 'number' ? numberInput(field) : colorSelect(field);
  return `<label class="dim-style-row"${title}><span class="dim-style-label">${field.label}</span>${editor}</label>`;
};

const MARKUP =
  '<div class="dialog-header"><span class="dialog-title">标注样式管理器</span><button type="button" class="dialog-close" title="关闭" data-dismiss>×</button></div>' +
  '<fieldset class="dim-style-group"><legend class="dim-style-legend"></legend>' +
  '<div class="dim-style-row dim-style-preset-row"><span class="dim-style-label">预设样式</span>' +
  `<select class="dim-style-preset">${DIALOG_PRESETS.map((p) => `<option value="${p.name}">${p.label}</option>`).join('')}</select>` +
  '<button type="button" class="dim-style-apply-preset" title="应用预设到下方所有字段">应用预设</button></div>' +
  DIMENSION_FIELDS.map(fieldRow).join('') +
  '</fieldset>' +
  '<fieldset class="dim-style-group"><legend>文字</legend>' +
  fieldRow(TEXT_SIZE_FIELD) +
  '<label class="dim-style-row"><span class="dim-style-label">文字样式</span><input type="text" class="dim-style-input dim-style-textstyle" data-var="TEXTSTYLE"></label>' +
  '</fieldset>' +
  '<p class="dialog-note">修改立即生效并影响后续标注的显示；已有标注重新生成（REGEN）后同步。</p>' +
  '<div class="dialog-buttons"><button type="button" class="dim-style-reset">恢复默认</button><button type="button" class="dialog-primary dim-style-ok">确定</button></div>';

export class DimStyleDialog extends OverlayDialog {
  protected readonly overlayClass = 'dim-style-overlay';
  protected readonly boxClass = 'dim-style-dialog';
  protected readonly markup = MARKUP;
  /** The preset left chosen while the dialog is rebuilt in place. */
  private keptPreset: string | null = null;

  protected build(open: OpenOverlay): void {
    const { sysvars } = this;
    const closing = getLocale() === 'en' ? ')' : '）';
    open.find('.dim-style-legend').textContent = t('标注（当前样式: ') + (sysvars.getSysvarString('DIMSTYLE') || 'Standard') + closing;
    const presetChoice = open.find<HTMLSelectElement>('.dim-style-preset');
    if (this.keptPreset !== null) presetChoice.value = this.keptPreset;

    for (const input of open.box.querySelectorAll<HTMLInputElement | HTMLSelectElement>('[data-var]')) {
      const variable = input.dataset.var!;
      const value = sysvars.getSysvarValue(variable);
      if (input instanceof HTMLSelectElement) showChoice(input, colorShown(value));
      else if (input.type === 'number') input.value = String(numberShown(value));
      else input.value = value === null || value === undefined || value === '' ? 'Standard' : String(value);
      input.addEventListener('change', () => {
        // A number field whose text does not parse reads as empty: the variable keeps its value.
        if (input.type === 'number' && !Number.isFinite(input.valueAsNumber)) return;
        sysvars.setSysvar(variable, input.value);
      });
      if (input.type === 'text') {
        input.addEventListener('keydown', (event) => {
          if ((event as KeyboardEvent).key === 'Enter') sysvars.setSysvar(variable, input.value);
        });
      }
    }

    open.find('.dim-style-apply-preset').addEventListener('click', () => {
      const chosen = DIALOG_PRESETS.find((p) => p.name === presetChoice.value);
      if (!chosen) return;
      for (const [variable, value] of chosen.values) sysvars.setSysvar(variable, value);
      sysvars.setSysvar('DIMSTYLE', chosen.name);
      this.rebuild(chosen.name);
    });
    open.find('.dim-style-reset').addEventListener('click', () => {
      for (const [variable, value] of DIALOG_DEFAULTS) sysvars.setSysvar(variable, value);
      this.rebuild(presetChoice.value);
    });
    open.find('.dim-style-ok').addEventListener('click', () => {
      this.onApply();
      this.hide();
    });
  }

  /** Rebuilds the open dialog from the engine's values at the same scroll position, then tells the controller. */
  private rebuild(preset: string): void {
    const scrollTop = this.open?.box.scrollTop ?? 0;
    this.hide();
    this.keptPreset = preset;
    this.show();
    this.keptPreset = null;
    if (this.open) this.open.box.scrollTop = scrollTop;
    this.onApply();
  }
}

/** Selects the value in a colour choice, adding it when the list does not hold it. */
function showChoice(select: HTMLSelectElement, value: string): void {
  if (![...select.options].some((option) => option.value === value)) {
    const option = select.ownerDocument.createElement('option');
    option.value = value;
    option.textContent = value;
    select.appendChild(option);
  }
  select.value = value;
}
