// Presses on the canvas and releases anywhere on the page: panning with the
// middle button, Space, Alt or the pan tool; grip hits and grip drags; the
// right button as Enter; and the left release as a click or, past 6 page
// pixels, a window that selects, zooms (ZOOM W) or answers the command.
import { world, type WorldPoint } from '../geometry/spaces';
import { engineText, t } from '../i18n';
import { commandActive, pagePoint, worldAt, type InputPorts } from './inputPorts';
import type { CommandInput } from './commandInput';
import { optionTexts } from './commandOptions';
import { isCrossing, isDrag, pickTolerance } from './pointerRules';
import type { SelectionDisplay } from './selectionDisplay';

export const GRIP_EDIT_PROMPT = '夹点编辑: 拖拽=Stretch, Ctrl+点击切换模式: ';
const SELECTION_STEP = /选择对象|已选/;

export interface ButtonEvent {
  button: number;
  clientX: number;
  clientY: number;
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  preventDefault(): void;
}

export class PointerButtons {
  constructor(
    private readonly ports: InputPorts,
    private readonly selection: SelectionDisplay,
    private readonly input: CommandInput,
  ) {}

  private busy(): boolean {
    return commandActive(this.ports.bridge.commandState()) || this.ports.state.modify !== 'none';
  }

  /** Button press on the canvas. */
  press(event: ButtonEvent): void {
    const { ports } = this;
    const state = ports.state;
    if (!ports.live()) return;
    // The swallow after a right-button Enter is for the menu of that click only.
    state.suppressContextMenu = false;
    const left = event.button === 0;
    if (event.button === 1 || (left && (state.spaceHeld || state.panTool || event.altKey))) {
      state.panning = true;
      state.lastPan = pagePoint(event);
      ports.setCursor('grabbing');
      event.preventDefault();
      return;
    }
    if (!left) return;
    if (this.busy() || !this.tryGripHot(event)) this.recordPress(event);
  }

  private recordPress(event: ButtonEvent): void {
    const point = worldAt(this.ports, pagePoint(event));
    this.ports.state.winSelect = { x1: point.x, y1: point.y, active: false, downClient: pagePoint(event) };
  }

  /** A press on a shown grip: Ctrl or Meta cycles the grip mode, else the grip drag starts. Answers whether a grip was hit. */
  tryGripHot(event: ButtonEvent): boolean {
    const { ports } = this;
    const view = ports.view();
    if (!view) return false;
    const point = worldAt(ports, pagePoint(event));
    const tolerance = pickTolerance(ports.bridge.view().scale);
    const grip = view.getOverlay().grips.find((g) => Math.hypot(g.x - point.x, g.y - point.y) <= tolerance);
    if (!grip) return false;
    if (grip.entityId) ports.bridge.gripsFor(grip.entityId);
    if (ports.bridge.selectionIds().length > 1) ports.flash(t('多选夹点：仅编辑命中对象（其余保持选中）'));
    if (event.ctrlKey || event.metaKey) {
      const answer = ports.bridge.gripCycleMode();
      const mode = typeof answer.mode === 'string' ? answer.mode : 'Stretch';
      ports.flash(t('夹点模式: ') + mode + t('（继续 Ctrl+点击 切换）'));
      return true;
    }
    ports.bridge.gripSelect(grip.index);
    ports.state.gripEdit = true;
    view.setOverlay({ hotGrip: grip.index });
    ports.setPrompt(t(GRIP_EDIT_PROMPT));
    ports.render();
    return true;
  }

