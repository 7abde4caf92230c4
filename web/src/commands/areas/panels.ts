// Commands the engine leaves to the page that show a side panel or the
// drawing's settings: LAYER opens the layer panel (the command line's layer
// command is -LAYER), PROPERTIES the property panel; UNITS and LIMITS print
// the variables that hold the drawing's units and limits (SETVAR changes
// them); SELECT says how the page selects.
import { t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';
import { variableLine } from './settings';

/** The variables UNITS and LIMITS show, in the order printed. */
const UNIT_VARIABLES = ['LUNITS', 'LUPREC', 'AUNITS', 'AUPREC', 'INSUNITS'];
const LIMIT_VARIABLES = ['LIMMIN', 'LIMMAX'];

function printVariables(names: readonly string[], context: CommandContext): void {
  for (const name of names) context.flash(variableLine(name, context.bridge.getSysvarValue(name)));
}

export const panelCommands: HandlerArea<CommandContext> = {
  name: 'panels',
  rows: [
    {
      words: ['LAYER', 'DDLMODES'],
      run: (_words, context) => {
        context.parts.syncLayersUi();
        context.parts.revealPanel('layers');
        context.flash(t('LAYER: 已打开图层管理面板（命令行用 -LAYER）'));
        context.flash(t('图层管理'));
      },
    },
    {
      words: ['PROPERTIES'],
      run: (_words, context) => {
        context.parts.revealPanel('properties');
        context.flash(t('PROPERTIES: 已打开属性面板'));
        context.flash(t('属性面板'));
      },
    },
    { words: ['UNITS'], run: (_words, context) => printVariables(UNIT_VARIABLES, context) },
    { words: ['LIMITS'], run: (_words, context) => printVariables(LIMIT_VARIABLES, context) },
    { words: ['SELECT'], run: (_words, context) => context.flash(t('SELECT: 在画布上点选或框选对象')) },
  ],
};
