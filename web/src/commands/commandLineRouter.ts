// The command line's entered lines, routed as lineRouting.ts decides: the
// purge answer, LISP, Enter, the ZOOM option, input for the running command
// (whose refusal is printed with the line and what the prompt takes), a
// refused word, or a command for the dispatcher.
import type { EngineResult } from '../bridge/types';
import { t } from '../i18n';
import { answerPurge } from './areas/session';
import { runLisp } from './areas/engineCommands';
import type { CommandContext } from './commandContext';
import { commandActive } from '../input/inputPorts';
import { routeLine } from './lineRouting';
import { acceptsHint, refusalText } from './promptRefusal';

/** The running command did not take the line: the engine's own refusal, or the command's "nothing happened". */
const refused = (result: EngineResult): boolean =>
  result.status === 'ignored' || (result.status === 'ok' && result.action === 'none' && typeof result.message !== 'string');

export function handleCommandLine(first: string, rest: readonly string[], context: CommandContext, execute: (line: string) => void): void {
  const { session, bridge } = context;
  const state = bridge.commandState();
  const route = routeLine(first, rest, {
    purgePending: session.awaitingPurgeConfirm,
    lispMode: session.lispMode,
    zoomOptionPending: session.zoomOptionPending,
    pickPending: context.pickPending(),
    state,
  });
  switch (route.kind) {
    case 'purge':
      answerPurge(route.confirmed, context);
      return;
    case 'lisp':
      runLisp(context, route.text);
      return;
    case 'enter':
      context.handleEnter();
      return;
    case 'zoom-exit':
      session.zoomOptionPending = false;
      context.flash(t('ZOOM: 已退出（实时缩放未实现，可用 ZOOM IN/OUT）'));
      return;
    case 'zoom':
      session.zoomOptionPending = false;
      execute(route.line);
      return;
    case 'zoom-invalid':
      session.zoomOptionPending = false;
      context.flash(t('无效 ZOOM 选项: ') + route.word);
      return;
    case 'input': {
      const result = bridge.enterText(route.text);
      context.showResult(result);
      if (refused(result)) {
        context.flash(t('无效输入: ') + [first, ...rest].join(' '));
        const after = bridge.commandState();
        if (commandActive(after)) context.flash(acceptsHint(after));
      }
      context.render();
      return;
    }
    case 'refuse':
      context.flash(refusalText(route.line, state));
      context.render();
      return;
    case 'pick':
      context.takeTypedPoint(route.point);
      return;
    case 'dispatch':
      execute(route.line);
  }
}
