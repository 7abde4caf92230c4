// The strip of layout tabs below the drawing: "Model" and the paper layouts
// the engine holds, which one is current, and whether the user works in
// model or paper space. Choosing a tab makes that layout current in the
// engine and switches TILEMODE; a double click on a paper layout's tab enters
// model space. Engine calls are wrapped: a failing one leaves the tabs as
// the failed step left them. Layout and space changes are reported through
// the two callbacks the controller registers.
import type { EngineBridge } from '../../bridge/engineBridge';
import type { SpaceMode } from '../../bridge/types';
import { t } from '../../i18n';
import { finiteNumber, isObject } from '../../values/jsonValues';
import { containerOf, makeElement } from '../dom';
import { newLayoutName } from './layoutNames';
import './layoutTabs.css';

export interface LayoutTab {
  /** The engine's layout id, or a millisecond time stamp when the engine did not answer one. */
  id: number;
  name: string;
  isModel: boolean;
  isActive: boolean;
}

/** The bridge's layout calls the tabs use. */
export type LayoutEngine = Pick<
  EngineBridge,
  'layoutList' | 'layoutCreate' | 'layoutRemove' | 'layoutRename' | 'layoutSetCurrent' | 'setTileMode' | 'setSysvar' | 'clearLayoutPageSetup'
>;

export type LayoutChangeCallback = (name: string, isModel: boolean) => void;
export type SpaceModeCallback = (mode: SpaceMode) => void;
export interface SpaceSwitchOptions {
  /** Whether the space-mode callback hears of the switch (default true). */
  report?: boolean;
}

const MODEL_TAB: LayoutTab = { id: 0, name: 'Model', isModel: true, isActive: true };
const ADD_LABEL = '新建布局';

/** Runs an engine call whose failure the tabs ignore; answers its result or null. */
function tryEngine<T>(call: () => T): T | null {
  try {
    return call();
  } catch {
    return null;
  }
}

export class LayoutTabs {
  private readonly container: HTMLElement;
  private tabs: LayoutTab[] = [{ ...MODEL_TAB }];
  private spaceMode: SpaceMode = 'mspace';
  private layoutCallback: LayoutChangeCallback | null = null;
  private spaceCallback: SpaceModeCallback | null = null;
  private bar: HTMLElement | null = null;
  private destroyed = false;

  constructor(
    container: HTMLElement | string,
    private readonly engine: LayoutEngine,
    private readonly now: () => number = Date.now,
    doc?: Document,
  ) {
    this.container = typeof container === 'string' ? containerOf(container, doc) : container;
    this.syncFromWasm();
  }

  /** Takes the engine's layouts and current layout; an answer that is not a usable list changes nothing. */
  syncFromWasm(): void {
    const answer = tryEngine(() => this.engine.layoutList());
    if (!answer || answer.status !== 'ok' || !Array.isArray(answer.layouts)) return;
    const currentId = finiteNumber(answer.current_id);
    const listed: LayoutTab[] = [];
    for (const entry of answer.layouts) {
      const id = isObject(entry) ? finiteNumber(entry.id) : null;
      if (!isObject(entry) || id === null || typeof entry.name !== 'string') continue;
      listed.push({ id, name: entry.name, isModel: entry.is_model === true, isActive: id === currentId });
    }
    if (listed.length === 0) return;
    this.tabs = listed;
    const current = listed.find((tab) => tab.isActive);
    this.spaceMode = !current || current.isModel ? 'mspace' : 'pspace';
    this.render();
  }

  /** Makes a held layout current in the engine and the tabs; false for a name not held. */
  activateLayout(name: string): boolean {
    const target = this.tabs.find((tab) => tab.name === name);
    if (!target) return false;
    tryEngine(() => this.engine.layoutSetCurrent(target.id));
    for (const tab of this.tabs) tab.isActive = tab === target;
    this.spaceMode = target.isModel ? 'mspace' : 'pspace';
    tryEngine(() => this.engine.setTileMode(target.isModel ? 1 : 0));
    this.render();
    this.layoutCallback?.(target.name, target.isModel);
    if (!target.isModel) this.spaceCallback?.(this.spaceMode);
    return true;
  }

  /**
   * Sets TILEMODE 1 and model space; the space-mode callback hears of it
   * unless `report` is false (a caller that prints its own message).
   */
  enterModelSpace({ report = true }: SpaceSwitchOptions = {}): void {
    this.switchSpace('mspace', report);
  }

  /** Sets TILEMODE 0 and paper space, reported as `enterModelSpace` is. */
  enterPaperSpace({ report = true }: SpaceSwitchOptions = {}): void {
    this.switchSpace('pspace', report);
  }

  private switchSpace(mode: SpaceMode, report: boolean): void {
    tryEngine(() => this.engine.setTileMode(mode === 'mspace' ? 1 : 0));
    this.spaceMode = mode;
    if (report) this.spaceCallback?.(mode);
  }

