// XREF and its sub-commands: the panel, the tables, and the engine's
// external-reference operations, with the reference panel refreshed after
// each success. Names and paths keep their case.
import type { EngineResult, Xref } from '../../bridge/types';
import { t } from '../../i18n';
import { parenthesised } from '../../i18n/parentheses';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea } from '../dispatcher';
import { overLimitText, xrefBehaviourLines, xrefNestLines, xrefReloadNote } from '../info/printInfo';
import { XREF_NEST_POLICY } from '../info/xrefNestPolicy';
import { parseNamePath } from '../../ui/panels/xrefEntries';
import { messageOf } from './engineCommands';

export const XREF_USAGE = 'Usage: XREF [ATTACH name=path | OVERLAY name=path | LIST | DETACH name | RELOAD [name] | BIND name | INSERT name | MATRIX]';
export const NESTPROBE_USAGE = 'Usage: XREF NESTPROBE [depth]  （非负整数；默认 17）';

/** NESTPROBE's depth: the given digits, or the first depth over the limit; null for anything but digits. */
export function readProbeDepth(text: string | undefined, otherwise: number): bigint | null {
  if (text === undefined) return BigInt(otherwise);
  return /^\d+$/.test(text) ? BigInt(text) : null;
}

const failure = (result: EngineResult): string => messageOf(result) ?? t('未知错误');

/** Runs one operation; answers the result. */
function operate(context: CommandContext, op: string, args: Record<string, string>): EngineResult {
  return context.bridge.xrefCommand(op, JSON.stringify(args));
}

function nestProbe(typed: string | undefined, context: CommandContext): void {
  const { maxDepth, firstOverLimit } = XREF_NEST_POLICY;
  const depth = readProbeDepth(typed, firstOverLimit);
  if (depth === null) context.flash(t(NESTPROBE_USAGE));
  else if (depth <= BigInt(maxDepth)) context.flash(t`XREF NESTPROBE: 深度 ${depth} ≤ 上限 16（未超限；内核在 depth>16 时报错，试 17）`);
  else context.flash(overLimitText(depth));
}

function list(context: CommandContext): void {
  let xrefs: Xref[];
  try {
    xrefs = context.bridge.listXrefs();
  } catch {
    xrefs = [];
  }
  if (xrefs.length === 0) {
    context.flash(t('无外部参照'));
    return;
  }
  context.printLines([
    t`已附加 ${xrefs.length} 个外部参照:`,
    ...xrefs.map((x) => `  ${x.name} = ${x.path} [${x.state}${x.isOverlay ? ' overlay' : ''}]`),
  ]);
}

function reload(name: string | undefined, context: CommandContext): void {
  const result = operate(context, 'reload', name === undefined ? {} : { name });
  if (result.status !== 'ok') {
    const why = messageOf(result) ?? (name !== undefined ? t('未找到 ') + `"${name}"` : t('未知错误'));
    context.flash(t('XREF RELOAD 失败: ') + why);
    return;
  }
  const names = Array.isArray(result.reloaded) ? result.reloaded.map(String) : null;
  const what = names === null ? (name ?? t('全部')) : names.length === 0 ? t('（无参照）') : names.join(', ');
  const note = typeof result.note === 'string' && result.note !== '' ? parenthesised(result.note) : '';
  context.flash(`XREF RELOAD: ${what}${note}`);
  context.flash(xrefReloadNote());
  context.xrefPanel.refresh();
}

/** BIND and INSERT: the reference becomes a block of the drawing. */
function makeBlock(sub: string, name: string | undefined, context: CommandContext): void {
  if (name === undefined) {
    context.flash(`Usage: XREF ${sub} <name>`);
    return;
  }
  const result = operate(context, sub.toLowerCase(), { name });
  if (result.status !== 'ok') {
    context.flash(`XREF ${sub}` + t(' 失败: ') + failure(result));
    return;
  }
  const block = typeof result.blockName === 'string' && result.blockName !== '' ? result.blockName : name;
  context.flash(`XREF ${sub}: ${name}` + t(' → 块 ') + block);
  context.xrefPanel.refresh();
  context.render();
}

/** ATTACH and OVERLAY "name=path". */
function attach(sub: string, text: string, context: CommandContext): void {
  const pair = parseNamePath(text);
  if (!pair) {
    context.flash(`Usage: XREF ${sub} name=path`);
    return;
  }
  const result = operate(context, sub.toLowerCase(), pair);
  if (result.status !== 'ok') {
    context.flash(`XREF ${sub}` + t(' 失败: ') + failure(result));
    return;
  }
  context.flash(`XREF ${sub}: ${pair.name} = ${pair.path}` + (sub === 'OVERLAY' ? t(' [overlay，不加载嵌套]') : ''));
  context.xrefPanel.refresh();
}

function detach(name: string | undefined, context: CommandContext): void {
  if (name === undefined) {
    context.flash('Usage: XREF DETACH name');
    return;
  }
  const result = operate(context, 'detach', { name });
  if (result.status !== 'ok') {
    context.flash(t('XREF DETACH 失败: ') + failure(result));
    return;
  }
  context.flash(`XREF DETACH: ${name}`);
  context.xrefPanel.refresh();
}

/** The text after the first two words, as typed. */
const afterSubcommand = ({ line, typed }: CommandWords): string => line.slice((typed[0] ?? '').length).trimStart().slice((typed[1] ?? '').length).trim();

function xref(words: CommandWords, context: CommandContext): void {
  const sub = words.upper[1];
  const third = words.typed[2];
  switch (sub) {
    case undefined:
      context.flash(context.xrefPanel.toggle() ? t('XREF 面板已显示') : t('XREF 面板未初始化'));
      return;
    case 'MATRIX':
    case 'HELP':
      context.printLines(xrefBehaviourLines());
      return;
    case 'NEST':
    case 'DEPTH':
    case 'NESTINFO':
      context.printLines(xrefNestLines());
      return;
    case 'NESTPROBE':
      nestProbe(third, context);
      return;
    case 'LIST':
      list(context);
      return;
    case 'RELOAD':
      reload(third, context);
      return;
    case 'BIND':
    case 'INSERT':
      makeBlock(sub, third, context);
      return;
    case 'ATTACH':
    case 'OVERLAY':
      attach(sub, afterSubcommand(words), context);
      return;
    case 'DETACH':
      detach(third, context);
      return;
    default:
      context.flash(XREF_USAGE);
  }
}

export const externalReferenceCommands: HandlerArea<CommandContext> = {
  name: 'external references',
  rows: [{ words: ['XREF'], run: xref }],
};
