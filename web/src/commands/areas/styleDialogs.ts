// The commands that open the style, colour and lineweight dialogs. TEXTSTYLE
// opens its dialog from the settings area, where a typed name is set instead.
import { t } from '../../i18n';
import type { CommandContext, StyleDialogKind } from '../commandContext';
import type { HandlerArea, HandlerRow } from '../dispatcher';

const opens =
  (kind: StyleDialogKind, message?: string): HandlerRow<CommandContext>['run'] =>
  (_words, context) => {
    context.openStyleDialog(kind);
    if (message) context.flash(t(message));
  };

export const styleDialogCommands: HandlerArea<CommandContext> = {
  name: 'style dialogs',
  rows: [
    { words: ['DIMSTYLE', 'DDIM'], run: opens('dimstyle') },
    { words: ['COLOR'], run: opens('color', 'COLOR: 打开颜色选择对话框') },
    { words: ['LINETYPE'], run: opens('linetype', 'LINETYPE: 打开线型管理器') },
    { words: ['LWEIGHT'], run: opens('lineweight', 'LWEIGHT: 打开线宽设置对话框') },
  ],
};
