// Engine commands the dispatcher starts under fixed names (arguments dropped;
// their aliases are the engine's and reach these rows through the
// dispatcher), their variants that add a step of their own, and the
// fall-through that hands every other word to the engine.
import type { EngineResult } from '../../bridge/types';
import { engineText, t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea, HandlerRow } from '../dispatcher';
import { printExchangeNote } from '../info/printInfo';
import { commandActive } from '../../input/inputPorts';

export const messageOf = (result: EngineResult): string | null =>
  typeof result.message === 'string' && result.message !== '' ? engineText(result.message) : null;

/** The engine's message (in the page's language), or the command word and " 启动失败". */
const startFailure = (result: EngineResult, word: string): string => messageOf(result) ?? t`${word} 启动失败`;

/** Begins an engine command; an "error" start prints its failure, any other is shown. */
function begin(context: CommandContext, engineString: string, failureWord = engineString.split(' ')[0] ?? engineString): EngineResult {
  const result = context.bridge.beginCommand(engineString);
  if (result.status === 'error') context.flash(startFailure(result, failureWord));
  else {
    context.showResult(result);
    context.render();
  }
  return result;
}

/** Rows that begin one engine string whatever their word. */
const fixed = (words: string[], engineString: string): HandlerRow<CommandContext> => ({
  words,
  run: (_words, context) => void begin(context, engineString),
});
/** Rows that begin their own word. */
const own = (words: string[]): HandlerRow<CommandContext> => ({ words, run: ({ word }, context) => void begin(context, word) });

/** Begins a command whose start must be "ok"; answers the result, or null after printing the failure. */
function beginOk(context: CommandContext, engineString: string, failureWord: string): EngineResult | null {
  const result = context.bridge.beginCommand(engineString);
  if (result.status !== 'ok') {
    context.flash(startFailure(result, failureWord));
    return null;
  }
  return result;
}

function drawOrder(context: CommandContext, side: 'FRONT' | 'BACK' | null): void {
  const selected = context.bridge.selectionIds().length > 0;
  const result = context.bridge.beginCommand(side ? `DRAWORDER ${side}` : 'DRAWORDER');
  if (result.status === 'error') {
    context.flash(startFailure(result, 'DRAWORDER'));
    return;
  }
  if (side && selected) {
    context.showResult(context.bridge.enterText(''));
    context.flash(t(side === 'FRONT' ? '置于顶层' : '置于底层'));
  } else context.showResult(result);
  context.render();
}

function list(context: CommandContext): void {
  const selected = context.bridge.selectionIds().length > 0;
  const result = context.bridge.beginCommand('LIST');
  if (result.status === 'error') {
    context.flash(startFailure(result, 'LIST'));
    return;
  }
  // The property panel is shown here once the workspace has one.
  if (selected) context.showResult(context.bridge.enterText(''));
  else context.showResult(result);
  context.render();
}

function xclip({ upper }: CommandWords, context: CommandContext): void {
  const sub = upper[1] ?? '';
  if (sub === 'ON' || sub === '1') {
    context.flash(t('XCLIP ON: 使用 XCLIP NEW 设置剪裁边界'));
    return;
  }
  if (sub === 'OFF' || sub === '0') {
    if (begin(context, 'XCLIP OFF', 'XCLIP').status !== 'error') {
      context.showResult(context.bridge.enterText('OFF'));
      context.render();
    }
    return;
  }
  begin(context, sub === 'NEW' || sub === 'N' ? 'XCLIP NEW' : 'XCLIP', 'XCLIP');
}

/**
 * DIMRADIUS and DIMDIAMETER. With a circle or arc selected the page builds the
 * dimension from it; with nothing selected the engine's command takes the
 * centre, a point on the circle and the text position as picks, so a user who
 * types the command first still gets a dimension instead of a refusal.
 */
function circleDimension(diameter: boolean, context: CommandContext): void {
  const id = context.bridge.selectionIds()[0];
  if (id === undefined) {
    begin(context, diameter ? 'DIMDIAMETER' : 'DIMRADIUS');
    return;
  }
  const entity = context.bridge.entityJson(id) ?? {};
  const num = (key: string): number => (typeof entity[key] === 'number' && Number.isFinite(entity[key]) ? (entity[key] as number) : 0);
  const [cx, cy, r] = [num('cx'), num('cy'), num('r')];
  // The diametric dimension stores the radius and shows twice it.
  const result = diameter ? context.bridge.dimDiameter(cx, cy, r) : context.bridge.dimRadius(cx, cy, r);
  context.flash(messageOf(result) ?? t('标注完成'));
  context.render();
}