  /** Button release anywhere on the page. */
  release(event: ButtonEvent): void {
    const { ports } = this;
    const state = ports.state;
    if (!ports.live()) return;
    if (event.button === 2 && !event.shiftKey && !state.panning) {
      const commandState = ports.bridge.commandState();
      if (commandActive(commandState) && optionTexts(commandState.options).length === 0 && state.modify === 'none') {
        state.suppressContextMenu = true;
        this.input.handleEnter();
      }
      state.panning = false;
      return;
    }
    if (event.button !== 0) {
      state.panning = false;
      ports.setCursor(state.spaceHeld || state.panTool ? 'grab' : 'default');
      return;
    }
    const wasPanning = state.panning;
    if (wasPanning) {
      state.panning = false;
      ports.setCursor(state.spaceHeld || state.panTool ? 'grab' : 'default');
    }
    const releasePage = pagePoint(event);
    const releaseWorld = worldAt(ports, releasePage);
    if (state.gripEdit) {
      this.finishGripDrag(releaseWorld);
      return;
    }
    const press = state.winSelect.downClient;
    state.winSelect = { ...state.winSelect, active: false, downClient: null };
    // Only a press on the canvas makes a click or a window: releases after
    // presses elsewhere on the page (the command line, a panel) are not picks.
    if (wasPanning || press === null) return;
    ports.view()?.setOverlay({ windowRect: null });
    const pressWorld = world(state.winSelect.x1, state.winSelect.y1);
    const drag = isDrag(press, releasePage);
    const crossing = isCrossing(press, releasePage);
    if (this.busy()) {
      if (drag) this.commandWindow(pressWorld, releaseWorld, crossing);
      else this.input.handleClick(releaseWorld, event.shiftKey);
      return;
    }
    if (!drag) {
      this.input.handleClick(releaseWorld, event.shiftKey);
      return;
    }
    if (state.zoomWindowPending) {
      state.zoomWindowPending = false;
      state.zoomWindowFirst = null;
      ports.bridge.zoomWindow(pressWorld.x, pressWorld.y, releaseWorld.x, releaseWorld.y);
      ports.showViewScale();
      ports.flash(t('窗口缩放'));
      return;
    }
    this.idleWindow(pressWorld, releaseWorld, crossing, event.shiftKey);
  }

  private finishGripDrag(at: WorldPoint): void {
    const { ports } = this;
    ports.state.gripEdit = false;
    ports.state.winSelect.downClient = null;
    const answer = ports.bridge.gripEditDrag(at.x, at.y);
    ports.view()?.setOverlay({ hotGrip: null });
    // The grip edit is over: the prompt is the command's again (or idle), and
    // the grips and the panel show the entity where it now is.
    ports.showResult(ports.bridge.commandState());
    this.selection.syncSelectionUi();
    if (answer.status === 'ok') ports.flash(t('夹点') + (typeof answer.mode === 'string' ? answer.mode : t('编辑')) + t('完成'));
    else ports.flash(engineText(answer.message ?? ''));
    ports.render();
  }

  /** A window during a command: the command's selection step, ended at once when it asks for objects. */
  private commandWindow(a: WorldPoint, b: WorldPoint, crossing: boolean): void {
    if (this.ports.bridge.selectWindow(a.x, a.y, b.x, b.y, crossing) !== null) return;
    this.afterCommandWindow();
  }

  /**
   * After a window the command took: the count it now holds is printed and,
   * when it still asks for objects and holds some, the selection is ended
   * with Enter. A window that found nothing leaves the command asking.
   */
  private afterCommandWindow(): void {
    const { ports } = this;
    const state = ports.bridge.commandState();
    const gathered = ports.bridge.commandSelectionIds?.() ?? null;
    if (gathered !== null && commandActive(state)) ports.flash(t('选择 ') + gathered.length + t(' 个对象'));
    ports.showResult(state);
    const prompt = typeof state.prompt === 'string' ? state.prompt : '';
    const holds = gathered === null || gathered.length > 0;
    if (commandActive(state) && holds && SELECTION_STEP.test(prompt)) this.input.enterEmpty();
    ports.render();
  }

  private idleWindow(a: WorldPoint, b: WorldPoint, crossing: boolean, shift: boolean): void {
    const { ports } = this;
    const selected = this.selection.selectWindow(a, b, crossing, shift);
    if (selected === null) {
      this.afterCommandWindow();
      return;
    }
    ports.flash(t('选择 ') + selected.length + t(' 个对象') + t(crossing ? ' (交叉)' : ' (窗口)'));
  }
}
