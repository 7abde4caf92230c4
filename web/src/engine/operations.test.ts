import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { EngineBridge } from '../bridge/engineBridge';
import type { PageSetup } from '../bridge/types';
import type { CadEngine, EngineModule } from './engineModule';
import { ENGINE_OPERATIONS, type AnswerKind, type ArgKind, type OperationSpec } from './operations';

const listed = Object.entries(ENGINE_OPERATIONS) as [string, OperationSpec][];

function operationSpec(name: string): OperationSpec | undefined {
  return Object.hasOwn(ENGINE_OPERATIONS, name) ? (ENGINE_OPERATIONS as Record<string, OperationSpec>)[name] : undefined;
}

/** Whether a value passes for an argument of the given kind. */
function fitsArgKind(kind: ArgKind, value: unknown): boolean {
  switch (kind) {
    case 'text':
    case 'json':
      return typeof value === 'string';
    case 'num':
      return typeof value === 'number';
    case 'int':
      return Number.isInteger(value);
    case 'i64':
      return typeof value === 'bigint';
    case 'num?':
      return value === null || typeof value === 'number';
    case 'flag':
      return typeof value === 'boolean';
    case 'bytes':
      return value instanceof Uint8Array;
  }
}

describe('the operation list against the built engine module', () => {
  it('lists every method the module binds, with embind\'s argument count, and nothing bound that it lacks', async () => {
    const module = (await loadEngine()) as EngineModule;
    type Bound = { argCount?: number; overloadTable?: Record<string, unknown> };
    const prototype = module.CadEngine.prototype as unknown as Record<string, Bound>;
    // A method bound in several lengths (trailing arguments that may be left
    // out) counts by its longest.
    const argCount = (method: Bound) =>
      method.overloadTable ? Math.max(...Object.keys(method.overloadTable).map(Number)) : method.argCount;
    const bound = Object.getOwnPropertyNames(prototype)
      .filter((name) => name !== 'constructor' && typeof prototype[name] === 'function')
      .map((name) => [name, argCount(prototype[name]!)]);
    const expected = listed.filter(([, spec]) => spec.use !== 'later').map(([name, spec]) => [name, spec.args.length]);
    expect(bound.sort()).toEqual(expected.sort());
  });
});

/** An answer of the given kind that the bridge can parse. */
function answerOf(kind: AnswerKind, name: string): unknown {
  switch (kind) {
    case 'json':
    case 'any':
      return CANNED[name] ?? '{"status":"ok"}';
    case 'text':
      return '';
    case 'num':
      return 0;
    case 'i64':
      return 1n;
    case 'flag':
      return false;
    case 'bytes':
      return new Uint8Array();
    case 'doubles':
      return new Float64Array();
    case 'text?':
    case 'void':
      return undefined;
  }
}

// Answers that lead the bridge on to its further calls.
const CANNED: Record<string, string> = {
  layout_list:
    '{"current_id":0,"layouts":[{"id":0,"is_model":true,"name":"Model","tab_order":0},{"id":3,"is_model":false,"name":"A","tab_order":1}],"status":"ok"}',
  layout_create: '{"id":3,"status":"ok"}',
  get_current_layout:
    '{"id":3,"name":"A","page_setup":{"margins":{"bottom":0,"left":0,"right":0,"top":0},"orientation":"Portrait","paper_size":"A4","plot_scale":1},"status":"ok"}',
  get_sysvar: '{"status":"ok","value":1}',
};

/**
 * An engine with every listed operation (those of later steps too), each
 * checking the arguments it is called with against the list; any other name
 * the bridge asks for is a fault as well.
 */
function listedEngine() {
  const faults: string[] = [];
  const called = new Set<string>();
  const target: Record<string, unknown> = { delete: () => undefined };
  for (const [name, spec] of listed) {
    target[name] = (...args: unknown[]) => {
      called.add(name);
      if (args.length !== spec.args.length) faults.push(`${name}: ${args.length} arguments, the list says ${spec.args.length}`);
      spec.args.forEach((kind, i) => {
        if (i < args.length && !fitsArgKind(kind, args[i])) faults.push(`${name}: argument ${i + 1} is not ${kind}: ${String(args[i])}`);
      });
      return answerOf(spec.answer, name);
    };
  }
  const engine = new Proxy(target, {
    get(object, name) {
      if (typeof name === 'string' && name !== 'then' && !(name in object) && !operationSpec(name)) {
        faults.push(`${name}: not in the operation list`);
      }
      return object[name as string];
    },
  }) as unknown as CadEngine;
  return { engine, faults, called };
}

