// The page's own clipboard (not the system's): CLIPCOPY keeps the selection
// as interchange text, CUT also erases it, PASTE adds a copy of what was kept
// at an offset of 10, 10 drawing units. The text outlives a document switch,
// so a copy can be pasted into another open document.
import type { EngineResult } from '../../bridge/types';
import { engineText, t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';

export const PASTE_OFFSET = { x: 10, y: 10 } as const;

const messageText = (result: EngineResult): string => (typeof result.message === 'string' ? engineText(result.message) : '');

/** The selection as interchange text with its ids and count, or null after printing why not. */
function exportSelection(context: CommandContext, failure: string): { ids: string[]; text: string; count: number } | null {
  const ids = context.bridge.selectionIds();
  if (ids.length === 0) {
    context.flash(t('未选择对象'));
    return null;
  }
  const result = context.bridge.exportEntitiesJson(ids);
  if (result.status !== 'ok' || typeof result.entities !== 'string') {
    context.flash(t(failure) + messageText(result));
    return null;
  }
  return { ids, text: result.entities, count: typeof result.count === 'number' ? result.count : ids.length };
}

function clipcopy(context: CommandContext): void {
  const copied = exportSelection(context, '复制失败: ');
  if (!copied) return;
  context.session.clipboardJson = copied.text;
  context.flash(t`已复制 ${copied.count} 个对象`);
}

function cut(context: CommandContext): void {
  const copied = exportSelection(context, '剪切失败: ');
  if (!copied) return;
  const erased = context.bridge.modifyErase(copied.ids);
  if (erased.status === 'error') {
    context.flash(t('剪切失败: ') + messageText(erased));
    return;
  }
  context.session.clipboardJson = copied.text;
  context.parts.clearSelection();
  context.flash(t`剪切 ${copied.count} 个对象`);
  context.render();
}

function paste(context: CommandContext): void {
  const text = context.session.clipboardJson;
  if (text === '') {
    context.flash(t('剪贴板为空'));
    return;
  }
  const result = context.bridge.importEntitiesJson(text, PASTE_OFFSET.x, PASTE_OFFSET.y);
  if (result.status === 'error') {
    context.flash(t('粘贴失败: ') + messageText(result));
    return;
  }
  const count = typeof result.count === 'number' ? result.count : 0;
  // A paste may bring layers of another document with it.
  context.parts.syncLayersUi();
  context.flash(t`粘贴 ${count} 个对象`);
  context.render();
}

export const clipboardCommands: HandlerArea<CommandContext> = {
  name: 'clipboard',
  rows: [
    { words: ['CLIPCOPY'], run: (_words, context) => clipcopy(context) },
    { words: ['CUT', 'CLIPCUT'], run: (_words, context) => cut(context) },
    { words: ['PASTE', 'CLIPPASTE'], run: (_words, context) => paste(context) },
  ],
};
