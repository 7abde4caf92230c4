// The right-button menu over the drawing: the browser's own never shows.
// Shift opens the one-shot snap override; otherwise the command's options,
// the client pick's Enter and Esc, or the selection menu is asked for. An
// active command without options gets none (its right button is Enter).
import { engineText, t } from '../i18n';
import { clientPickName } from './clientPicks';
import { optionTexts, splitOption } from './commandOptions';
import { pagePoint, type InputPorts } from './inputPorts';

export interface MenuEvent {
  clientX: number;
  clientY: number;
  shiftKey: boolean;
  preventDefault(): void;
}

export function handleContextMenu(ports: InputPorts, event: MenuEvent): void {
  event.preventDefault();
  const state = ports.state;
  if (!ports.live()) return;
  if (state.suppressContextMenu) {
    state.suppressContextMenu = false;
    return;
  }
  if (state.panning) return;
  const { x, y } = pagePoint(event);
  if (event.shiftKey) {
    ports.dispatch('osnap-override:show', { x, y });
    return;
  }
  const command = ports.bridge.commandState();
  const options = optionTexts(command.options);
  if (options.length > 0) {
    const activeCommand = typeof command.command === 'string' ? command.command : undefined;
    ports.openContextMenu({ x, y, commandOptions: options.map(splitOption).map((o) => ({ ...o, label: engineText(o.label) })), activeCommand });
    return;
  }
  if (state.modify !== 'none') {
    ports.openContextMenu({
      x,
      y,
      commandOptions: [
        { keyword: 'Enter', label: t('确认') },
        { keyword: 'Esc', label: t('取消') },
      ],
      activeCommand: clientPickName(state.modify),
    });
    return;
  }
  if (command.status === 'active') return;
  const ids = ports.bridge.selectionIds();
  ports.openContextMenu({ x, y, selectionCount: ids.length, ...(ids[0] ? { entityId: ids[0] } : {}) });
}
