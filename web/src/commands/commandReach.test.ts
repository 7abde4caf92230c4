// Over the real engine's command table: every command the page offers (menus,
// the aliases they show, toolbar, context menus, shortcuts) and every command
// the engine leaves to the page, with each of its aliases, reaches a handler:
// a page row (by itself or through the engine's alias), or an engine command
// that the engine starts itself.
import { describe, expect, it } from 'vitest';
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { EngineBridge } from '../bridge/engineBridge';
import type { EngineModule } from '../engine/engineModule';
import { offeredCommands } from '../testing/offeredCommands';
import { COMMAND_AREAS, engineFallThrough } from './areas';
import type { CommandContext } from './commandContext';
import { CommandNames } from './commandNames';
import { CommandDispatcher } from './dispatcher';

async function engineNames() {
  const bridge = new EngineBridge(async () => (await loadEngine()) as EngineModule);
  await bridge.initialize();
  const names = new CommandNames(bridge);
  const dispatcher = new CommandDispatcher(COMMAND_AREAS, {} as CommandContext, engineFallThrough, (word) => names.resolve(word));
  return { bridge, names, dispatcher };
}

/** What a command word reaches: "page" (a row), "engine" (a command with a factory) or "nothing". */
function reach(word: string, names: CommandNames, dispatcher: CommandDispatcher<CommandContext>): 'page' | 'engine' | 'nothing' {
  if (dispatcher.reaches(word)) return 'page';
  const name = names.resolve(word);
  const row = names.rows().find((r) => r.name === name);
  return row && !row.page ? 'engine' : 'nothing';
}

describe("the page's commands over the engine's table", () => {
  it('every row the engine leaves to the page, and each of its aliases, reaches a page row', async () => {
    const { names, dispatcher } = await engineNames();
    const pageRows = names.rows().filter((row) => row.page);
    expect(pageRows.map((row) => row.name)).toEqual(expect.arrayContaining(['LAYER', 'UNITS', 'LIMITS', 'REDRAW', 'ZOOM', 'DIST']));
    const missing = pageRows.flatMap((row) => [row.name, ...row.aliases]).filter((word) => !dispatcher.reaches(word));
    expect(missing).toEqual([]);
  });

  it('every command the menus, toolbar, context menus and shortcuts offer reaches a handler', async () => {
    const { names, dispatcher } = await engineNames();
    const offered = offeredCommands();
    expect(offered.length).toBeGreaterThan(100);
    const unreached = offered.filter(({ line }) => reach(line.split(/\s+/)[0]!.toUpperCase(), names, dispatcher) === 'nothing');
    expect(unreached).toEqual([]);
  });

  it("the page keeps no word of its own that is an engine alias, unless its row does something the alias's command does not", async () => {
    const { names, dispatcher } = await engineNames();
    const ownMeaning = new Set(['DRAWORDERFRONT', 'DRAWORDERBACK']);
    const copies = dispatcher.words().filter((word) => {
      const name = names.resolve(word);
      return name !== null && name !== word && !ownMeaning.has(word);
    });
    expect(copies).toEqual([]);
  });

  it("an alias added or removed in the engine takes effect for the page's rows at once", async () => {
    const { bridge, names, dispatcher } = await engineNames();
    expect(reach('LL', names, dispatcher)).toBe('nothing');
    expect(bridge.aliasAdd('LL', 'LIST')).toMatchObject({ status: 'ok' });
    expect(dispatcher.reaches('LL')).toBe(true);
    expect(bridge.aliasRemove('LI')).toMatchObject({ status: 'ok' });
    expect(dispatcher.reaches('LI')).toBe(false);
  });
});
