// The property panel: the selected entities' type (or a count per type),
// then their merged properties in groups, each with an editor by its type.
// A differing value shows "*VARIES*". Edits are reported with the ids of all
// shown entities; the controller applies them and feeds the panel again.
//
// Property values come from the drawing and enter the page as text.
import { t } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import { groupProperties, mergeEntities, pointText, typeIcon, VARIES, type MergedEntities, type PanelProperty, type PropertyEntity } from './propertyMerge';

export type PropertyChangeCallback = (ids: string[], key: string, value: unknown) => void;

export class PropertyPanel {
  private readonly container: HTMLElement;
  private readonly doc: Document;
  private readonly title: HTMLElement;
  private readonly body: HTMLElement;
  private entities: PropertyEntity[] = [];
  /** What the panel shows: the entities merged, and the one entity when there is one. */
  private shown: MergedEntities & { single: PropertyEntity | null } = { ids: [], types: [], properties: [], single: null };
  private visible = true;
  private onChangeCallback: PropertyChangeCallback | null = null;

  constructor(container: HTMLElement | string, doc: Document = document) {
    this.doc = doc;
    this.container = containerOf(container, doc);
    this.container.classList.add('property-panel');
    const header = makeElement(doc, 'div', 'property-header');
    this.title = makeElement(doc, 'span', 'property-title');
    const close = makeElement(doc, 'button', 'property-close', '×');
    close.addEventListener('click', () => this.hide());
    header.append(this.title, close);
    this.body = makeElement(doc, 'div', 'property-body');
    this.container.replaceChildren(header, this.body);
    this.applyVisibility();
    this.render();
  }

  onPropertyChange(callback: PropertyChangeCallback): void {
    this.onChangeCallback = callback;
  }

  setEntity(entity: PropertyEntity | null | undefined): void {
    this.setEntities(entity ? [entity] : []);
  }

  setEntities(entities: readonly PropertyEntity[]): void {
    this.entities = [...entities];
    this.shown = { ...mergeEntities(this.entities), single: this.entities.length === 1 ? this.entities[0]! : null };
    this.render();
  }

  /** Several entities merged already (by the engine, for a large selection). */
  setMerged(merged: MergedEntities): void {
    this.entities = [];
    this.shown = { ids: [...merged.ids], types: merged.types, properties: merged.properties, single: null };
    this.render();
  }

  clearEntity(): void {
    this.setEntities([]);
  }

  /** The entities given one by one (none after `setMerged`). */
  getEntities(): PropertyEntity[] {
    return [...this.entities];
  }

  show(): void {
    this.visible = true;
    this.applyVisibility();
  }

  hide(): void {
    this.visible = false;
    this.applyVisibility();
  }

  toggle(): void {
    if (this.visible) this.hide();
    else this.show();
  }

  isVisible(): boolean {
    return this.visible;
  }

  private applyVisibility(): void {
    this.container.style.display = this.visible ? 'flex' : 'none';
  }

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private render(): void {
    const shown = this.shown;
    const count = shown.ids.length;
    this.title.textContent = count > 1 ? t`属性（${count} 个对象）` : t('属性');
    const parts: HTMLElement[] = [];
    if (count === 0) {
      parts.push(this.element('div', 'property-empty', t('未选择实体')));
    } else if (shown.single) {
      const single = shown.single;
      const row = this.element('div', 'property-type');
      row.append(
        this.element('span', 'property-type-icon', typeIcon(single.type)),
        this.element('span', 'property-type-name', single.type),
        this.element('span', 'property-type-id', single.id),
      );
      parts.push(row);
    } else {
      const summary = this.element('div', 'property-type-summary');
      for (const [type, n] of shown.types) summary.append(this.element('div', 'type-count', `${typeIcon(type)} ${type}: ${n}`));
      parts.push(summary);
    }
    const ids = () => [...shown.ids];
    for (const [group, properties] of groupProperties(shown.properties)) {
      const section = this.element('div', 'property-group');
      section.append(this.element('div', 'property-group-header', t(group)));
      for (const property of properties) section.append(this.row(property, ids));
      parts.push(section);
    }
    this.body.replaceChildren(...parts);
  }

  private row(property: PanelProperty, ids: () => string[]): HTMLElement {
    const row = this.element('div', 'property-row');
    if (property.varies) row.classList.add('property-varies');
    row.dataset.key = property.key;
    row.append(this.element('label', 'property-label', t(property.label)), this.editor(property, ids));
    return row;
  }

  private editor(property: PanelProperty, ids: () => string[]): HTMLElement {
    const report = (value: unknown) => this.onChangeCallback?.(ids(), property.key, value);
    const readonly = property.readonly === true;
    const varies = property.varies === true;
    switch (property.type) {
      case 'point': {
        const text = pointText(property.value);
        const box = this.element('span', 'property-point');
        if (typeof text === 'string') box.textContent = text;
        else box.append(this.element('span', 'property-point-x', `X: ${text.x}`), this.element('span', 'property-point-y', `Y: ${text.y}`));
        return box;
      }
      case 'boolean': {
        const input = this.input('checkbox');
        input.checked = !varies && property.value === true;
        input.disabled = readonly;
        if (!readonly) input.addEventListener('change', () => report(input.checked));
        return input;
      }
      case 'color': {
        const input = this.input('color');
        input.value = !varies && typeof property.value === 'string' && /^#[0-9a-f]{6}$/i.test(property.value) ? property.value.toLowerCase() : '#ffffff';
        input.disabled = readonly;
        if (!readonly) input.addEventListener('change', () => report(input.value));
        return input;
      }
      case 'select': {
        const select = this.doc.createElement('select');
        select.className = 'property-input';
        if (varies) select.append(this.option(VARIES, true, true));
        for (const option of property.options ?? []) select.append(this.option(option, !varies && option === property.value, false));
        select.disabled = readonly;
        if (!readonly) select.addEventListener('change', () => report(select.value));
        return select;
      }
      case 'number':
      case 'string': {
        const input = this.input(property.type === 'number' ? 'number' : 'text');
        if (property.type === 'number') input.step = 'any';
        if (varies) {
          input.value = '';
          input.placeholder = VARIES;
          input.classList.add('varies-input');
        } else {
          input.value = property.value === null || property.value === undefined ? '' : String(property.value);
        }
        input.readOnly = readonly;
        if (!readonly) {
          input.addEventListener('change', () => {
            if (property.type === 'string') {
              report(input.value);
              return;
            }
            // Only a finite number is reported; anything else changes nothing.
            const number = input.value.trim() === '' ? NaN : Number(input.value);
            if (Number.isFinite(number)) report(number);
          });
        }
        return input;
      }
    }
  }

  private input(type: string): HTMLInputElement {
    const input = this.doc.createElement('input');
    input.type = type;
    input.className = 'property-input';
    return input;
  }

  private option(text: string, selected: boolean, disabled: boolean): HTMLOptionElement {
    const option = this.doc.createElement('option');
    option.value = text;
    option.textContent = text;
    option.selected = selected;
    option.disabled = disabled;
    return option;
  }
}
