// The commands the command line suggests while typing: the engine's command
// table (names, aliases as they stand, descriptions, categories), followed by
// the page's own commands that the engine does not register, with their
// descriptions. Aliases are shown and matched here only; the engine resolves
// them.
import type { EngineCommandRow } from '../../commands/commandNames';

export interface CatalogueEntry {
  name: string;
  aliases: string[];
  description: string;
  category: string;
}

/** Commands performed by the page alone, with the description the list shows. */
const PAGE_COMMANDS: readonly [name: string, description: string][] = [
  ['QSELECT', '快速选择'],
  ['LISP', 'LISP 模式'],
  ['LAYOUT', '布局管理'],
  ['MVIEW', '视口管理'],
  ['PAGESETUP', '页面设置'],
  ['TILEMODE', '模型/图纸空间切换'],
  ['PURGE', '清理未使用的项目'],
  ['ATTDEF', '定义属性'],
  ['ATTEDIT', '编辑属性'],
  ['ATTSYNC', '同步属性'],
  ['ALIASEDIT', '编辑命令别名'],
  ['MLSTYLE', '多线样式'],
  ['LIMITATIONS', '能力与限制'],
  ['ABOUT', '关于 Quillmar'],
];

/** The catalogue with its descriptions in the page's language: the engine's rows, then the page's own commands. */
export function commandCatalogue(rows: readonly EngineCommandRow[], translate: (text: string) => string): CatalogueEntry[] {
  const entries: CatalogueEntry[] = rows.map((row) => ({
    name: row.name,
    aliases: [...row.aliases],
    description: translate(row.description),
    category: row.category,
  }));
  const engineNames = new Set(rows.map((row) => row.name));
  for (const [name, description] of PAGE_COMMANDS)
    if (!engineNames.has(name)) entries.push({ name, aliases: [], description: translate(description), category: 'Page' });
  return entries;
}

/** The entries whose name or an alias begins with the typed text (any case). */
export function suggestionsFor(text: string, catalogue: readonly CatalogueEntry[]): CatalogueEntry[] {
  const typed = text.trim().toUpperCase();
  if (typed === '') return [];
  return catalogue.filter((entry) => entry.name.startsWith(typed) || entry.aliases.some((alias) => alias.startsWith(typed)));
}

/** What Tab makes of the typed text: the one match's name, the longer common prefix of several, else the text. */
export function completion(text: string, catalogue: readonly CatalogueEntry[]): string {
  if (text.trim() === '') return text;
  const names = [...new Set(suggestionsFor(text, catalogue).map((entry) => entry.name))];
  if (names.length === 0) return text;
  if (names.length === 1) return names[0]!;
  let prefix = names[0]!;
  for (const name of names) while (!name.startsWith(prefix)) prefix = prefix.slice(0, -1);
  return prefix.length > text.length ? prefix : text;
}

export interface HistoryEntry {
  command: string;
  timestamp: number;
}

export const MAX_HISTORY = 100;

/** The history with a new entry first, unless it repeats the newest. */
export function withHistoryEntry(history: readonly HistoryEntry[], command: string, now: number): HistoryEntry[] {
  if (history[0]?.command === command) return [...history];
  return [{ command, timestamp: now }, ...history].slice(0, MAX_HISTORY);
}

/** The history index after an arrow key: up goes towards newer entries, down towards older, clamped. */
export function historyStep(index: number, key: 'ArrowUp' | 'ArrowDown', length: number): number {
  if (length === 0) return -1;
  const next = key === 'ArrowUp' ? index - 1 : index + 1;
  return Math.min(Math.max(next, 0), length - 1);
}
