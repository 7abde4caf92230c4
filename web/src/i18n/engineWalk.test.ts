// Every command of the engine's command table, run through its prompts on a
// small drawing (a square, a circle, a line): clicks on and off the objects,
// typed values good and bad, each offered option, Enter, a right click and
// a cancel. Every Chinese text the engine answers with on the way must have
// its English; a text without one fails, named with its command.
import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import type { EngineModule } from '../engine/engineModule';
import { engineCommandNames } from '../testing/engineCommandNames';
import { engineText } from './engineText';
import { setLocale } from './locale';

const CJK = /[\u4e00-\u9fff]/;

/** Every text in an answer, however deep. */
function textsOf(value: unknown): string[] {
  if (typeof value === 'string') return [value];
  if (Array.isArray(value)) return value.flatMap(textsOf);
  if (value && typeof value === 'object') return Object.values(value).flatMap(textsOf);
  return [];
}

/** The key of an option as typed: the letters in its brackets, else the whole label. */
const keyOf = (option: string): string => /\(([^()]+)\)\s*$/.exec(option)?.[1] ?? option;

type Step = (bridge: EngineBridge) => EngineResult;
const click = (x: number, y: number): Step => (b) => b.click(x, y);
const type = (text: string): Step => (b) => b.enterText(text);
const rightClick: Step = (b) => b.rightClick(5, 5);

/** Clicks on the square's sides, inside it, on the circle and off everything; then Enter and a right click. */
const POINTS: Step[] = [click(0, 10), click(10, 0), click(10, 10), click(45, 10), click(70, 70), click(20, 10), type(''), rightClick, type('')];
/** Typed values: zero, negative, good, not a number, a point, Enter. */
const VALUES: Step[] = [type('0'), type('-1'), type('5'), type('abc'), type('3,4'), type('2'), type('')];

describe("the engine's texts met on every command's prompts", () => {
  it('each has its English', async () => {
    const bridge = new EngineBridge(async () => (await loadEngine()) as EngineModule);
    await bridge.initialize();
    const module = (await loadEngine()) as EngineModule;
    const names = engineCommandNames(module);
    const met = new Map<string, string>();

    const note = (name: string, answer: EngineResult): void => {
      for (const text of [...textsOf(answer), ...textsOf(bridge.commandState())]) if (CJK.test(text) && !met.has(text)) met.set(text, name);
    };
    const run = (name: string, steps: Step[], selectAll = false): string[] => {
      bridge.cancelCommand();
      if (selectAll) bridge.selectWindow(-100, -100, 100, 100, true);
      let answer = bridge.beginCommand(name);
      note(name, answer);
      const options = textsOf(bridge.commandState().options);
      for (const step of steps) {
        answer = step(bridge);
        note(name, answer);
      }
      bridge.cancelCommand();
      bridge.clearSelection();
      return options;
    };
    const seed = (): void => {
      bridge.clear();
      for (const [x1, y1, x2, y2] of [[0, 0, 20, 0], [20, 0, 20, 20], [20, 20, 0, 20], [0, 20, 0, 0], [30, 30, 60, 40]] as const) bridge.addLine(x1, y1, x2, y2);
      bridge.addCircle(45, 5, 5);
    };

    for (const name of names) {
      seed();
      const options = run(name, POINTS);
      run(name, VALUES);
      run(name, POINTS, true);
      for (const option of options) run(name, [type(keyOf(option)), ...VALUES.slice(0, 3), ...POINTS]);
      // The options a command offers after its first point.
      bridge.cancelCommand();
      bridge.beginCommand(name);
      bridge.click(0, 10);
      for (const option of textsOf(bridge.commandState().options)) run(name, [click(0, 10), type(keyOf(option)), ...VALUES.slice(0, 3), ...POINTS]);
    }

    expect(names).toEqual(expect.arrayContaining(['LINE', 'CIRCLE', 'ARC', 'POLYLINE', 'MOVE', 'TRIM', 'HATCH', 'TEXT', 'LIST', 'ERASE']));
    expect([...met.keys()]).toEqual(expect.arrayContaining(['指定起点', '半径必须为正数', 'COPY 完成: 6 个对象']));

    setLocale('en', false);
    try {
      const missing = [...met].filter(([text]) => CJK.test(engineText(text))).map(([text, name]) => `${name}: ${JSON.stringify(text)}`);
      expect(missing, `engine texts without English:\n${missing.join('\n')}`).toEqual([]);
    } finally {
      setLocale('zh-CN', false);
    }
    // The walk runs some thirty steps for each of over a hundred commands.
  }, 120_000);
});
