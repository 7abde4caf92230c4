// A typed word that names one of the options the running command shows, in
// the words the page shows it: the option's key letters ("F" for
// "第一点(F)"), its label in either language ("第一点", "First point") or the
// whole option ("Done" for "完成"). The engine matches its own keys and
// Chinese words only, so a label typed in English, or a Chinese label whose
// key the engine wants, goes to it as that key; an option without key
// letters goes as its Chinese text.
import type { EngineResult } from '../bridge/types';
import { engineText } from '../i18n';
import { optionTexts } from '../input/commandOptions';

/** One option: the text the engine takes for it, the option as the page shows it, and the words that name it. */
export interface ShownOption {
  answer: string;
  shown: string;
  words: string[];
}

/** Key letters ("F", "LT", "ON") or the question mark of a list option. */
const KEY = /^(?:[A-Za-z][A-Za-z0-9]*|\?)$/;

const normal = (text: string): string => text.trim().replace(/\s+/g, ' ').toLowerCase();

/** "标签(K)" and "K(标签)" as the label and the key; otherwise the whole text is the label. */
export function splitShownOption(text: string): { label: string; key: string | null } {
  const trimmed = text.trim();
  const tail = /^(.*?)\s*\(([^()]*)\)$/.exec(trimmed);
  if (tail && KEY.test(tail[2]!.trim()) && tail[1] !== '') return { label: tail[1]!.trim(), key: tail[2]!.trim() };
  const head = /^([A-Za-z][A-Za-z0-9]*)\s*\(([^()]*)\)$/.exec(trimmed);
  if (head && !KEY.test(head[2]!.trim())) return { label: head[2]!.trim(), key: head[1]! };
  // A label with a remark in brackets ("完成(三角形)") is named by its label.
  if (tail && tail[1] !== '') return { label: tail[1]!.trim(), key: null };
  return { label: trimmed, key: KEY.test(trimmed) ? trimmed : null };
}

/** The items of the last bracketed list of a prompt ("[加(A)/减(S)/完成]"), or none. */
export function bracketItems(prompt: string): string[] {
  const lists = [...prompt.matchAll(/\[([^[\]]*)\]/g)];
  const last = lists.at(-1)?.[1];
  if (last === undefined || last.trim() === '') return [];
  return last.split('/').map((item) => item.trim()).filter((item) => item !== '');
}

function shownOption(source: string, shown: string): ShownOption {
  const own = splitShownOption(source);
  const english = splitShownOption(shown);
  const words = [source, own.label, shown, english.label, engineText(own.label)];
  if (own.key) words.push(own.key);
  return { answer: own.key ?? own.label, shown, words: [...new Set(words.map(normal))].filter((word) => word !== '') };
}

/**
 * Every option the running command shows: the items of its prompt's bracketed
 * list, paired with the same list as the page shows it, and its option texts.
 */
export function shownOptions(state: EngineResult): ShownOption[] {
  const prompt = typeof state.prompt === 'string' ? state.prompt : '';
  const source = bracketItems(prompt);
  const english = bracketItems(engineText(prompt));
  const found = source.map((item, i) => shownOption(item, english.length === source.length ? english[i]! : engineText(item)));
  for (const option of optionTexts(state.options)) found.push(shownOption(option, engineText(option)));
  return found;
}

/** The text the running command takes for a typed line naming one of its options, or null. */
export function optionAnswer(line: string, state: EngineResult): string | null {
  const typed = normal(line);
  if (typed === '') return null;
  return shownOptions(state).find((option) => option.words.includes(typed))?.answer ?? null;
}
