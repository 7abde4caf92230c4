// The names of the engine's command table, for tests that walk every command.
import type { EngineModule } from '../engine/engineModule';

const LETTERS = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'];

type Parser = { get_completions(prefix: string): { name: string }[]; delete?(): void };

/** Read through the parser's completion, which offers a few names at a time. */
export function engineCommandNames(module: EngineModule): string[] {
  const parser = new (module as unknown as { WasmCommandParser: new () => Parser }).WasmCommandParser();
  const names = new Set<string>();
  const walk = (prefix: string): void => {
    const found = parser.get_completions(prefix);
    for (const { name } of found) names.add(name);
    if (found.length >= 15) for (const letter of LETTERS) walk(prefix + letter);
  };
  for (const letter of LETTERS) walk(letter);
  parser.delete?.();
  return [...names].sort();
}
