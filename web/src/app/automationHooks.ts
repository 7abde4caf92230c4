// Objects published on the page's window at the end of start-up, through
// which an outside script inspects the drawing, the selection, the renderer
// and the workspace, and runs structured commands that answer an object
// instead of printing. Nothing in the page calls them.
import type { EngineBridge } from '../bridge/engineBridge';
import { finiteNumber, isObject } from '../values/jsonValues';
import type { CanvasRenderer } from '../render/canvas/canvasRenderer';
import type { Overlay } from '../render/canvas/overlayPainter';
import type { ViewportManager } from '../layouts/viewportManager';
import type { PlotWiring } from './plotting';

export interface HookSource {
  readonly bridge: EngineBridge;
  readonly renderer: CanvasRenderer | null;
  /** Draws one frame at once, outside the animation-frame scheduling. */
  renderSync(): void;
  /** Requests a redraw. */
  render(): void;
  /** The open documents: their number, titles and the active one's title; null without tabs. */
  documents(): { count: number; titles: string[]; active: string | null } | null;
  /** The client viewports, once made. */
  viewports(): ViewportManager | null;
  /** The active layout's name; null without layout tabs. */
  activeLayoutName(): string | null;
  /** The plot engine with its dialog, once made. */
  plotting(): PlotWiring | null;
}

type Answer = Record<string, unknown>;

function pointOf(value: unknown): { x: number; y: number } {
  if (Array.isArray(value)) return { x: finiteNumber(value[0]) ?? 0, y: finiteNumber(value[1]) ?? 0 };
  if (isObject(value)) return { x: finiteNumber(value.x) ?? 0, y: finiteNumber(value.y) ?? 0 };
  return { x: 0, y: 0 };
}

function xyText(text: string | null, fallback: { x: number; y: number }): { x: number; y: number } {
  const parts = (text ?? '').split(',').map((part) => finiteNumber(part.trim()));
  const [x, y] = parts;
  return parts.length === 2 && x !== null && x !== undefined && y !== null && y !== undefined ? { x, y } : fallback;
}

/** The structured command interface; the name is compared upper-cased. */
export function executeTestCommand(source: HookSource, name: string, args: Answer = {}): Answer {
  const bridge = source.bridge;
  switch (String(name).toUpperCase()) {
    case 'GETVAR': {
      const variable = String(args.name ?? '');
      const upper = variable.toUpperCase();
      if (upper === 'TILEMODE') {
        const mode = bridge.getSpaceMode().mode;
        return { value: mode === 'mspace' ? 1 : 0, mode };
      }
      const value = bridge.getSysvarValue(variable);
      if (upper === 'DIMSTYLE') return { value: value ?? 'Standard' };
      return { value };
    }
    case 'SETVAR': {
      const variable = String(args.name ?? '');
      const text = String(args.value);
      if (variable.toUpperCase() === 'TILEMODE' && (text === '0' || text === '1')) bridge.setTileMode(Number(text));
      try {
        bridge.setSysvar(variable, text);
      } catch {
        // an engine refusal leaves the variable as it was
      }
      source.render();
      return { success: true };
    }
    case 'LINE': {
      const points = Array.isArray(args.points) ? args.points.map(pointOf) : [];
      let success = points.length >= 2;
      for (let i = 1; i < points.length; i++) {
        const a = points[i - 1]!;
        const b = points[i]!;
        if (bridge.addLine(a.x, a.y, b.x, b.y) === '') success = false;
      }
      source.render();
      return { success };
    }
    case 'NEW':
      bridge.clear();
      bridge.enterModelSpace();
      source.render();
      return { success: true };
    case 'LIMITS-GET':
      return {
        min: xyText(bridge.getSysvarString('LIMMIN'), { x: 0, y: 0 }),
        max: xyText(bridge.getSysvarString('LIMMAX'), { x: 297, y: 210 }),
      };
    case 'PAGESETUP': {
      // The form with values (layout, paper, orientation, margins) comes with the PAGESETUP command.
      const dialog = source.plotting()?.dialog;
      if (!dialog) return { success: false, error: 'PlotEngine not initialized' };
      dialog.show();
      return { success: true, dialogOpened: true };
    }
    case 'PLOT': {
      const plotting = source.plotting();
      if (!plotting) return { success: false, error: 'PlotEngine not initialized' };
      const { preview, count } = plotting.preview();
      const setup = plotting.plot.getPageSetup();
      return {
        paperSize: setup.paperSize.name,
        orientation: setup.orientation,
        pageWidth: preview.width,
        pageHeight: preview.height,
        entityCount: count,
        success: true,
      };
    }
    case 'VIEWPORT': {
      const viewports = source.viewports();
      if (!viewports) return { success: false, error: 'ViewportManager not initialized' };
      try {
        const made = viewports.createViewport(source.activeLayoutName() ?? 'Model', 0, 0, 100, 75);
        return { success: true, viewportId: made.id, message: `VIEWPORT: created viewport ${made.id}` };
      } catch (error) {
        return { success: false, error: `VIEWPORT failed: ${String(error)}` };
      }
    }
    default:
      return { success: false, error: `Unknown test command: ${name}` };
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
  const bridge = source.bridge;
  target.__cad_engine = {
    getDisplayList: () => bridge.displayList(),
    entityCount: () => bridge.entityCount(),
    dataVersion: () => bridge.dataVersion(),
  };
  target.__cad_renderer = source.renderer;
  target.__cad_test_hooks = {
    entityCount: () => bridge.entityCount() + bridge.getFrontendDimensions().length,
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
    executeCommand: (name: string, args?: Answer) => executeTestCommand(source, name, args),
    getEntities: () => entities(bridge),
    getDisplayList: () => bridge.displayList(),
    getEngine: () => ({ updateEntity: (id: string, fields: Answer) => bridge.updateEntity(id, fields) }),
    worldToScreen: (x: number, y: number) => bridge.worldToScreen(x, y),
    getViewport: (id: string) => source.viewports()?.getViewport(id) ?? null,
    getActiveViewportId: () => source.viewports()?.getActiveViewportId() ?? null,
    getViewportsForLayout: (name: string) => source.viewports()?.getViewportsForLayout(name) ?? [],
  };
}
