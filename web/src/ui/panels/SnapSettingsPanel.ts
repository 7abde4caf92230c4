// The object-snap settings panel: an on/off switch, the nine snap modes, the
// aperture, marker and magnet sliders and the quick actions (all, none,
// defaults). Every change the user makes reports the whole settings.
import { t } from '../../i18n';
import { containerOf, makeElement } from '../dom';
import { copySettings, defaultSnapSettings, SNAP_MODES, SNAP_PARAMETERS, type SnapModeId, type SnapSettings } from './snapModes';

export class SnapSettingsPanel {
  private readonly container: HTMLElement;
  private readonly doc: Document;
  private settings: SnapSettings = defaultSnapSettings();
  private onChangeCallback: ((settings: SnapSettings) => void) | null = null;

  constructor(container: HTMLElement | string, doc: Document = document) {
    this.doc = doc;
    this.container = containerOf(container, doc);
    this.container.classList.add('snap-settings');
    this.render();
  }

  onChange(callback: (settings: SnapSettings) => void): void {
    this.onChangeCallback = callback;
  }

  getSettings(): SnapSettings {
    return copySettings(this.settings);
  }

  setOsnapEnabled(on: boolean): void {
    this.settings.osnapEnabled = on;
    this.render();
  }

  setModeEnabled(id: SnapModeId, on: boolean): void {
    const mode = this.settings.modes.find((m) => m.id === id);
    if (!mode) return;
    mode.enabled = on;
    this.render();
  }

  getEnabledModes(): SnapModeId[] {
    return this.settings.modes.filter((mode) => mode.enabled).map((mode) => mode.id);
  }

  updateSettings(fields: Partial<SnapSettings>): void {
    this.settings = copySettings({ ...this.settings, ...fields });
    this.render();
  }

  /** A change made by the user: shown, then reported whole. */
  private changed(): void {
    this.render();
    this.onChangeCallback?.(this.getSettings());
  }

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private checkbox(id: string, checked: boolean, changed: (on: boolean) => void): HTMLInputElement {
    const input = this.doc.createElement('input');
    input.type = 'checkbox';
    input.id = id;
    input.checked = checked;
    input.addEventListener('change', () => changed(input.checked));
    return input;
  }

  private render(): void {
    const s = this.settings;
    const header = this.element('div', 'snap-header');
    const toggle = this.element('label', 'snap-toggle');
    toggle.append(
      this.checkbox('osnap-toggle', s.osnapEnabled, (on) => {
        s.osnapEnabled = on;
        this.changed();
      }),
      this.doc.createTextNode(t('启用')),
    );
    header.append(this.element('span', 'snap-title', t('对象捕捉')), toggle);

    const modes = this.element('div', 'snap-modes');
    for (const mode of s.modes) {
      const item = this.element('label', `snap-mode-item${mode.enabled ? ' enabled' : ''}`);
      item.dataset.mode = mode.id;
      item.append(
        this.checkbox(`snap-${mode.id}`, mode.enabled, (on) => {
          mode.enabled = on;
          this.changed();
        }),
        this.element('span', 'snap-icon', mode.icon),
        this.element('span', 'snap-label', t(mode.name)),
        this.element('span', 'snap-shortcut', mode.shortcut),
      );
      modes.append(item);
    }

    const params = this.element('div', 'snap-params');
    params.append(this.element('div', 'snap-params-title', t('参数设置')));
    for (const parameter of SNAP_PARAMETERS) {
      const row = this.element('div', 'snap-param');
      const value = this.element('span', 'snap-param-value', `${s[parameter.field]}px`);
      const slider = this.doc.createElement('input');
      slider.type = 'range';
      slider.id = parameter.id;
      slider.min = String(parameter.min);
      slider.max = String(parameter.max);
      slider.value = String(s[parameter.field]);
      slider.addEventListener('input', () => {
        s[parameter.field] = Number(slider.value);
        value.textContent = `${slider.value}px`;
        this.onChangeCallback?.(this.getSettings());
      });
      const label = this.element('label', 'snap-param-label', t(parameter.label)) as HTMLLabelElement;
      label.htmlFor = parameter.id;
      row.append(label, slider, value);
      params.append(row);
    }

    const actions = this.element('div', 'snap-quick-actions');
    const quick = (text: string, apply: () => void) => {
      const button = this.element('button', 'snap-quick-btn', t(text));
      button.addEventListener('click', () => {
        apply();
        this.changed();
      });
      actions.append(button);
    };
    // Checking modes turns object snap on and clearing them all turns it off,
    // so the switch, the status bar and OSMODE tell the same.
    quick('全选', () => {
      s.modes.forEach((mode) => (mode.enabled = true));
      s.osnapEnabled = true;
    });
    quick('清除', () => {
      s.modes.forEach((mode) => (mode.enabled = false));
      s.osnapEnabled = false;
    });
    quick('默认', () => {
      for (const mode of s.modes) mode.enabled = SNAP_MODES.find((m) => m.id === mode.id)?.enabled ?? false;
      s.osnapEnabled = true;
    });

    this.container.replaceChildren(header, modes, params, actions);
  }
}
