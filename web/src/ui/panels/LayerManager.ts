// The layer panel: a row per layer with its colour, name, linetype,
// lineweight, plot switch and visibility, lock, freeze and delete controls.
// Edits are reported to the controller by layer name; the controller answers
// through the engine and refreshes the rows (updateLayer, addLayer,
// removeLayer). A refresh that changes nothing in a row leaves the row alone,
// and a changed row is updated in place, so large layer tables stay cheap to
// refresh.
//
// Every name and value comes from the drawing and enters the page as text.
import { t } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import {
  changesEntry,
  LINETYPE_CHOICES,
  LINEWEIGHT_CHOICES,
  lineweightChoice,
  lineweightText,
  nameTaken,
  newLayerEntry,
  ZERO_LAYER,
  type LayerChange,
  type LayerEntry,
} from './layerEntries';
import { windowDialogs, type PanelDialogs } from './panelDialogs';

export type LayerChangeCallback = (name: string, change: LayerChange, value: unknown) => void;

export class LayerManager {
  private readonly container: HTMLElement;
  private readonly list: HTMLElement;
  private readonly doc: Document;
  private readonly dialogs: PanelDialogs;
  private readonly entries = new Map<string, LayerEntry>();
  private readonly rows = new Map<string, RowParts>();
  private currentLayer = ZERO_LAYER;
  private colorInput: HTMLInputElement | null = null;
  private colorTarget: string | null = null;
  private onChangeCallback: LayerChangeCallback | null = null;
  private onSelectCallback: ((name: string) => void) | null = null;
  /** Rows shown afresh so far (built or updated); a refresh that changes nothing shows none. */
  rowUpdates = 0;

  constructor(container: HTMLElement | string, doc: Document = document, dialogs: PanelDialogs = windowDialogs(doc)) {
    this.doc = doc;
    this.dialogs = dialogs;
    this.container = containerOf(container, doc);
    this.container.classList.add('layer-manager');
    const header = makeElement(doc, 'div', 'layer-header');
    header.append(makeElement(doc, 'span', 'layer-title', t('图层')));
    const add = makeElement(doc, 'button', 'layer-add-btn', '+');
    add.title = t('新建图层');
    add.addEventListener('click', () => this.askNewLayer());
    header.append(add);
    this.list = makeElement(doc, 'div', 'layer-list');
    this.container.replaceChildren(header, this.list);
  }

  onLayerChange(callback: LayerChangeCallback): void {
    this.onChangeCallback = callback;
  }

  onLayerSelect(callback: (name: string) => void): void {
    this.onSelectCallback = callback;
  }

  getLayers(): LayerEntry[] {
    return [...this.entries.values()].map((entry) => ({ ...entry }));
  }

  getCurrentLayer(): string {
    return this.currentLayer;
  }

  addLayer(entry: LayerEntry): void {
    if (this.entries.has(entry.id)) {
      this.updateLayer(entry.id, entry);
      return;
    }
    this.entries.set(entry.id, { ...entry });
    if (entry.current) this.makeCurrent(entry.id);
    const parts = this.buildRow(this.entries.get(entry.id)!);
    this.rows.set(entry.id, parts);
    this.list.append(parts.row);
  }

  /** Applies the fields; the row is updated only when something it shows changed. */
  updateLayer(id: string, fields: Partial<LayerEntry>): void {
    const entry = this.entries.get(id);
    if (!entry || !changesEntry(entry, fields)) return;
    Object.assign(entry, fields, { id });
    if (fields.current === true) this.makeCurrent(id);
    else if (fields.current === false && this.currentLayer === id) this.currentLayer = '';
    this.showRow(id);
  }

  removeLayer(id: string): void {
    if (!this.entries.delete(id)) return;
    this.rows.get(id)?.row.remove();
    this.rows.delete(id);
    if (this.currentLayer === id) this.makeCurrent(ZERO_LAYER);
  }

  /** Puts the rows in the given order, moving (not rebuilding) those out of place. */
  arrange(ids: readonly string[]): void {
    const wanted = ids.filter((id) => this.rows.has(id));
    const shown = [...this.entries.keys()];
    if (wanted.length === shown.length && wanted.every((id, i) => id === shown[i])) return;
    const reordered = new Map<string, LayerEntry>();
    for (const id of wanted) reordered.set(id, this.entries.get(id)!);
    for (const [id, entry] of this.entries) if (!reordered.has(id)) reordered.set(id, entry);
    this.entries.clear();
    for (const [id, entry] of reordered) {
      this.entries.set(id, entry);
      this.list.append(this.rows.get(id)!.row);
    }
  }