const setup: PageSetup = {
  paper_size: 'A3', orientation: 'landscape', plot_scale: 2, offset_x: 1, offset_y: 1,
  margin_left: 1, margin_right: 2, margin_top: 3, margin_bottom: 4,
};

/** One call of every wrapper the bridge has. */
const WRAPPERS: Record<string, (b: EngineBridge) => unknown> = {
  has: (b) => b.has('undo'),
  initialize: (b) => b.initialize(),
  isReady: (b) => b.isReady(),
  entityCount: (b) => b.entityCount(),
  getEntitiesByType: (b) => b.getEntitiesByType('LINE'),
  clear: (b) => b.clear(),
  entityJson: (b) => b.entityJson('id'),
  setEntityProperty: (b) => b.setEntityProperty('id', 'color', '1'),
  exportEntitiesJson: (b) => b.exportEntitiesJson(['a']),
  importEntitiesJson: (b) => b.importEntitiesJson('[]'),
  extents: (b) => b.extents(),
  addLine: (b) => b.addLine(0, 0, 1, 1),
  addCircle: (b) => b.addCircle(0, 0, 1),
  dataVersion: (b) => b.dataVersion(),
  displayList: (b) => b.displayList(),
  displayCount: (b) => b.displayCount(),
  displaySlots: (b) => b.displaySlots(),
  invalidateDisplayCache: (b) => b.invalidateDisplayCache(),
  plotToSvg: (b) => b.plotToSvg(),
  beginCommand: (b) => b.beginCommand('LINE'),
  pointerMove: (b) => b.pointerMove(1, 2),
  click: (b) => b.click(1, 2),
  enterText: (b) => b.enterText('10'),
  cancelCommand: (b) => b.cancelCommand(),
  rightClick: (b) => b.rightClick(1, 2),
  commandState: (b) => b.commandState(),
  commandSelectionIds: (b) => b.commandSelectionIds(),
  repeatLastCommand: (b) => b.repeatLastCommand(),
  lastCommandName: (b) => b.lastCommandName(),
  executeCommandString: (b) => b.executeCommandString('LINE 0 0 1 1'),
  runLisp: (b) => b.runLisp('(+ 1 2)'),
  undo: (b) => b.undo(),
  redo: (b) => b.redo(),
  canUndo: (b) => b.canUndo(),
  canRedo: (b) => b.canRedo(),
  selectWindow: (b) => [b.selectWindow(0, 0, 1, 1, 'window'), b.selectWindow(0, 0, 1, 1, true)],
  clearSelection: (b) => b.clearSelection(),
  selectByIds: (b) => b.selectByIds(['a']),
  selectionIds: (b) => b.selectionIds(),
  gripsFor: (b) => b.gripsFor('a'),
  gripsForIds: (b) => b.gripsForIds(['a', 'b']),
  entitiesJson: (b) => b.entitiesJson(['a', 'b']),
  mergedEntitiesJson: (b) => b.mergedEntitiesJson(['a', 'b']),
  gripDrag: (b) => b.gripDrag(0, 1, 2),
  gripSelect: (b) => b.gripSelect(0),
  gripCycleMode: (b) => b.gripCycleMode(),
  gripSetMode: (b) => b.gripSetMode(1),
  gripEditDrag: (b) => b.gripEditDrag(1, 2),
  setCanvasSize: (b) => b.setCanvasSize(300, 200),
  setView: (b) => b.setView(1, 0, 0),
  view: (b) => b.view(),
  zoomAt: (b) => b.zoomAt(1.1, 0, 0),
  pan: (b) => b.pan(1, 1),
  zoomExtents: (b) => b.zoomExtents(),
  zoomPrevious: (b) => b.zoomPrevious(),
  zoomWindow: (b) => b.zoomWindow(0, 0, 1, 1),
  zoomCenter: (b) => [b.zoomCenter(0, 0), b.zoomCenter(0, 0, 5)],
  zoomScale: (b) => b.zoomScale(2),
  worldToScreen: (b) => b.worldToScreen(1, 2),
  screenToWorld: (b) => b.screenToWorld(1, 2),
  orbit3d: (b) => b.orbit3d(1, 2),
  pan3d: (b) => b.pan3d(1, 2),
  zoom3d: (b) => b.zoom3d(2),
  resetCamera3d: (b) => b.resetCamera3d(),
  setVisualStyle: (b) => b.setVisualStyle('wireframe'),
  visualStyle: (b) => b.visualStyle(),
  cameraJson: (b) => b.cameraJson(),
  querySnap: (b) => b.querySnap(1, 2),
  querySnapCandidates: (b) => b.querySnapCandidates(1, 2),
  setOsmode: (b) => b.setOsmode(33),
  trackingJson: (b) => b.trackingJson(),
  modifyErase: (b) => b.modifyErase(['a']),
  modify: (b) => [
    b.modify('move', '["a"]', 0, 0, 1, 1),
    b.modify('array_rect', '["a"]', 2, 3, 10, 20),
    b.modify('break', 'a', 0, 0, null, null),
  ],
  dimLinear: (b) => b.dimLinear(0, 0, 10, 0, 5, 5),
  dimAligned: (b) => b.dimAligned(0, 0, 10, 0, 5, 5),
  dimRadius: (b) => b.dimRadius(0, 0, 5),
  dimDiameter: (b) => b.dimDiameter(0, 0, 5),
  dimAngular: (b) => b.dimAngular(0, 0, 1, 0, 0, 1, 3),
  regenDimensions: (b) => b.regenDimensions(),
  getFrontendDimensions: (b) => b.getFrontendDimensions(),
  getFrontendDimension: (b) => b.getFrontendDimension('dim_1'),
  updateFrontendDimension: (b) => b.updateFrontendDimension('dim_1', {}),
  updateEntity: (b) => b.updateEntity('dim_1', {}),
  layers: (b) => b.layers(),
  addLayer: (b) => b.addLayer('WALL'),
  deleteLayer: (b) => b.deleteLayer('WALL'),
  renameLayer: (b) => b.renameLayer('WALL', 'W'),
  setCurrentLayer: (b) => b.setCurrentLayer('0'),
  setLayerProperty: (b) => b.setLayerProperty('0', 'color', '1'),
  layerCount: (b) => b.layerCount(),
  getSysvar: (b) => b.getSysvar('LTSCALE'),
  getSysvarValue: (b) => b.getSysvarValue('LTSCALE'),
  frameState: (b) => b.frameState(['LTSCALE', 'DIMTXT']),
  getSysvarNumber: (b) => b.getSysvarNumber('LTSCALE'),
  getSysvarString: (b) => b.getSysvarString('LTSCALE'),
  setSysvar: (b) => [b.setSysvar('DIMTXT', 3.5), b.setSysvar('TILEMODE', '0')],
  sysvarNames: (b) => b.sysvarNames(),
  aliasList: (b) => b.aliasList(),
  commandTable: (b) => b.commandTable(),
  aliasAdd: (b) => b.aliasAdd('LL', 'LINE'),
  aliasRemove: (b) => b.aliasRemove('LL'),
  aliasExportPgp: (b) => b.aliasExportPgp(),
  aliasImportPgp: (b) => b.aliasImportPgp('LL, *LINE'),
  mlstyleList: (b) => b.mlstyleList(),
  mlstyleSet: (b) => b.mlstyleSet('M', 'd', [{ offset: 0.5 }]),
  mlstyleRemove: (b) => b.mlstyleRemove('M'),
  mlstyleSetCurrent: (b) => b.mlstyleSetCurrent('M'),
  wblockToDxfString: (b) => b.wblockToDxfString(['a']),
  wblockBlockToDxfString: (b) => b.wblockBlockToDxfString('B'),
  registerBlockDefinition: (b) => b.registerBlockDefinition('B', []),
  defineAttributes: (b) => b.defineAttributes('*Model_Space', [{ tag: 'T', prompt: 'P', default: 'D' }]),
  loadDxf: (b) => b.loadDxf('0\nEOF\n'),
  loadDwgBytes: (b) => b.loadDwgBytes(new Uint8Array(4)),
  saveDxfToString: (b) => b.saveDxfToString(),
  dxfTextEncoding: (b) => b.dxfTextEncoding('  0\nSECTION\n'),
  filename: (b) => b.filename(),
  setFilename: (b) => b.setFilename('a.dxf'),
  parkDocument: (b) => b.parkDocument('doc-1'),
  resumeDocument: (b) => b.resumeDocument('doc-1'),
  dropParkedDocument: (b) => b.dropParkedDocument('doc-1'),
  isModified: (b) => b.isModified(),
  xrefCommand: (b) => b.xrefCommand('attach', '{"name":"x","path":"x.dxf"}'),
  listXrefs: (b) => b.listXrefs(),
  layoutList: (b) => b.layoutList(),
  layoutCreate: (b) => b.layoutCreate('A'),
  layoutRemove: (b) => [b.layoutRemove(3), b.layoutRemove(9)],
  layoutRename: (b) => b.layoutRename(3, 'B'),
  layoutSetCurrent: (b) => b.layoutSetCurrent(3),
  getCurrentLayout: (b) => b.getCurrentLayout(),
  getSpaceMode: (b) => b.getSpaceMode(),
  enterModelSpace: (b) => b.enterModelSpace(),
  enterPaperSpace: (b) => b.enterPaperSpace(3),
  enterViewport: (b) => b.enterViewport(3, 7),
  exitViewport: (b) => b.exitViewport(),
  layoutViewports: (b) => b.layoutViewports(3),
  setLayoutViewport: (b) => b.setLayoutViewport(3, { x: 0, y: 0, width: 100, height: 75, scale: 0.5 }),
  setLayoutPageSetup: (b) => [b.setLayoutPageSetup(3, 'A4', 'portrait', 1, 5, 5, 5, 5), b.setLayoutPageSetup(3, setup)],
  rememberPageSetupByName: (b) => b.rememberPageSetupByName('A', setup),
  getLayoutPageSetup: (b) => b.getLayoutPageSetup(3),
  getLayoutPageSetupByName: (b) => b.getLayoutPageSetupByName('A'),
  clearLayoutPageSetup: (b) => b.clearLayoutPageSetup(3),
  getTileMode: (b) => b.getTileMode(),
  setTileMode: (b) => [b.setTileMode(0), b.setTileMode(1)],
  pageLayouts: (b) => b.pageLayouts(),
};

