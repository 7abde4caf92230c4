// The setting commands (TEXTSIZE, LTSCALE, PSLTSCALE, PICKFIRST, PICKADD),
// GETVAR and SETVAR, the drawing-aid words, the space switches and the
// current text style. Names of layers and styles keep the case they were
// typed in: the engine matches them exactly.
import { t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea, HandlerRow } from '../dispatcher';

interface Setting {
  readonly name: string;
  accepts(value: number): boolean;
  /** Shown when the engine holds no value. */
  readonly fallback: number;
  readonly current: string;
  readonly usage: string;
  readonly redraw?: boolean;
  /** What the value means, shown in brackets after it. */
  readonly meanings?: readonly string[];
}

const positive = (value: number): boolean => Number.isFinite(value) && value > 0;
const oneOf =
  (...values: number[]) =>
  (value: number): boolean =>
    values.includes(value);

export const SETTINGS: readonly Setting[] = [
  { name: 'TEXTSIZE', accepts: positive, fallback: 2.5, current: '当前文字高度: ', usage: '（用法: TEXTSIZE <值>）' },
  { name: 'LTSCALE', accepts: positive, fallback: 1, current: '当前线型比例: ', usage: '（用法: LTSCALE <值>）', redraw: true },
  { name: 'PSLTSCALE', accepts: oneOf(0, 1), fallback: 1, current: '当前 PSLTSCALE: ', usage: '（用法: PSLTSCALE <0|1>）', redraw: true },
  {
    name: 'PICKFIRST',
    accepts: oneOf(0, 1),
    fallback: 1,
    current: '当前 PICKFIRST: ',
    usage: '（用法: PICKFIRST <0|1>）',
    meanings: ['先命令后选', '先选后命令'],
  },
  {
    name: 'PICKADD',
    accepts: oneOf(0, 1, 2),
    fallback: 1,
    current: '当前 PICKADD: ',
    usage: '（用法: PICKADD <0|1|2>）',
    meanings: ['替换', '追加', 'Shift切换'],
  },
];

/** A word read as a number; a missing or blank word is none. */
const numberOf = (word: string | undefined): number => (word === undefined || word.trim() === '' ? Number.NaN : Number(word));

function runSetting(setting: Setting, { upper }: CommandWords, context: CommandContext): void {
  const value = numberOf(upper[1]);
  if (!setting.accepts(value)) {
    const held = context.bridge.getSysvarValue(setting.name);
    const shown = held === null || held === undefined || held === '' ? setting.fallback : held;
    context.flash(t(setting.current) + String(shown) + t(setting.usage));
    return;
  }
  context.bridge.setSysvar(setting.name, String(value));
  if (setting.redraw) context.render();
  const meaning = setting.meanings?.[value];
  context.flash(`${setting.name} = ${value}` + (meaning === undefined ? '' : ` (${t(meaning)})`));
}

/**
 * The layer a typed name means: the one of that exact name, else the only one
 * whose name differs from it in letter case alone, else the name as typed.
 */
export function layerNamed(typed: string, names: readonly string[]): string {
  if (names.includes(typed)) return typed;
  const folded = names.filter((name) => name.toUpperCase() === typed.toUpperCase());
  return folded.length === 1 ? folded[0]! : typed;
}

const layerNames = (context: CommandContext): string[] =>
  context.bridge.layers().flatMap((layer) => (typeof layer.name === 'string' ? [layer.name] : []));

/**
 * Switches between model space (1) and paper space (0): the layout tabs when
 * the page has them (they set TILEMODE through the bridge; their own message
 * is not printed, the caller prints its own), else the bridge. The engine's
 * refusal changes nothing here.
 */
export function switchSpace(context: CommandContext, tileMode: 0 | 1): void {
  const tabs = context.parts.layoutTabs();
  if (tabs) {
    if (tileMode === 1) tabs.enterModelSpace({ report: false });
    else tabs.enterPaperSpace({ report: false });
  } else {
    try {
      context.bridge.setTileMode(tileMode);
    } catch {
      // the page's space has already changed
    }
  }
  context.showSpaceMode(tileMode === 1 ? 'MSPACE' : 'PSPACE');
  context.parts.syncViewportOverlays();
}

