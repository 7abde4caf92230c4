// The status bar along the bottom: cursor coordinates, the five drawing-aid
// toggles, the polar angle while polar tracking is on, the current layer,
// colour, linetype and lineweight, the zoom and the space mode. A change of
// state rebuilds the bar; the coordinates, the zoom and the space mode change
// on every pointer frame or view change and only have their text replaced.
import type { StatusToggle, ToggleStates } from '../../app/drawingAids';
import { t } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import {
  coordsText,
  formatColorDisplay,
  initialStatusState,
  polarAngleText,
  STATUS_TOGGLES,
  tileModeAfterClick,
  toggleIndicator,
  zoomText,
  type StatusBarState,
} from './statusFormat';

export type StatusSetting = 'layer' | 'color' | 'linetype' | 'lineweight';

export class StatusBar {
  private readonly container: HTMLElement;
  private readonly doc: Document;
  private state: StatusBarState = initialStatusState();
  private onToggleCallback: ((name: StatusToggle, on: boolean) => void) | null = null;
  private onSettingCallback: ((setting: StatusSetting) => void) | null = null;
  private onSpaceCallback: ((tileMode: 0 | 1) => void) | null = null;
  private coordsElement: HTMLElement | null = null;
  private zoomElement: HTMLElement | null = null;
  private spaceElement: HTMLElement | null = null;
  /** Full rebuilds so far; a pointer frame must never cause one. */
  rebuilds = 0;

  constructor(container: HTMLElement | string, doc: Document = document) {
    this.doc = doc;
    // The bar is an element of its own: the page's container keeps its id,
    // which the page layout and its style name.
    this.container = makeElement(doc, 'div', 'status-bar');
    this.container.id = 'status-bar';
    containerOf(container, doc).replaceChildren(this.container);
    this.render();
  }

  onToggle(callback: (name: StatusToggle, on: boolean) => void): void {
    this.onToggleCallback = callback;
  }

  onSetting(callback: (setting: StatusSetting) => void): void {
    this.onSettingCallback = callback;
  }

  /** A click on the space mode asks for TILEMODE 0 (paper space) or 1 (model space). */
  onSpaceSwitch(callback: (tileMode: 0 | 1) => void): void {
    this.onSpaceCallback = callback;
  }

  getState(): StatusBarState {
    return { ...this.state };
  }

  updateToggleState(name: StatusToggle, on: boolean): void {
    this.setToggleStates({ [name]: on });
  }

  /** Several toggles at once, with one rebuild when any of them changed. */
  setToggleStates(states: Partial<ToggleStates>): void {
    let changed = false;
    for (const toggle of STATUS_TOGGLES) {
      const on = states[toggle.name];
      if (on === undefined || this.state[toggle.field] === on) continue;
      this.state[toggle.field] = on;
      changed = true;
    }
    if (changed) this.render();
  }

  updateCoords(x: number, y: number): void {
    this.state.cursorX = x;
    this.state.cursorY = y;
    if (this.coordsElement) this.coordsElement.textContent = coordsText(x, y);
  }

  updateZoom(scale: number): void {
    this.state.zoom = scale;
    if (this.zoomElement) this.zoomElement.textContent = zoomText(scale);
  }

  updateSpaceMode(mode: string): void {
    this.state.spaceMode = mode;
    if (this.spaceElement) this.spaceElement.textContent = mode;
  }

  setCurrentLayer(name: string): void {
    this.setText('currentLayer', name);
  }

  setCurrentColor(value: string): void {
    this.setText('currentColor', value);
  }

  setCurrentLinetype(value: string): void {
    this.setText('currentLinetype', value);
  }

  setCurrentLineweight(value: string): void {
    this.setText('currentLineweight', value);
  }

  private setText(field: 'currentLayer' | 'currentColor' | 'currentLinetype' | 'currentLineweight', value: string): void {
    if (this.state[field] === value) return;
    this.state[field] = value;
    this.render();
  }

  // ---- elements ---------------------------------------------------------------

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private separator(): HTMLElement {
    return this.element('span', 'status-separator');
  }

  /** A labelled item; a click reports the setting (when given). */
  private item(label: string, value: HTMLElement, tooltip: string, setting?: StatusSetting): HTMLElement {
    const item = this.element(setting ? 'button' : 'span', 'status-item');
    if (setting) {
      (item as HTMLButtonElement).type = 'button';
      item.dataset.setting = setting;
      item.addEventListener('mousedown', (event) => event.preventDefault());
      item.addEventListener('click', () => this.onSettingCallback?.(setting));
    }
    if (tooltip) item.title = tooltip;
    if (label) item.appendChild(this.element('span', 'status-label', label));
    item.appendChild(value);
    return item;
  }

  private render(): void {
    this.rebuilds++;
    const s = this.state;
    const parts: HTMLElement[] = [];

    const coords = this.element('span', 'status-value status-coords', coordsText(s.cursorX, s.cursorY));
    coords.id = 'status-coords';
    this.coordsElement = coords;
    parts.push(this.item(t('坐标'), coords, ''), this.separator());

    for (const toggle of STATUS_TOGGLES) {
      const on = s[toggle.field];
      const label = t(toggle.label);
      const button = this.element('button', on ? 'status-toggle active' : 'status-toggle') as HTMLButtonElement;
      button.type = 'button';
      button.title = `${label} (${toggle.key})`;
      button.dataset.key = toggle.name;
      button.dataset.toggle = toggle.name;
      button.append(this.element('span', 'status-indicator', toggleIndicator(on)), this.element('span', 'status-toggle-label', label));
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        const next = !this.state[toggle.field];
        this.updateToggleState(toggle.name, next);
        this.onToggleCallback?.(toggle.name, next);
      });
      parts.push(button);
    }
    parts.push(this.separator());

    if (s.polarEnabled) {
      parts.push(this.item(t('极轴角度'), this.element('span', 'status-value status-polar-angle', polarAngleText(s.polarAngle)), ''), this.separator());
    }

    const right = this.element('div', 'status-right');
    right.appendChild(this.item(t('图层'), this.element('span', 'status-value status-layer', s.currentLayer), t('点击切换图层'), 'layer'));
    const color = formatColorDisplay(s.currentColor);
    const colorValue = this.element('span', 'status-value status-color');
    const swatch = this.element('span', 'status-color-swatch');
    swatch.style.background = color.swatch;
    colorValue.append(swatch, this.element('span', 'status-color-text', color.text));
    right.appendChild(this.item('', colorValue, t('点击选择颜色 (COLOR)'), 'color'));
    right.appendChild(this.item(t('线型'), this.element('span', 'status-value status-linetype', s.currentLinetype), t('点击选择线型 (LINETYPE)'), 'linetype'));
    right.appendChild(this.item(t('线宽'), this.element('span', 'status-value status-lineweight', s.currentLineweight), t('点击选择线宽 (LWEIGHT)'), 'lineweight'));
    const zoom = this.element('span', 'status-value status-zoom', zoomText(s.zoom));
    this.zoomElement = zoom;
    right.appendChild(this.item('', zoom, ''));
    const space = this.element('button', 'status-item status-space', s.spaceMode) as HTMLButtonElement;
    space.type = 'button';
    space.title = t('点击切换模型/图纸空间 (TILEMODE)');
    space.addEventListener('mousedown', (event) => event.preventDefault());
    space.addEventListener('click', () => this.onSpaceCallback?.(tileModeAfterClick(this.state.spaceMode)));
    this.spaceElement = space;
    right.appendChild(space);
    parts.push(right);

    this.container.replaceChildren(...parts);
  }
}