  /** The entry becomes the current one (and the one before it not). */
  private makeCurrent(id: string): void {
    const before = this.currentLayer;
    this.currentLayer = id;
    for (const other of [before, id]) {
      const entry = this.entries.get(other);
      if (!entry || entry.current === (other === id)) continue;
      entry.current = other === id;
      if (this.rows.has(other)) this.showRow(other);
    }
  }

  private showRow(id: string): void {
    const entry = this.entries.get(id);
    const parts = this.rows.get(id);
    if (entry && parts) this.showEntry(parts, entry);
  }

  private report(name: string, change: LayerChange, value: unknown): void {
    this.onChangeCallback?.(name, change, value);
  }

  /** Changes the panel's entry, then reports the change. */
  private edit(id: string, change: LayerChange & keyof LayerEntry, value: string | number | boolean): void {
    this.updateLayer(id, { [change]: value });
    this.report(id, change, value);
  }

  // ---- actions --------------------------------------------------------------------

  private askNewLayer(): void {
    const answer = this.dialogs.prompt(t('请输入图层名称:'));
    const name = answer?.trim() ?? '';
    if (name === '') return;
    if (nameTaken(name, this.entries.keys())) {
      this.dialogs.alert(t('图层名称已存在'));
      return;
    }
    this.addLayer(newLayerEntry(name));
    this.report(name, 'create', name);
  }

  private askDelete(id: string): void {
    if (!this.dialogs.confirm(t`确定要删除图层 ${`"${id}"`} 吗？`)) return;
    this.removeLayer(id);
    this.report(id, 'delete', id);
  }

  private askRename(id: string): void {
    if (id === ZERO_LAYER) {
      this.dialogs.alert(t('默认图层 0 不可重命名'));
      return;
    }
    const answer = this.dialogs.prompt(t('重命名图层'), id);
    const name = answer?.trim() ?? '';
    if (name === '' || name === id) return;
    this.report(id, 'rename', name);
  }

  private select(id: string): void {
    if (!this.entries.has(id)) return;
    this.makeCurrent(id);
    this.onSelectCallback?.(id);
  }

  private chooseColor(id: string): void {
    const input = (this.colorInput ??= this.makeColorInput());
    this.colorTarget = id;
    input.value = (this.entries.get(id)?.color ?? '#ffffff').toLowerCase();
    input.click();
  }

  /** The browser's colour chooser, opened through an invisible colour input. */
  private makeColorInput(): HTMLInputElement {
    const input = this.doc.createElement('input');
    input.type = 'color';
    input.className = 'layer-color-input';
    input.tabIndex = -1;
    input.setAttribute('aria-hidden', 'true');
    input.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;opacity:0;pointer-events:none;border:0;padding:0';
    input.addEventListener('change', () => {
      const id = this.colorTarget;
      if (id !== null && this.entries.has(id)) this.edit(id, 'color', input.value);
    });
    this.doc.body.append(input);
    return input;
  }

  // ---- rows -----------------------------------------------------------------------

  /** A row with its controls; the listeners read the entry when they fire. */
  private buildRow(entry: LayerEntry): RowParts {
    const doc = this.doc;
    const id = entry.id;
    const current = () => this.entries.get(id)!;
    const row = makeElement(doc, 'div', 'layer-item');
    row.dataset.layerId = id;

    const swatch = makeElement(doc, 'span', 'layer-color');
    swatch.addEventListener('click', () => this.chooseColor(id));

    const name = makeElement(doc, 'span', 'layer-name');
    name.title = t('单击设为当前，双击重命名');
    name.addEventListener('click', () => this.select(id));
    name.addEventListener('dblclick', () => this.askRename(id));

    const linetype = this.choice('layer-linetype', t('线型'), (value) => this.edit(id, 'linetype', value));
    const lineweight = this.choice('layer-lineweight', t('线宽'), (value) => {
      const mm = Number(value);
      if (Number.isFinite(mm) && mm >= 0) this.edit(id, 'lineweight', mm);
    });
    fillOptions(doc, lineweight, LINEWEIGHT_CHOICES.map((mm) => ({ value: String(mm), text: lineweightText(mm) })));

    const plot = this.button('layer-btn plot', () => this.edit(id, 'plot', !current().plot));
    const visibility = this.button('layer-btn visibility', () => this.edit(id, 'visible', !current().visible));
    const lock = this.button('layer-btn lock', () => this.edit(id, 'locked', !current().locked));
    const freeze = this.button('layer-btn freeze', () => this.edit(id, 'frozen', !current().frozen));
    const controls = makeElement(doc, 'div', 'layer-controls');
    controls.append(visibility, lock, freeze);
    if (id !== ZERO_LAYER) {
      const remove = this.button('layer-btn delete', () => this.askDelete(id));
      remove.textContent = '✕';
      remove.title = t('删除图层');
      controls.append(remove);
    }
    row.append(swatch, name, linetype, lineweight, plot, controls);
    const parts: RowParts = { row, swatch, name, linetype, lineweight, plot, visibility, lock, freeze };
    this.showEntry(parts, entry);
    return parts;
  }

