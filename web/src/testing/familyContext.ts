// A command context for unit tests of the client command families: a
// stand-in bridge that records every call and answers from a table, the
// real layout tabs over a stand-in engine and page, the real viewport
// manager on a fixed clock, and the real plot engine behind a stand-in
// dialog and preview. Printed texts, workspace events and downloads are
// recorded in order.
import { newClientAttributes } from '../app/attributes/clientAttributes';
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import { COMMAND_AREAS, engineFallThrough } from '../commands/areas';
import type { CommandContext, PlotPort } from '../commands/commandContext';
import { CommandDispatcher } from '../commands/dispatcher';
import { newCommandSession } from '../commands/session';
import { ViewportManager } from '../layouts/viewportManager';
import { PlotEngine } from '../plot/PlotEngine';
import type { PlotEntity } from '../plot/plotEntity';
import { LayoutTabs, type LayoutEngine } from '../ui/layoutTabs/LayoutTabs';
import { FakeDocument } from './fakeElements';

export type Answers = Record<string, (...args: unknown[]) => unknown>;

/** Bridge calls that only read and are left out of the recorded calls. */
const READS = new Set(['selectionIds', 'layers', 'entityJson', 'commandState', 'displayList', 'dataVersion']);

export interface FamilyOptions {
  /** Answers of the bridge by method name; other calls answer {status "ok"}. */
  answers?: Answers;
  /** The layouts the tabs' engine lists (Model only when absent); null for a page without tabs. */
  layouts?: { id: number; name: string; is_model: boolean }[] | null;
  viewports?: boolean;
  /** The entities plotted; null for a page without a plot engine. */
  plotEntities?: PlotEntity[] | null;
}

export function familyContext(options: FamilyOptions = {}) {
  const calls: string[] = [];
  const printed: string[] = [];
  const events: string[] = [];
  const downloads: { name: string; type: string; data: BlobPart }[] = [];
  const answers = options.answers ?? {};
  const bridge = new Proxy(
    {},
    {
      get: (_target, name: string) => {
        // The cached display list is a property, not a call.
        if (name === 'displayCache') return answers.displayCache ? answers.displayCache() : null;
        return (...args: unknown[]) => {
          if (!READS.has(name)) calls.push(`${name}(${args.map((a) => JSON.stringify(a)).join(', ')})`);
          const answer = answers[name];
          if (answer) return answer(...args);
          if (name === 'dataVersion') return 1;
          if (READS.has(name)) return name === 'entityJson' || name === 'commandState' ? null : [];
          return { status: 'ok' };
        };
      },
    },
  ) as unknown as EngineBridge;

  const listed = options.layouts === undefined ? [{ id: 0, name: 'Model', is_model: true }] : options.layouts;
  let nextLayoutId = 10;
  const layoutEngine = {
    layoutList: () => ({ status: 'ok', layouts: listed, current_id: 0 }),
    layoutCreate: () => ({ status: 'ok', id: nextLayoutId++ }),
    layoutRemove: () => ({ status: 'ok' }),
    layoutRename: () => ({ status: 'ok' }),
    layoutSetCurrent: () => ({ status: 'ok' }),
    setTileMode: (value: number) => void calls.push(`tabs setTileMode(${value})`),
    setSysvar: () => ({ status: 'ok' }),
    clearLayoutPageSetup: () => undefined,
  } as unknown as LayoutEngine;
  const tabs = listed ? new LayoutTabs('layout-tabs-container', layoutEngine, () => 1, new FakeDocument() as unknown as Document) : null;

  let tick = 0;
  const viewports = options.viewports === false ? null : new ViewportManager({ now: () => 1_700_000_000_000 + tick, random: () => (++tick % 10) / 10 });

  const plot = new PlotEngine();
  const plotEntities = options.plotEntities === undefined ? [] : options.plotEntities;
  const plotting: PlotPort | null = plotEntities
    ? {
        plot,
        dialog: { show: () => void events.push('page setup dialog') },
        entities: () => plotEntities,
        preview: () => {
          events.push('plot preview');
          return { preview: plot.generatePreview(plotEntities), count: plotEntities.length, offSheet: plot.sheetOverflow(plotEntities) };
        },
      }
    : null;

  const session = newCommandSession();
  const context = {
    bridge,
    session,
    pointer: { zoomWindowPending: false, panTool: false },
    attributes: newClientAttributes(),
    parts: {
      layoutTabs: () => tabs,
      viewports: () => viewports,
      plotting: () => plotting,
      syncViewportOverlays: () => void events.push('sync overlays'),
      syncLayersUi: () => void events.push('sync layers'),
      clearSelection: () => void events.push('clear selection'),
    },
    download: (name: string, type: string, data: BlobPart) => void downloads.push({ name, type, data }),
    flash: (text: string) => void (text && printed.push(text)),
    render: () => void events.push('render'),
    showSpaceMode: (mode: string) => void events.push(`space ${mode}`),
    showResult: (result: EngineResult) => void (typeof result.message === 'string' && printed.push(result.message)),
  } as unknown as CommandContext;
  const dispatcher = new CommandDispatcher(COMMAND_AREAS, context, engineFallThrough);
  return { context, calls, printed, events, downloads, session, tabs, viewports, plot, execute: (line: string) => dispatcher.execute(line) };
}