  /** Adds a paper layout (named by the naming rule when no name is given) and answers its name. */
  addLayout(name?: string): string {
    const taken = this.tabs.map((tab) => tab.name);
    const paperCount = this.tabs.filter((tab) => !tab.isModel).length;
    const chosen = newLayoutName(taken, paperCount, name);
    const answer = tryEngine(() => this.engine.layoutCreate(chosen));
    const engineId = answer?.status === 'ok' ? finiteNumber(answer.id) : null;
    this.tabs.push({ id: engineId ?? this.now(), name: chosen, isModel: false, isActive: false });
    this.render();
    this.layoutCallback?.(chosen, false);
    return chosen;
  }

  /**
   * Removes a paper layout; false for the model layout or a name not held.
   * When it was the active one the page goes back to Model in model space:
   * the engine already made Model current, and left in paper space it would
   * give what is drawn next to a layout that no longer exists.
   */
  removeLayout(name: string): boolean {
    const target = this.tabs.find((tab) => tab.name === name);
    if (!target || target.isModel) return false;
    tryEngine(() => this.engine.clearLayoutPageSetup(target.id));
    tryEngine(() => this.engine.layoutRemove(target.id));
    this.tabs = this.tabs.filter((tab) => tab !== target);
    const model = this.tabs.find((tab) => tab.isModel);
    if (target.isActive && model) {
      model.isActive = true;
      this.spaceMode = 'mspace';
      tryEngine(() => this.engine.setTileMode(1));
    }
    this.render();
    if (target.isActive && model) this.layoutCallback?.(model.name, true);
    return true;
  }

  /** False when the new name is blank or taken, or the old one is not held or is the model layout. */
  renameLayout(oldName: string, newName: string): boolean {
    const target = this.tabs.find((tab) => tab.name === oldName);
    if (!target || target.isModel || newName.trim() === '' || this.tabs.some((tab) => tab.name === newName)) return false;
    tryEngine(() => this.engine.layoutRename(target.id, newName));
    target.name = newName;
    this.render();
    return true;
  }

  /** Sets TILEMODE to the value's text and reports the active layout. */
  setTileMode(value: number): void {
    tryEngine(() => this.engine.setSysvar('TILEMODE', String(value)));
    const active = this.getActiveLayout();
    if (active) this.layoutCallback?.(active.name, active.isModel);
  }

  /** Removes every paper layout and returns to Model in model space. */
  reset(): void {
    for (const tab of this.tabs.filter((entry) => !entry.isModel)) this.removeLayout(tab.name);
    const model = this.tabs.find((tab) => tab.isModel);
    if (model) this.activateLayout(model.name);
    this.spaceMode = 'mspace';
    this.render();
  }

  getSpaceMode(): SpaceMode {
    return this.spaceMode;
  }

  getActiveLayout(): LayoutTab | null {
    const active = this.tabs.find((tab) => tab.isActive);
    return active ? { ...active } : null;
  }

  getLayouts(): LayoutTab[] {
    return this.tabs.map((tab) => ({ ...tab }));
  }

  onLayoutChange(callback: LayoutChangeCallback): void {
    this.layoutCallback = callback;
  }

  onSpaceModeChange(callback: SpaceModeCallback): void {
    this.spaceCallback = callback;
  }

  /** Removes the tab bar and forgets the callbacks; the tabs draw nothing more. */
  destroy(): void {
    this.destroyed = true;
    this.layoutCallback = null;
    this.spaceCallback = null;
    this.bar?.remove();
    this.bar = null;
  }

  private render(): void {
    if (this.destroyed) return;
    const doc = this.container.ownerDocument;
    const bar = makeElement(doc, 'div', 'layout-tabs');
    for (const tab of this.tabs) {
      const button = makeElement(doc, 'button', tab.isActive ? 'layout-tab active' : 'layout-tab', tab.name) as HTMLButtonElement;
      button.type = 'button';
      button.dataset.layoutName = tab.name;
      button.dataset.isModel = String(tab.isModel);
      button.dataset.testid = `layout-tab-${tab.name.toLowerCase()}`;
      button.addEventListener('click', () => this.activateLayout(tab.name));
      if (!tab.isModel) button.addEventListener('dblclick', () => this.enterModelSpace());
      bar.append(button);
    }
    const add = makeElement(doc, 'button', 'layout-tab-add', '+') as HTMLButtonElement;
    add.type = 'button';
    add.title = t(ADD_LABEL);
    add.setAttribute('aria-label', t(ADD_LABEL));
    add.dataset.testid = 'layout-tab-add';
    add.addEventListener('click', () => this.addLayout());
    bar.append(add);
    this.container.replaceChildren(bar);
    this.bar = bar;
  }
}
