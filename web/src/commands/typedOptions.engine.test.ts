// Every option the engine's prompts show, on every command of its table
// (at its first prompt, after a pick, with a selection, and after each of
// its first options): the words the page shows for it, in Chinese and in
// English, are taken as that option, and what the page then sends, the
// engine takes as an option (it does not refuse it as unknown).
import { afterAll, describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import type { EngineModule } from '../engine/engineModule';
import { setLocale } from '../i18n/locale';
import { commandActive } from '../input/inputPorts';
import { engineCommandNames } from '../testing/engineCommandNames';
import { optionAnswer, shownOptions, splitShownOption, type ShownOption } from './typedOptions';

const CJK = /[\u4e00-\u9fff]/;
/** Bracketed hints for the pointer ("右键完成"), not words to type. */
const POINTER_HINT = /^右键/;

type Locale = 'zh-CN' | 'en';
type Step = (bridge: EngineBridge) => unknown;

interface Reached {
  name: string;
  steps: Step[];
  /** How the prompt was reached, for failure messages. */
  how: string;
}

function refused(answer: EngineResult): boolean {
  const message = typeof answer.message === 'string' ? answer.message : '';
  return answer.status === 'ignored' || /未知选项|Unknown option/.test(message);
}

describe("the options of the engine's prompts, typed as the page shows them", () => {
  afterAll(() => setLocale('zh-CN', false));

  it('are taken in both languages, and the engine takes what the page sends', async () => {
    const module = (await loadEngine()) as EngineModule;
    const bridge = new EngineBridge(async () => module);
    await bridge.initialize();

    const seed = (): void => {
      bridge.cancelCommand();
      bridge.clear();
      for (const [x1, y1, x2, y2] of [[0, 0, 20, 0], [20, 0, 20, 20], [20, 20, 0, 20], [0, 20, 0, 0], [30, 30, 60, 40]] as const) bridge.addLine(x1, y1, x2, y2);
      bridge.addCircle(45, 5, 5);
      // A hatch inside the square, for the hatch editor.
      bridge.beginCommand('HATCH');
      bridge.click(10, 10);
      bridge.enterText('');
      bridge.cancelCommand();
      bridge.clearSelection();
    };
    const reach = (reached: Reached): EngineResult => {
      seed();
      for (const step of reached.steps) step(bridge);
      return bridge.commandState();
    };

    const reachedPrompts: Reached[] = [];
    for (const name of engineCommandNames(module)) {
      const begin: Step = (b) => b.beginCommand(name);
      const starts: Reached[] = [
        { name, steps: [begin], how: 'first prompt' },
        { name, steps: [begin, (b) => b.click(0, 10)], how: 'after a pick' },
        { name, steps: [(b) => b.selectWindow(-100, -100, 100, 100, true), begin], how: 'with a selection' },
      ];
      reachedPrompts.push(...starts);
      for (const option of shownOptions(reach(starts[0]!))) {
        reachedPrompts.push({ name, steps: [begin, (b) => b.enterText(option.answer)], how: `after ${option.answer}` });
      }
    }

    const failures: string[] = [];
    let checked = 0;
    const withOptions = new Set<string>();
    for (const reached of reachedPrompts) {
      setLocale('zh-CN', false);
      const state = reach(reached);
      if (!commandActive(state)) continue;
      const chinese = shownOptions(state);
      setLocale('en', false);
      const english = shownOptions(state);
      const where = `${reached.name} (${reached.how}) "${String(state.prompt)}"`;
      const sent = new Set<string>();
      chinese.forEach((option: ShownOption, i) => {
        if (POINTER_HINT.test(option.shown)) return;
        checked++;
        withOptions.add(reached.name);
        const shown = english[i]!;
        if (CJK.test(shown.shown)) failures.push(`${where}: "${option.shown}" shows no English`);
        const typedWords: [Locale, string][] = [
          ['zh-CN', splitShownOption(option.shown).label],
          ['zh-CN', option.shown],
          ['en', shown.shown],
          ['en', splitShownOption(shown.shown).label],
        ];
        for (const [locale, typed] of typedWords) {
          setLocale(locale, false);
          const answer = optionAnswer(typed, state);
          if (answer === null) failures.push(`${where}: ${locale} "${typed}" names no option`);
          else sent.add(answer);
        }
      });
      // What the page sends for the words it shows, the command takes as an option.
      setLocale('zh-CN', false);
      for (const answer of sent) {
        reach(reached);
        const result = bridge.enterText(answer);
        if (refused(result)) failures.push(`${where}: the engine refuses "${answer}" (${String(result.message)})`);
      }
    }
    expect(failures).toEqual([]);
    expect([...withOptions]).toEqual(expect.arrayContaining(['AREA', 'BREAK', 'FILLET', 'HATCHEDIT', '-LAYER', 'TRIM', 'PEDIT']));
    expect(checked).toBeGreaterThan(150);
  }, 180_000);
});