function getvar({ upper }: CommandWords, context: CommandContext): void {
  const name = upper[1];
  if (name === undefined) {
    context.flash(t('GETVAR <变量名>'));
    return;
  }
  let value: unknown;
  if (name === 'TILEMODE') value = context.bridge.getTileMode();
  else {
    value = context.bridge.getSysvarValue(name);
    if (value === null || value === undefined) value = context.bridge.getSysvar(name);
  }
  context.flash(variableLine(name, value));
}

/** A variable as GETVAR prints it: the name, " = " and the value, or "(undefined)" without one. */
export const variableLine = (name: string, value: unknown): string =>
  `${name} = ${value === null || value === undefined || value === '' ? '(undefined)' : String(value)}`;

function setvar({ upper, typed }: CommandWords, context: CommandContext): void {
  const name = upper[1];
  let value = typed[2];
  if (name === undefined || value === undefined) {
    context.flash(t('SETVAR <变量名> <值>'));
    return;
  }
  if (name === 'TILEMODE' && (value === '0' || value === '1')) switchSpace(context, value === '1' ? 1 : 0);
  if (name === 'CLAYER') value = layerNamed(value, layerNames(context));
  try {
    context.bridge.setSysvar(name, value);
  } catch {
    // a refused value leaves the variable as it was
  }
  context.flash(`SETVAR ${name} = ${value}`);
}

function tilemode({ upper }: CommandWords, context: CommandContext): void {
  const value = upper[1];
  if (value !== '0' && value !== '1') {
    context.flash(t('TILEMODE 需要 0(图纸空间) 或 1(模型空间)'));
    return;
  }
  switchSpace(context, value === '1' ? 1 : 0);
  context.flash(t(value === '1' ? 'MSPACE - TILEMODE=1 模型空间模式' : 'PSPACE - TILEMODE=0 图纸空间模式'));
  context.render();
}

const space = (tileMode: 0 | 1, text: string): HandlerRow<CommandContext>['run'] => (_words, context) => {
  switchSpace(context, tileMode);
  context.flash(t(text));
  context.render();
};

/** The typed words naming a drawing aid, and the toggle command of each. */
const AID_WORDS: Record<string, string> = {
  SNAP: 'TOGGLE_SNAP',
  GRID: 'TOGGLE_GRID',
  ORTHO: 'TOGGLE_ORTHO',
  POLAR: 'TOGGLE_POLAR',
  OSNAP: 'TOGGLE_OSNAP',
};

export const settingCommands: HandlerArea<CommandContext> = {
  name: 'settings',
  rows: [
    ...SETTINGS.map((setting) => ({ words: [setting.name], run: (words: CommandWords, context: CommandContext) => runSetting(setting, words, context) })),
    { words: ['GETVAR'], run: getvar },
    { words: ['SETVAR'], run: setvar },
    { words: ['TILEMODE'], run: tilemode },
    { words: ['MSPACE'], run: space(1, 'MSPACE: 进入模型空间（TILEMODE=1）') },
    { words: ['PSPACE'], run: space(0, 'PSPACE: 返回图纸空间（TILEMODE=0）') },
    {
      words: Object.keys(AID_WORDS),
      run: ({ word }, context) => {
        const on = context.toggleAid(AID_WORDS[word]!);
        if (on !== null) context.flash(`${word} ${t(on ? '开' : '关')}`);
      },
    },
    {
      words: ['TEXTSTYLE'],
      run: (words, context) => {
        const name = words.typed.slice(1).join(' ');
        if (name === '') {
          context.openStyleDialog('textstyle');
          return;
        }
        context.bridge.setSysvar('TEXTSTYLE', name);
        context.flash(`TEXTSTYLE = ${name}`);
      },
    },
    { words: ['OPTIONS'], run: (_words, context) => context.flash(t('选项：使用状态栏开关与捕捉设置面板')) },
  ],
};
