// Objects published on the page's window at the end of start-up, through
// which an outside script inspects the drawing, the selection, the renderer
// and the workspace, and runs structured commands that answer an object
// instead of printing. Nothing in the page calls them. The commands live by
// family in hooks/; this module holds the drawing and space commands and the
// one entry point that names them.
import type { EngineBridge } from '../bridge/engineBridge';
import type { Overlay } from '../render/canvas/overlayPainter';
import { askAttributeValues, type AskValue } from './attributes/attributeActions';
import { ATTRIBUTE_HOOKS } from './hooks/attributeHooks';
import { DIMENSION_HOOKS } from './hooks/dimensionHooks';
import { BadArgument, failed, pointOf, requiredText, textArg, type Answer, type Arguments } from './hooks/hookArguments';
import type { HookCommand, HookSource } from './hooks/hookSource';
import { LAYOUT_HOOKS } from './hooks/layoutHooks';
import { VIEWPORT_HOOKS } from './hooks/viewportHooks';

export type { HookSource } from './hooks/hookSource';

function getvar(source: HookSource, args: Arguments): Answer {
  const { bridge } = source;
  const variable = requiredText(args, 'name');
  const upper = variable.toUpperCase();
  if (upper === 'TILEMODE') {
    const mode = bridge.getSpaceMode().mode;
    return { value: mode === 'mspace' ? 1 : 0, mode };
  }
  const value = bridge.getSysvarValue(variable);
  if (upper === 'DIMSTYLE') return { value: value ?? 'Standard' };
  return { value };
}

function setvar(source: HookSource, args: Arguments): Answer {
  const { bridge } = source;
  const variable = requiredText(args, 'name');
  if (args.value === undefined || args.value === null) throw new BadArgument('value is required');
  const text = String(args.value);
  if (variable.toUpperCase() === 'TILEMODE' && (text === '0' || text === '1')) {
    source.switchSpace(text === '1' ? 'mspace' : 'pspace', { report: false });
  }
  try {
    bridge.setSysvar(variable, text);
  } catch {
    // the engine's refusal is not reported: the hook answers success whatever it says
  }
  source.render();
  return { success: true };
}

function tilemode(source: HookSource, args: Arguments): Answer {
  const value = textArg(args, 'value');
  if (value !== '0' && value !== '1') return failed('TILEMODE value must be 0 or 1');
  source.execute(`TILEMODE ${value}`);
  return { success: true };
}

function line(source: HookSource, args: Arguments): Answer {
  const points = Array.isArray(args.points) ? args.points.map(pointOf) : [];
  if (points.length < 2) return failed('LINE needs at least two points');
  let success = true;
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1]!;
    const b = points[i]!;
    if (source.bridge.addLine(a.x, a.y, b.x, b.y) === '') success = false;
  }
  source.render();
  return { success };
}

function newDrawing(source: HookSource): Answer {
  source.bridge.clear();
  source.switchSpace('mspace');
  source.render();
  return { success: true };
}

const DRAWING_HOOKS: Record<string, HookCommand> = {
  GETVAR: getvar,
  SETVAR: setvar,
  TILEMODE: tilemode,
  MSPACE: (source) => {
    source.switchSpace('mspace');
    return { success: true };
  },
  PSPACE: (source) => {
    source.switchSpace('pspace');
    source.flash('PSPACE - 图纸空间模式');
    return { success: true };
  },
  LINE: line,
  NEW: newDrawing,
};

const COMMANDS: Record<string, HookCommand> = {
  ...DRAWING_HOOKS,
  ...LAYOUT_HOOKS,
  ...VIEWPORT_HOOKS,
  ...ATTRIBUTE_HOOKS,
  ...DIMENSION_HOOKS,
};

/**
 * The structured command interface; the name is compared upper-cased. A
 * refused argument or a failure inside a command answers a failure object:
 * nothing is thrown to the script.
 */
export function executeTestCommand(source: HookSource, name: string, args?: Arguments): Answer {
  const upper = String(name).toUpperCase();
  const command = Object.hasOwn(COMMANDS, upper) ? COMMANDS[upper] : undefined;
  if (!command) return failed(`Unknown test command: ${name}`);
  const given: Arguments = args !== null && typeof args === 'object' && !Array.isArray(args) ? args : {};
  try {
    return command(source, given);
  } catch (error) {
    if (error instanceof BadArgument) return failed(`${upper}: ${error.message}`);
    return failed(`${upper} failed: ${error instanceof Error ? error.message : String(error)}`);
  }
}

/** The display list with client-side dimensions in place of the engine's dimension records. */
function entities(bridge: EngineBridge): Answer[] {
  const clientDimensions = bridge.getFrontendDimensions();
  const clientIds = new Set(clientDimensions.map((d) => d.id));
  const list = bridge.displayList().filter((record) => record.type !== 'Dimension' && !clientIds.has(record.id));
  return [...list.map((record) => ({ ...record, id: record.id, type: record.type })), ...(clientDimensions as unknown as Answer[])];
}

export function exposeTestHooks(target: Record<string, unknown>, source: HookSource): void {
  const { bridge, attributes } = source;
  const handleInsert = (blockName: string, ask: AskValue) => askAttributeValues(attributes.blocks, blockName, ask);
  target.blockStore = attributes.blocks;
  target.handleINSERT = handleInsert;
  target.__cad_engine = {
    getDisplayList: () => bridge.displayList(),
    entityCount: () => bridge.entityCount(),
    dataVersion: () => bridge.dataVersion(),
  };
  target.__cad_renderer = source.renderer;
  target.__cad_test_hooks = {
    entityCount: () => bridge.entityCount() + bridge.getFrontendDimensions().length + attributes.inserts.count(),
    selectionCount: () => bridge.selectionIds().length,
    selectionIds: () => bridge.selectionIds(),
    undoRedoState: () => ({ undo: bridge.canUndo(), redo: bridge.canRedo() }),
    mdiState: () => source.documents() ?? { count: 0, titles: [], active: null },
    sysvar: (name: string) => bridge.getSysvarValue(name),
    bridge,
    overlay: () => source.renderer?.getOverlay() ?? null,
    setOverlay: (fields: Partial<Overlay>) => source.renderer?.setOverlay(fields),
    renderSync: () => source.renderSync(),
    entityCacheKey: () => source.renderer?.getEntityCacheKey() ?? '',
    hatchCacheSize: () => source.renderer?.getHatchCacheSize() ?? 0,
    renderBackend: () => source.renderer?.getBackendName() ?? 'canvas',
    webglStats: () => source.renderer?.getWebGlStats() ?? null,
    executeCommand: (name: string, args?: Arguments) => executeTestCommand(source, name, args),
    dwgGuideVisible: () => source.dwgGuideVisible(),
    showDwgConverterGuide: (path?: string) => source.showDwgConverterGuide(path),
    blockStore: attributes.blocks,
    insertStore: attributes.inserts,
    getAttributesVisible: () => attributes.visibility.isVisible(),
    getEntities: () => entities(bridge),
    getDisplayList: () => bridge.displayList(),
    getEngine: () => ({ updateEntity: (id: string, fields: Answer) => bridge.updateEntity(id, fields) }),
    worldToScreen: (x: number, y: number) => bridge.worldToScreen(x, y),
    getViewport: (id: string) => source.viewports()?.getViewport(id) ?? null,
    getActiveViewportId: () => source.viewports()?.getActiveViewportId() ?? null,
    getViewportsForLayout: (name: string) => source.viewports()?.getViewportsForLayout(name) ?? [],
  };
}