export const engineCommands: HandlerArea<CommandContext> = {
  name: 'engine commands',
  rows: [
    fixed(['PEDIT'], 'PEDIT'),
    fixed(['JOIN'], 'JOIN'),
    fixed(['MATCHPROP'], 'MATCHPROP'),
    fixed(['BEDIT'], 'BEDIT'),
    own(['DIMLINEAR', 'DIMALIGNED']),
    fixed(['DIMANGULAR'], 'DIMANGULAR'),
    fixed(['QDIM'], 'QDIM'),
    fixed(['DIMORDINATE'], 'DIMORDINATE'),
    fixed(['MLEADER'], 'MLEADER'),
    own(['UCS', 'ALIGN', 'STRETCH', 'FILLET', 'CHAMFER', 'BREAK', 'TRIM', 'EXTEND', 'SOLID', 'FIELD', 'OVERKILL', 'PLAN']),
    fixed(['-LAYER'], '-LAYER'),
    fixed(['AREA'], 'AREA'),
    fixed(['DIMEDIT'], 'DIMEDIT'),
    fixed(['DONUT'], 'DONUT'),
    fixed(['WIPEOUT'], 'WIPEOUT'),
    fixed(['REVISIONCLOUD'], 'REVISIONCLOUD'),
    fixed(['GROUP'], 'GROUP'),
    fixed(['DIVIDE'], 'DIVIDE'),
    fixed(['MEASURE'], 'MEASURE'),
    fixed(['MEASUREGEOM'], 'MEASUREGEOM'),
    fixed(['HATCHEDIT'], 'HATCHEDIT'),
    { words: ['ARRAYPOLAR'], run: (_words, context) => void begin(context, 'ARRAY POLAR', 'ARRAYPOLAR') },
    {
      words: ['ARRAY'],
      run: (_words, context) => {
        const ids = context.bridge.selectionIds();
        begin(context, ids.length > 0 ? `ARRAY sel:${ids.join(',')}` : 'ARRAY', 'ARRAY');
      },
    },
    {
      words: ['ERASE'],
      run: (_words, context) => {
        const result = beginOk(context, 'ERASE', 'ERASE');
        if (!result) return;
        context.showResult(result);
        context.syncSelectionUi();
        context.render();
      },
    },
    {
      words: ['EXPLODE'],
      run: (_words, context) => {
        printExchangeNote('EXPLODE', context);
        const result = beginOk(context, 'EXPLODE', 'EXPLODE');
        if (!result) return;
        context.showResult(result);
        context.render();
      },
    },
    { words: ['DRAWORDER'], run: (_words, context) => drawOrder(context, null) },
    { words: ['DRAWORDERFRONT'], run: (_words, context) => drawOrder(context, 'FRONT') },
    { words: ['DRAWORDERBACK'], run: (_words, context) => drawOrder(context, 'BACK') },
    { words: ['LIST'], run: (_words, context) => list(context) },
    {
      words: ['SPLINEDIT'],
      run: (_words, context) => {
        const result = context.bridge.beginCommand('SPLINEDIT');
        if (result.status === 'error') {
          context.flash('SPLINEDIT: ' + (messageOf(result) ?? t('无法启动')));
          return;
        }
        context.flash(t('SPLINEDIT: 已启动。移点/增删/阶数可用；Close/Fit 等未实现会 Error — 见 SPLINEDITMATRIX'));
        context.showResult(result);
        context.render();
      },
    },
    {
      words: ['REGION'],
      run: (_words, context) => {
        const result = context.bridge.beginCommand('REGION');
        if (result.status === 'error') context.flash('REGION: ' + (messageOf(result) ?? t('无法启动')));
        else context.flash(t('REGION: 面域命令已启动'));
      },
    },
    { words: ['XCLIP'], run: xclip },
    { words: ['DIMRADIUS'], run: (_words, context) => circleDimension(false, context) },
    { words: ['DIMDIAMETER'], run: (_words, context) => circleDimension(true, context) },
  ],
};

/** Editing commands begun by their word alone; their first prompt is all the line shows. */
const BARE_EDITS = new Set(['MOVE', 'COPY', 'ROTATE', 'SCALE', 'MIRROR', 'OFFSET']);

/** A word without a row of its own: the engine's command machinery, then its command strings. */
export function engineFallThrough(words: CommandWords, context: CommandContext): void {
  const { bridge } = context;
  const { word, upper } = words;
  if (words.line.startsWith('(')) {
    runLisp(context, words.line);
    return;
  }
  if (BARE_EDITS.has(word)) {
    const result = beginOk(context, word, word);
    if (!result) return;
    if (typeof result.prompt === 'string') context.setPrompt(engineText(result.prompt));
    context.render();
    return;
  }
  // A word that starts nothing must not end the command waiting for an
  // answer, which starting or executing it in the engine would.
  if (commandActive(bridge.commandState()) && !context.isCommand(word)) {
    context.flash(t`未知命令: ${word}（输入 HELP 查看帮助）`);
    showEngineState(context);
    return;
  }
  const whole = upper.join(' ');
  const result = bridge.beginCommand(upper.length > 1 ? whole : word);
  if (result.status !== 'error') {
    context.showResult(result);
    context.render();
    return;
  }
  if (bridge.executeCommandString(whole).status === 'error') context.flash(t`未知命令: ${word}（输入 HELP 查看帮助）`);
  showEngineState(context);
  context.render();
}

/** The prompt, its options and the input mode as the engine's command state has them now. */
export function showEngineState(context: CommandContext): void {
  context.showResult({ status: 'ok' });
}

/** Runs a LISP line and prints what it made, or its error. */
export function runLisp(context: CommandContext, text: string): void {
  const result = context.bridge.runLisp(text);
  if (result.status === 'ok') {
    const created = typeof result.created === 'number' ? result.created : 0;
    context.flash(t`LISP 执行成功，创建 ${created} 个对象`);
  } else context.flash(t`LISP 错误: ${messageOf(result) ?? t('未知')}`);
  context.render();
}
