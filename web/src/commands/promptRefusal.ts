// What the running command's prompt takes, told when a typed line is refused:
// the command stays with its prompt and what it has collected, and the user
// learns what to type instead, or that Escape leaves the command.
import type { EngineResult } from '../bridge/types';
import { engineText, t } from '../i18n';
import { bracketItems } from './typedOptions';
import { optionTexts } from '../input/commandOptions';

/** The kinds of answer the prompt takes, in the page's language. */
export function promptAccepts(state: EngineResult): string {
  const prompt = typeof state.prompt === 'string' ? state.prompt : '';
  const shown = bracketItems(engineText(prompt));
  const options = shown.length > 0 ? shown : optionTexts(state.options).map(engineText);
  const parts: string[] = [];
  if (state.requiresPoint === true) parts.push(t('点 (x,y、@dx,dy 或距离)'));
  if (state.expectsValue === true) parts.push(t('数值'));
  if (options.length > 0) parts.push(`${t('选项 ')}[${options.join('/')}]`);
  else if (state.requiresInput === true) parts.push(t('键入文字'));
  if (parts.length === 0) parts.push(t('回车'));
  return parts.join(t(' 或 '));
}

const commandOf = (state: EngineResult): string => String(state.command ?? '');

/** What the prompt takes and how to leave the command. */
export function acceptsHint(state: EngineResult): string {
  return t('可输入: ') + promptAccepts(state) + t('；按 Esc 退出 ') + commandOf(state);
}

/** A typed line the running command's prompt does not take: refused, the command kept. */
export function refusalText(line: string, state: EngineResult): string {
  const command = commandOf(state);
  return command + t(' 不接受 ') + line + t('；可输入: ') + promptAccepts(state) + t('；按 Esc 退出 ') + command;
}
