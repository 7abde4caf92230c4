// Picks, Enter and Escape as the canvas gives them: a pick goes to a client
// pick, the active command or the selection; Enter confirms the command or
// repeats the last one; Escape cancels the command or clears the selection.
import type { EngineResult } from '../bridge/types';
import type { WorldPoint } from '../geometry/spaces';
import { t } from '../i18n';
import { IDLE_PROMPT, type ClientPicks } from './clientPicks';
import { commandActive, type InputPorts } from './inputPorts';
import type { SelectionDisplay } from './selectionDisplay';

const TAKEN = new Set(['ok', 'completed', 'needs_input']);

export class CommandInput {
  constructor(
    private readonly ports: InputPorts,
    private readonly selection: SelectionDisplay,
    private readonly picks: ClientPicks,
  ) {}

  /** One pick at a world point. */
  handleClick(point: WorldPoint, shift: boolean): void {
    const { ports } = this;
    ports.dispatch('point:input', { x: point.x, y: point.y });
    if (this.picks.take(point)) {
      ports.render();
      return;
    }
    const during = commandActive(ports.bridge.commandState());
    const result = ports.bridge.click(point.x, point.y, shift);
    if (during) {
      // A click during a command is always shown: a refused step prints its
      // message and the command stays; the selection is not the click's.
      if (TAKEN.has(result.status)) this.selection.showSelection();
      ports.showResult(result);
    } else if (result.pickfirst_disabled === true) {
      ports.flash(t('PICKFIRST=0：请先启动命令再选择'));
      return;
    } else if (TAKEN.has(result.status)) {
      this.selection.showSelection();
      ports.showResult(result);
    } else {
      this.selection.pick(point, shift);
    }
    ports.render();
  }

  /** Enter or the right button: confirm the active command, else repeat the last one. */
  handleEnter(): void {
    const { ports } = this;
    if (commandActive(ports.bridge.commandState())) {
      const at = ports.state.lastMouseWorld;
      ports.showResult(ports.bridge.rightClick(at.x, at.y));
    } else {
      const result = ports.bridge.repeatLastCommand();
      if (result.status === 'ok') {
        ports.showResult(result);
        ports.flash(t('重复命令 ') + ports.bridge.lastCommandName());
      }
    }
    ports.render();
  }

  /** Escape: cancel the command and every pointer mode, or clear the selection. */
  cancelActive(): EngineResult {
    const { ports } = this;
    const state = ports.state;
    const result = ports.bridge.cancelCommand();
    state.panTool = false;
    state.zoomWindowPending = false;
    state.zoomWindowFirst = null;
    state.gripEdit = false;
    state.winSelect.downClient = null;
    if (state.modify !== 'none') this.picks.end();
    ports.endPendingAnswers();
    ports.setCursor('default');
    ports.setPrompt(t(IDLE_PROMPT));
    ports.view()?.setOverlay({ rubberBand: null, windowRect: null, hotGrip: null, dynInput: null });
    if (result.status === 'cancelled') {
      ports.flash(t('命令已取消'));
    } else {
      this.selection.clear();
      ports.flash(t('已清除选择'));
    }
    ports.render();
    return result;
  }

  /** Sends the empty text (Enter) to the active command and shows the result. */
  enterEmpty(): EngineResult {
    const result = this.ports.bridge.enterText('');
    this.ports.showResult(result);
    return result;
  }
}