describe('the bridge\'s calls against the operation list', () => {
  it('has a row here for every wrapper', () => {
    const wrappers = Object.getOwnPropertyNames(EngineBridge.prototype).filter(
      (name) => name !== 'constructor' && typeof Object.getOwnPropertyDescriptor(EngineBridge.prototype, name)?.value === 'function',
    );
    expect(Object.keys(WRAPPERS).sort()).toEqual(wrappers.sort());
  });

  it('every wrapper calls listed operations only, with the arguments the list gives them', async () => {
    const { engine, faults, called } = listedEngine();
    const bridge = new EngineBridge(async () => ({ CadEngine: function () { return engine; } as unknown as new () => CadEngine }));
    await bridge.initialize();
    for (const [name, call] of Object.entries(WRAPPERS)) {
      try {
        call(bridge);
      } catch (error) {
        faults.push(`${name} threw: ${String(error)}`);
      }
    }
    expect(faults).toEqual([]);
    // The wrappers reach every operation the page wraps.
    expect(called.has('set_layout_page_setup')).toBe(true);
    expect(called.has('select_window')).toBe(true);
  });

  it('every wrapper\'s calls are taken by the built engine module: no argument count or kind it refuses', async () => {
    const module = (await loadEngine()) as EngineModule;
    const real = new module.CadEngine() as unknown as Record<string, unknown>;
    const refusals: string[] = [];
    const engine = new Proxy(real, {
      get(object, name) {
        const member = object[name as string];
        if (typeof member !== 'function') return member;
        return (...args: unknown[]) => {
          try {
            return (member as (...a: unknown[]) => unknown).apply(object, args);
          } catch (error) {
            // The engine's own errors are answers; embind's refusals are drift.
            if (error instanceof TypeError || (error instanceof Error && error.name === 'BindingError')) {
              refusals.push(`${String(name)}: ${error.message}`);
            }
            throw error;
          }
        };
      },
    }) as unknown as CadEngine;
    const bridge = new EngineBridge(async () => ({ CadEngine: function () { return engine; } as unknown as new () => CadEngine }));
    await bridge.initialize();
    for (const call of Object.values(WRAPPERS)) {
      try {
        call(bridge);
      } catch {
        // pass-through wrappers hand the engine's own errors on
      }
    }
    expect(refusals).toEqual([]);
  });

  it('catches a call with the wrong number of arguments', () => {
    const { engine, faults } = listedEngine();
    (engine as unknown as Record<string, (...a: unknown[]) => unknown>).set_layout_page_setup!(3n, '{}');
    (engine as unknown as Record<string, unknown>).no_such_operation;
    expect(faults).toEqual(['set_layout_page_setup: 2 arguments, the list says 8', 'no_such_operation: not in the operation list']);
  });
});