  /**
   * Shows the entry in its row, changing the row's elements in place: a new
   * row (and its drop-downs) would cost the page a layout of the whole list.
   */
  private showEntry(parts: RowParts, entry: LayerEntry): void {
    this.rowUpdates++;
    parts.row.classList.toggle('current', entry.current);
    parts.row.classList.toggle('hidden', !entry.visible);
    parts.row.classList.toggle('locked', entry.locked);
    parts.swatch.style.backgroundColor = entry.color;
    parts.swatch.title = t('颜色: ') + entry.color;
    parts.name.textContent = entry.name;

    const linetypes = linetypeOptions(entry.linetype);
    if (parts.linetype.options.length !== linetypes.length || linetypes[0]!.value !== parts.linetype.options[0]?.value) {
      fillOptions(this.doc, parts.linetype, linetypes);
    }
    parts.linetype.value = linetypes.find((option) => option.selected)!.value;
    const weight = lineweightChoice(entry.lineweight);
    if (weight === undefined) parts.lineweight.selectedIndex = -1;
    else parts.lineweight.value = String(weight);

    parts.plot.classList.toggle('active', entry.plot);
    setButton(parts.plot, entry.plot ? '🖨' : '🚫', entry.plot ? t('可打印') : t('不打印'));
    setButton(parts.visibility, entry.visible ? '👁' : '👁🗨', entry.visible ? t('隐藏图层') : t('显示图层'));
    setButton(parts.lock, entry.locked ? '🔒' : '🔓', entry.locked ? t('解锁图层') : t('锁定图层'));
    setButton(parts.freeze, entry.frozen ? '❄' : '☀', entry.frozen ? t('解冻图层') : t('冻结图层'));
  }

  private button(className: string, action: () => void): HTMLElement {
    const button = makeElement(this.doc, 'button', className);
    button.addEventListener('click', action);
    return button;
  }

  private choice(className: string, title: string, changed: (value: string) => void): HTMLSelectElement {
    const select = this.doc.createElement('select');
    select.className = className;
    select.title = title;
    select.addEventListener('change', () => changed(select.value));
    return select;
  }
}

interface RowParts {
  row: HTMLElement;
  swatch: HTMLElement;
  name: HTMLElement;
  linetype: HTMLSelectElement;
  lineweight: HTMLSelectElement;
  plot: HTMLElement;
  visibility: HTMLElement;
  lock: HTMLElement;
  freeze: HTMLElement;
}

function setButton(button: HTMLElement, text: string, title: string): void {
  if (button.textContent !== text) button.textContent = text;
  button.title = title;
}

function fillOptions(doc: Document, select: HTMLSelectElement, options: readonly { value: string; text: string }[]): void {
  select.replaceChildren(
    ...options.map((option) => {
      const element = doc.createElement('option');
      element.value = option.value;
      element.textContent = option.text;
      return element;
    }),
  );
}

interface ChoiceOption {
  value: string;
  text: string;
  selected: boolean;
}


/**
 * The five linetypes, the layer's own matched ignoring case; a linetype that
 * is none of them (one read from a file) is listed too, so the row shows
 * what the layer has.
 */
function linetypeOptions(linetype: string): ChoiceOption[] {
  const lower = linetype.toLowerCase();
  const options = LINETYPE_CHOICES.map((name) => ({ value: name, text: name, selected: name.toLowerCase() === lower }));
  if (!options.some((option) => option.selected)) options.unshift({ value: linetype, text: linetype, selected: true });
  return options;
}
