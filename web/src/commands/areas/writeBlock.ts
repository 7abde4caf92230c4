// WBLOCK: writes the selection, or an existing block, as a DXF download;
// NAME= first defines a block from the selection.
import { parseAnswer } from '../../bridge/parseAnswer';
import type { EngineResult } from '../../bridge/types';
import { t } from '../../i18n';
import { parenthesised } from '../../i18n/parentheses';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea } from '../dispatcher';
import { messageOf } from './engineCommands';
import { readWriteBlockArguments } from './writeBlockArguments';

export const WBLOCK_USAGE = 'Usage: 先选择对象后 WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]';
const DXF_TYPE = 'application/dxf';

/** The rest of the line after the command word, as typed. */
export const argumentText = ({ line, typed }: CommandWords): string => line.slice((typed[0] ?? '').length).trim();

/** An engine answer with its DXF text, or null after printing the failure. */
function dxfOf(context: CommandContext, answer: string): { dxf: string; count: unknown } | null {
  const result = parseAnswer<EngineResult>(answer, { status: 'error' });
  if (result.status !== 'ok' || typeof result.dxf !== 'string' || result.dxf === '') {
    context.flash(t('写块失败: ') + (messageOf(result) ?? t('未知错误')));
    return null;
  }
  return { dxf: result.dxf, count: result.count };
}

const countText = (count: unknown, otherwise: string | number): string => (typeof count === 'number' ? String(count) : String(otherwise));

function writeBlock(words: CommandWords, context: CommandContext): void {
  const args = readWriteBlockArguments(argumentText(words));
  if (!args) {
    context.flash(t(WBLOCK_USAGE));
    return;
  }
  const { bridge } = context;
  const selection = bridge.selectionIds();
  let registered: string | null = null;
  if (args.name !== null) {
    if (selection.length === 0) {
      context.flash(t('WBLOCK NAME=: 请先选择要写入块定义的对象'));
      return;
    }
    const result = bridge.registerBlockDefinition(args.name, selection);
    if (result.status !== 'ok') {
      context.flash(t('注册块失败: ') + (messageOf(result) ?? t('未知错误')));
      return;
    }
    context.flash(t('已注册块定义: ') + args.name + parenthesised(countText(result.count, selection.length)));
    registered = args.name;
  } else if (args.block !== null) {
    const written = dxfOf(context, bridge.wblockBlockToDxfString(args.block));
    if (!written) return;
    const file = args.fileGiven ? args.file : `${args.block}.dxf`;
    context.download(file, DXF_TYPE, written.dxf);
    context.flash(t('已写出块 ') + `${args.block} → ${file}` + parenthesised(countText(written.count, '?')));
    return;
  }
  if (selection.length === 0) {
    context.flash(t(WBLOCK_USAGE));
    return;
  }
  const written = dxfOf(context, bridge.wblockToDxfString(selection));
  if (!written) return;
  context.download(args.file, DXF_TYPE, written.dxf);
  const tail = registered === null ? '' : parenthesised(t('并注册块 ') + registered);
  context.flash(t('已写出 ') + countText(written.count, selection.length) + t(' 个对象 → ') + args.file + tail);
}

export const writeBlockCommands: HandlerArea<CommandContext> = {
  name: 'write-block',
  rows: [{ words: ['WBLOCK'], run: writeBlock }],
};
