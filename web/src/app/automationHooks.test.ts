import { describe, expect, it } from 'vitest';
import { EngineBridge } from '../bridge/engineBridge';
import type { SpaceMode } from '../bridge/types';
import { ViewportManager } from '../layouts/viewportManager';
import { FakeDocument } from '../testing/fakeElements';
import { fakeEngine, moduleWith } from '../testing/fakeEngine';
import { LayoutTabs } from '../ui/layoutTabs/LayoutTabs';
import type { AttributeValue, DialogDefinition } from '../ui/dialogs/AttributeDialog';
import { MODEL_SPACE_BLOCK } from './attributes/BlockStore';
import { newClientAttributes } from './attributes/clientAttributes';
import { executeTestCommand, exposeTestHooks, type HookSource } from './automationHooks';
import { parseViewportScale } from './hooks/viewportHooks';
import { PlotWiring } from './plotting';

/** A dimension the engine alone holds, and one whose property edits it accepts. */
const ENGINE_DIMENSIONS = [
  { id: 'e-dim', type: 'Dimension', p1: { x: 0, y: 0 }, p2: { x: 10, y: 4 } },
  { id: 'e-dim-ok', type: 'Dimension', geometry: { p1: [2, 2], p2: [6, 2] } },
  { id: 'line-1', type: 'Line', start: { x: 0, y: 0 }, end: { x: 5, y: 5 }, geometry: { start: { x: 0, y: 0 }, end: { x: 5, y: 5 } } },
];

interface Options {
  tabs?: boolean;
  viewports?: boolean;
  plotting?: boolean;
  dialog?: boolean;
  dimLinear?: () => string;
}

async function setup(options: Options = {}) {
  const { tabs: withTabs = true, viewports: withViewports = true, plotting: withPlotting = true, dialog: withDialog = true } = options;
  const sent: string[] = [];
  let lines = 0;
  let selection: string[] = [];
  const engine = fakeEngine({
    enter_model_space: () => '{"status":"ok"}',
    display_list: () => JSON.stringify(ENGINE_DIMENSIONS),
    dim_linear: options.dimLinear ?? (() => '{"status":"ok"}'),
    dim_aligned: () => '{"status":"ok"}',
    selection_ids: () => JSON.stringify(selection),
    executeCommandString: (() => `{"status":"ok","entityId":"line-${++lines}"}`) as never,
  });
  engine.set_entity_property = ((id: string, key: string, value: string) => {
    sent.push(`${id} ${key}=${value}`);
    return id === 'e-dim-ok' ? '{"status":"ok"}' : JSON.stringify({ status: 'error', message: `Unknown property: ${key}` });
  }) as never;
  const bridge = new EngineBridge(moduleWith(engine));
  await bridge.initialize();
  const outputs: string[] = [];
  const executed: string[] = [];
  const spaces: string[] = [];
  let closeDialog: ((accepted: boolean) => void) | null = null;
  let saveDialog: ((values: AttributeValue[]) => void) | null = null;
  const shownDialogs: string[] = [];
  const definitions: DialogDefinition[] = [
    { tag: 'title', prompt: 'Title?', default: 'Plan' },
    { tag: 'no', prompt: 'Number?', default: '1' },
  ];
  const tabs = withTabs ? new LayoutTabs('layout-tabs-container', bridge, () => 1_700_000_000_000, new FakeDocument() as unknown as Document) : null;
  const viewports = withViewports ? new ViewportManager() : null;
  const plotting = withPlotting
    ? new PlotWiring({ bridge, page: null, print: () => undefined, activeLayoutId: () => null, flash: () => undefined, render: () => undefined })
    : null;
  let renders = 0;
  let overlaySyncs = 0;
  let dimDialogs = 0;
  let zooms = 0;
  const source: HookSource = {
    bridge,
    renderer: null,
    attributes: newClientAttributes(),
    renderSync: () => undefined,
    render: () => void (renders += 1),
    flash: (text) => void outputs.push(text),
    execute: (line) => void executed.push(line),
    documents: () => null,
    layoutTabs: () => tabs,
    viewports: () => viewports,
    switchSpace: (mode, options) => {
      spaces.push(options?.report === false ? `${mode} quiet` : mode);
      bridge.setTileMode(mode === 'mspace' ? 1 : 0);
    },
    syncViewportOverlays: () => void (overlaySyncs += 1),
    plotting: () => plotting,
    attributeDialog: () =>
      withDialog
        ? {
            showDefine: () => void shownDialogs.push('define'),
            showEdit: (values) => void shownDialogs.push(`edit ${values.map((v) => `${v.tag}=${v.value}`).join(',')}`),
            onClose: (callback) => void (closeDialog = callback),
            onSave: (callback) => void (saveDialog = callback),
            getDefinitions: () => definitions.map((d) => ({ ...d })),
            close: () => undefined,
          }
        : null,
    openDimStyleDialog: () => {
      dimDialogs += 1;
      return true;
    },
    zoomExtents: () => void (zooms += 1),
    dwgGuideVisible: () => false,
    showDwgConverterGuide: () => undefined,
  };
  const run = (name: string, args?: Record<string, unknown>) => executeTestCommand(source, name, args);
  return {
    source,
    bridge,
    tabs,
    viewports,
    plotting,
    sent,
    outputs,
    executed,
    spaces,
    shownDialogs,
    run,
    select: (ids: string[]) => void (selection = ids),
    closeDialog: (accepted: boolean) => closeDialog?.(accepted),
    saveDialog: (values: AttributeValue[]) => saveDialog?.(values),
    counts: () => ({ renders, overlaySyncs, dimDialogs, zooms, lines }),
  };
}
type Setup = Awaited<ReturnType<typeof setup>>;

/** Everything a command may change, to show that a refused one changed nothing. */
function snapshot(s: Setup): string {
  const { attributes } = s.source;
  return JSON.stringify({
    layouts: s.tabs?.getLayouts(),
    space: s.bridge.getSpaceMode(),
    viewports: s.viewports?.getAllViewports(),
    active: s.viewports?.getActiveViewportId(),
    sysvars: [...(s.bridge.engine as unknown as { sysvars: Map<string, string> }).sysvars],
    inserts: attributes.inserts.getAll(),
    blocks: attributes.blocks.get(MODEL_SPACE_BLOCK),
    visible: attributes.visibility.isVisible(),
    dimensions: s.bridge.getFrontendDimensions(),
    pageSetup: s.plotting?.plot.getPageSetup(),
    sent: s.sent,
    executed: s.executed,
    lines: s.counts().lines,
  });
}

const anyViewport = expect.stringMatching(/^viewport-\d+-[0-9a-z]{9}$/);

type Row = [string, Record<string, unknown> | undefined, unknown, ((s: Setup) => unknown)?, unknown?];

describe('the structured command interface, command by command', () => {
  // [name, arguments, answer, what the command left behind, and what that must be]
  const rows: Row[] = [
    ['layout-list', undefined, { count: 1, names: ['Model'], layouts: [{ name: 'Model', isModel: true, isActive: true, id: 0 }] }],
    ['LAYOUT-NEW', {}, { success: true, name: 'Layout1' }, (s) => s.tabs!.getLayouts().map((l) => l.name), ['Model', 'Layout1']],
    ['LAYOUT-NEW', { name: 'Sheet A' }, { success: true, name: 'Sheet A' }],
    ['LAYOUT-GET-CURRENT', undefined, { name: 'Model', isModel: true, id: 0 }],
    ['GETVAR', { name: 'tilemode' }, { value: 1, mode: 'mspace' }],
    ['GETVAR', { name: 'DIMSTYLE' }, { value: 'Standard' }],
    ['GETVAR', { name: 'LTSCALE' }, { value: 1 }],
    ['SETVAR', { name: 'GRIDMODE', value: 0 }, { success: true }, (s) => s.bridge.getSysvarValue('GRIDMODE'), 0],
    ['SETVAR', { name: 'TILEMODE', value: '0' }, { success: true }, (s) => [s.bridge.getSpaceMode().mode, s.spaces, s.outputs], ['pspace', ['pspace quiet'], []]],
    ['TILEMODE', { value: 0 }, { success: true }, (s) => s.executed, ['TILEMODE 0']],
    ['MSPACE', undefined, { success: true }, (s) => [s.spaces, s.outputs], [['mspace'], []]],
    ['PSPACE', undefined, { success: true }, (s) => [s.spaces, s.outputs], [['pspace'], ['PSPACE - 图纸空间模式']]],
    ['LINE', { points: [[0, 0], [10, 0], { x: 10, y: 10 }] }, { success: true }, (s) => s.counts().lines, 2],
    ['LINE', { points: [[0, 0], 'x'] }, { success: true }, (s) => s.counts().lines, 1],
    ['NEW', undefined, { success: true }, (s) => [s.spaces, s.bridge.pageLayouts(), s.bridge.layouts.nextId], [['mspace'], [{ id: 0, name: 'Model', is_model: true, tab_order: 0 }], 1]],
    ['LIMITS', { min: { x: -5, y: 2.5 }, max: [420, 297] }, { success: true }, (s) => s.run('LIMITS-GET'), { min: { x: -5, y: 2.5 }, max: { x: 420, y: 297 } }],
    ['LIMITS-GET', undefined, { min: { x: 0, y: 0 }, max: { x: 297, y: 210 } }],
    ['PAGESETUP-GET', undefined, { success: false, error: 'No page setup configured' }],
    ['PAGESETUP-GET', { layout: 'Nowhere' }, { success: false, error: 'Layout not found or no page setup configured' }],
    ['PAGESETUP', {}, { success: false, error: 'PlotEngine not initialized' }],
    ['PAGESETUP-DIALOG', {}, { success: false, error: 'PlotEngine not initialized' }],
    [
      'PAGESETUP',
      { paper: 'A3', orientation: 'portrait', scale: 2, offsetX: 5, margins: { left: 1 } },
      { success: true },
      (s) => [s.run('PAGESETUP-GET'), s.plotting!.plot.getPageSetup().paperSize.name, s.plotting!.plot.getPageSetup().offsetX],
      [{ paper: 'A3', orientation: 'portrait', scale: 2, offsetX: 5, offsetY: 0, margins: { top: 10, right: 10, bottom: 10, left: 1 } }, 'A3', 5],
    ],
    [
      'PAGESETUP',
      { layout: 'layout1', paper: 'A2' },
      { success: true },
      (s) => [s.run('PAGESETUP-GET', { layout: 'layout1' }).paper, s.plotting!.plot.getConfiguredLayoutNames()],
      ['A2', ['layout1']],
    ],
    [
      'PLOT',
      {},
      { paperSize: 'A4', orientation: 'landscape', pageWidth: 297, pageHeight: 210, entityCount: 3, success: true },
    ],
    ['PLOT', { layout: 'Nowhere' }, { success: false, error: 'Layout not found' }],
    ['ATTDEF', { tag: 'title' }, { success: true, message: 'ATTDEF: defined attribute title', tag: 'title' }, (s) => s.source.attributes.blocks.get(MODEL_SPACE_BLOCK)?.attributeDefs, [{ tag: 'TITLE', prompt: 'title', defaultValue: '' }]],
    ['ATTDEF', {}, { success: true, message: 'ATTDEF: attribute definition dialog opened' }, (s) => s.shownDialogs, ['define']],
    ['ATTEDIT', {}, { success: true, message: 'ATTEDIT: editing 0 attributes', count: 0 }, (s) => s.shownDialogs, ['edit ']],
    ['ATTSYNC', {}, { success: true, message: 'ATTSYNC: synced 0 inserts, added 0 attrs, removed 0 attrs', synced: 0, added: 0, removed: 0 }],
    ['ATTVISIBLE', {}, { success: true, message: 'ATTVISIBLE: toggled to false', visible: false }],
    ['ATTVISIBLE', { visible: false }, { success: true, message: 'ATTVISIBLE: attributes hidden', visible: false }],
    ['ATTVISIBLE', { visible: true }, { success: true, message: 'ATTVISIBLE: attributes shown', visible: true }],
    [
      'INSERT',
      { blockName: 'DOOR', x: 3, y: 4, attributes: { W: '900' } },
      { success: true, message: 'INSERT: block DOOR at (3, 4)', blockName: 'DOOR', x: 3, y: 4, insertId: 'INSERT_1', attributes: { W: '900' }, hasAttributes: true },
      (s) => s.source.attributes.blocks.get('DOOR')?.name,
      'DOOR',
    ],
    [
      'DIMSTYLE',
      { preset: 'ISO-25' },
      { success: true, message: 'DIMSTYLE: applied preset ISO-25', preset: 'ISO-25' },
      (s) => ['DIMSCALE', 'DIMTXT', 'DIMASZ'].map((n) => s.bridge.getSysvarNumber(n)),
      [1, 2.5, 2.5],
    ],
    [
      'DIMSTYLE',
      { preset: 'Architectural', name: 'Arch' },
      { success: true, message: 'DIMSTYLE: applied preset Architectural', preset: 'Architectural' },
      (s) => ['DIMTXT', 'DIMASZ', 'DIMSTYLE'].map((n) => s.bridge.getSysvarValue(n)),
      [0.125, 0.125, 'Arch'],
    ],
    [
      'DIMSTYLE',
      { preset: 'Nonesuch', arrowSize: 4 },
      { success: true, message: 'DIMSTYLE: applied preset Nonesuch', preset: 'Nonesuch' },
      (s) => [s.bridge.getSysvarNumber('DIMASZ'), s.bridge.getSysvarNumber('DIMTXT')],
      [4, null],
    ],
    [
      'DIMSTYLE',
      {},
      { success: true, message: 'DIMSTYLE: dimension style dialog opened', style: { dimscale: 1, dimtxt: 2.5 } },
      (s) => s.counts().dimDialogs,
      1,
    ],
    ['DIMSTYLE', { dimscale: 2, textHeight: 3.5 }, { success: true, message: 'DIMSTYLE: dimension style dialog opened', style: { dimscale: 2, dimtxt: 3.5 } }],
    [
      'DIMLINEAR',
      { x1: 0, y1: 0, x2: 10, y2: 0, offsetY: 5 },
      { success: true, message: 'DIMLINEAR: created dimension from (0,0) to (10,0)' },
      (s) => s.bridge.getFrontendDimensions().map((d) => [d.id, d.textPoint]),
      [['dim_1', { x: 5, y: 5 }]],
    ],
    ['DIMALIGNED', { x1: 0, y1: 0, x2: 3, y2: 4 }, { success: true, message: 'DIMALIGNED: created aligned dimension from (0,0) to (3,4)' }],
    ['DIMEDIT', { dimensionId: 'nope' }, { success: false, error: 'Dimension not found' }],
    ['DIMEDIT', { dimensionId: 'e-dim-ok' }, { success: true, message: 'DIMEDIT: Home applied to e-dim-ok' }, (s) => s.sent, ['e-dim-ok textPoint={"x":4,"y":2}']],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'New', newText: '<>mm' }, { success: true, message: 'DIMEDIT: New applied to e-dim-ok' }, (s) => s.sent, ['e-dim-ok customText=<>mm']],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'Rotate', rotation: 30 }, { success: true, message: 'DIMEDIT: Rotate applied to e-dim-ok' }, (s) => s.sent, ['e-dim-ok textRotation=30']],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'New' }, { success: false, error: 'newText required for mode=New' }],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'Rotate' }, { success: false, error: 'rotation required for mode=Rotate' }],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'X' }, { success: false, error: 'Unknown mode: X' }],
    ['DIMEDIT', { dimensionId: 'e-dim' }, { success: false, error: 'DIMEDIT failed: Unknown property: textPoint' }],
    [
      'VIEWPORT',
      undefined,
      { success: true, viewportId: anyViewport, message: expect.stringMatching(/^VIEWPORT: created viewport viewport-/) },
      (s) => s.viewports!.getViewportsForLayout('Model').map(({ x, y, width, height }) => [x, y, width, height]),
      [[0, 0, 100, 75]],
    ],
    ['PAN', undefined, { success: true }, (s) => s.executed, ['PAN']],
    ['MVIEW', {}, { success: true, viewportId: anyViewport, message: expect.stringMatching(/^已创建视口 viewport-\S+$/) }],
    [
      'MVIEW',
      { subcommand: 'create', args: [10, 20, 30, 40] },
      { success: true, viewportId: anyViewport, message: expect.stringMatching(/^已创建视口 viewport-\S+ \(10,20 30x40\)$/) },
      (s) => s.counts().overlaySyncs,
      1,
    ],
    ['MVIEW', { action: 'CREATE', width: 50 }, { success: true, viewportId: anyViewport, message: expect.stringMatching(/ \(0,0 50x75\)$/) }],
    ['MVIEW', { subcommand: 'LIST' }, { success: true, viewports: [], message: '视口列表 (0 个)' }],
    ['MVIEW', { subcommand: 'X' }, { success: false, message: '未知 MVIEW 子命令: X' }],
    ['MVIEW', { subcommand: 'SELECT' }, { success: false, message: '用法: MVIEW SELECT <视口ID>' }],
    ['MVIEW', { subcommand: 'DELETE', id: 'viewport-9' }, { success: false, message: '视口 viewport-9 未找到' }],
    ['FOO', {}, { success: false, error: 'Unknown test command: FOO' }],
    ['no-such', {}, { success: false, error: 'Unknown test command: no-such' }],
  ];

  it.each(rows)('%s %j', async (name, args, answer, left, expected) => {
    const s = await setup();
    expect(s.run(name, args)).toEqual(answer);
    if (left) expect(left(s)).toEqual(expected);
  });
});

describe('layouts through the tabs', () => {
  it('add, activate, rename and delete a layout by name or id', async () => {
    const s = await setup();
    s.run('LAYOUT-NEW', { name: 'A' });
    expect(s.run('LAYOUT-SET-CURRENT', { name: 'A' })).toEqual({ success: true });
    expect(s.run('LAYOUT-GET-CURRENT')).toMatchObject({ name: 'A', isModel: false });
    expect(s.run('GETVAR', { name: 'TILEMODE' })).toEqual({ value: 0, mode: 'pspace' });
    const id = s.run('LAYOUT-GET-CURRENT').id;
    expect(s.run('LAYOUT-RENAME', { id, newName: 'B' })).toEqual({ success: true });
    expect(s.run('LAYOUT-RENAME', { oldName: 'B', newName: 'C' })).toEqual({ success: true });
    expect(s.run('LAYOUT-RENAME', { oldName: 'B', newName: 'D' })).toEqual({ success: false, error: 'Layout not found' });
    expect(s.run('LAYOUT-ACTIVATE', { name: 'Model' })).toEqual({ success: true });
    expect(s.run('LAYOUT-DEL', { name: 'C' })).toEqual({ success: true });
    expect(s.run('LAYOUT-LIST').names).toEqual(['Model']);
  });

  it('answer empty or failing without layout tabs', async () => {
    const s = await setup({ tabs: false });
    expect(s.run('LAYOUT-LIST')).toEqual({ count: 0, names: [], layouts: [] });
    expect(s.run('LAYOUT-GET-CURRENT')).toEqual({ name: 'Model', isModel: true });
    expect(s.run('LAYOUT-NEW', { name: 'A' })).toEqual({ success: false, error: 'LayoutTabs not initialized' });
  });
});

describe('the viewport sub-commands on one viewport', () => {
  it('select, lock, scale, aim and clip it, then delete it', async () => {
    const s = await setup();
    s.run('LAYOUT-NEW', { name: 'Sheet' });
    s.run('LAYOUT-SET-CURRENT', { name: 'Sheet' });
    const id = String(s.run('MVIEW', { subcommand: 'CREATE', x: 5, y: 5 }).viewportId);
    const mview = (subcommand: string, args: unknown) => s.run('MVIEW', { subcommand, args });
    expect(mview('sel', { id })).toEqual({ success: true, message: `已选择视口 ${id}` });
    expect(mview('SCALE', [id, '1/48xp'])).toEqual({ success: true, message: `视口 ${id} 比例设为 1:${1 / 48}` });
    expect(s.viewports!.getViewport(id)!.scale).toBeCloseTo(0.0208333, 6);
    expect(mview('CAMERA', { id, targetX: 7, targetY: '-2' })).toEqual({ success: true, message: `视口 ${id} 相机目标设为 (7, -2)` });
    expect(mview('CLIP', [id, 1, 2])).toEqual({ success: true, message: `视口 ${id} 裁剪设为 (1,2)-(100,100)` });
    expect(mview('LOCK', { id })).toEqual({ success: true, message: `视口 ${id} 已锁定` });
    expect(s.run('PAN')).toEqual({ success: false, message: 'Viewport is locked' });
    expect(s.executed).toEqual([]);
    expect(mview('LIST', {})).toEqual({
      success: true,
      viewports: [{ id, x: 5, y: 5, width: 100, height: 75, scale: 1 / 48, locked: true }],
      message: '视口列表 (1 个)',
    });
    expect(s.viewports!.getViewport(id)).toMatchObject({ layoutId: 'Sheet', cameraTarget: { x: 7, y: -2 }, clipBounds: { minX: 1, minY: 2, maxX: 100, maxY: 100 } });
    expect(mview('LOCK', { id, locked: false })).toEqual({ success: true, message: `视口 ${id} 已解锁` });
    expect(mview('DELETE', [id])).toEqual({ success: true, message: `已删除视口 ${id}` });
    expect(s.viewports!.getAllViewports()).toEqual([]);
  });

  it.each([
    ['SCALE', ['0'], '无效的比例值: 0'],
    ['SCALE', ['-2'], '无效的比例值: -2'],
    ['SCALE', ['1/0xp'], '无效的比例值: 1/0xp'],
    ['SCALE', ['abc'], '无效的比例值: abc'],
    ['CAMERA', ['x', 0], '无效的相机目标坐标'],
    ['CLIP', [0, 0, 'wide'], '无效的裁剪边界'],
    ['LOCK', ['maybe'], '无效的锁定值: maybe'],
  ])('MVIEW %s %j is refused with %s and changes nothing', async (subcommand, rest, message) => {
    const s = await setup();
    const id = String(s.run('MVIEW', {}).viewportId);
    const before = snapshot(s);
    expect(s.run('MVIEW', { subcommand, args: [id, ...rest] })).toEqual({ success: false, message });
    expect(snapshot(s)).toBe(before);
  });

  it.each([
    ['1/48xp', 1 / 48],
    ['2XP', 2],
    ['0.5', 0.5],
    ['100', 100],
    ['1/2/3xp', null],
    ['xp', null],
  ])('reads the scale %s as %s', (text, value) => {
    expect(parseViewportScale(text)).toBe(value);
  });

  it('answer the missing manager', async () => {
    const s = await setup({ viewports: false });
    expect(s.run('MVIEW', { subcommand: 'LIST' })).toEqual({ success: false, message: 'ViewportManager not initialized' });
    expect(s.run('VIEWPORT')).toEqual({ success: false, error: 'ViewportManager not initialized' });
  });
});

describe('attributes through the dialog and the stores', () => {
  it.each([
    [true, [{ tag: 'TITLE', prompt: 'Title?', defaultValue: 'Plan' }, { tag: 'NO', prompt: 'Number?', defaultValue: '1' }]],
    [false, undefined],
  ])('ATTDEF without a tag defines the dialog definitions only when confirmed (%s)', async (accepted, stored) => {
    const s = await setup();
    s.run('ATTDEF');
    s.closeDialog(accepted);
    expect(s.source.attributes.blocks.get(MODEL_SPACE_BLOCK)?.attributeDefs).toEqual(stored);
  });

  it('INSERT takes the block defaults, ATTEDIT edits the selected inserts, ATTSYNC follows the definitions', async () => {
    const s = await setup();
    s.run('ATTDEF', { tag: 'A', default: 'a' });
    s.run('ATTDEF', { tag: 'B', prompt: 'B?', default: 'b' });
    s.source.attributes.blocks.setCurrentBlock('OTHER');
    const first = s.run('INSERT', { blockName: MODEL_SPACE_BLOCK, x: 0, y: '1' });
    expect(first).toMatchObject({ insertId: 'INSERT_1', attributes: { A: 'a', B: 'b' }, hasAttributes: true, y: 1 });
    expect(s.run('INSERT', { blockName: 'EMPTY', x: 1, y: 1 })).toMatchObject({ attributes: {}, hasAttributes: false });
    s.select(['INSERT_1', 'engine-id']);
    expect(s.run('ATTEDIT')).toEqual({ success: true, message: 'ATTEDIT: editing 2 attributes', count: 2 });
    expect(s.shownDialogs).toEqual(['edit A=a,B=b']);
    s.saveDialog([
      { tag: 'A', value: 'x' },
      { tag: 'B', value: 'y' },
    ]);
    expect(s.source.attributes.inserts.get('INSERT_1')!.attributes).toEqual({ A: 'x', B: 'y' });
    expect(s.counts().zooms).toBe(1);
    s.source.attributes.blocks.getOrCreate(MODEL_SPACE_BLOCK).attributeDefs.splice(0, 1);
    expect(s.run('ATTSYNC', { blockName: MODEL_SPACE_BLOCK })).toMatchObject({ synced: 1, added: 0, removed: 1 });
  });

  it('answer the missing dialog', async () => {
    const s = await setup({ dialog: false });
    expect(s.run('ATTDEF')).toEqual({ success: false, error: 'Attribute dialog not available' });
    expect(s.run('ATTEDIT')).toEqual({ success: false, error: 'Attribute dialog not available' });
  });
});

describe('dimensions on the page', () => {
  it('DIMEDIT edits a page dimension in place, whatever the engine says', async () => {
    const s = await setup();
    s.run('DIMLINEAR', { x1: 0, y1: 0, x2: 10, y2: 0, offsetY: 5 });
    expect(s.run('DIMEDIT', { dimensionId: 'dim_1', mode: 'Home' })).toEqual({ success: true, message: 'DIMEDIT: Home applied to dim_1' });
    expect(s.run('DIMEDIT', { dimensionId: 'dim_1', mode: 'New', newText: 'X' })).toEqual({ success: true, message: 'DIMEDIT: New applied to dim_1' });
    expect(s.run('DIMEDIT', { dimensionId: 'dim_1', mode: 'Rotate', rotation: '45' })).toEqual({ success: true, message: 'DIMEDIT: Rotate applied to dim_1' });
    expect(s.bridge.getFrontendDimension('dim_1')).toMatchObject({ textPoint: { x: 5, y: 0 }, customText: 'X', text: 'X', textRotation: 45 });
    expect(s.sent).toEqual(['dim_1 textPoint={"x":5,"y":0}', 'dim_1 customText=X', 'dim_1 textRotation=45']);
  });

  it.each([
    ['refuses', () => '{"status":"error","message":"bad"}'],
    [
      'throws',
      () => {
        throw new Error('boom');
      },
    ],
  ])('DIMLINEAR fails when the engine %s', async (_how, dimLinear) => {
    const s = await setup({ dimLinear });
    expect(s.run('DIMLINEAR', { x1: 0, y1: 0, x2: 1, y2: 0 })).toMatchObject({ success: false });
  });
});

describe('bad input', () => {
  const bad: [string, Record<string, unknown> | undefined][] = [
    ['GETVAR', {}],
    ['SETVAR', { name: 'GRIDMODE' }],
    ['TILEMODE', { value: 2 }],
    ['TILEMODE', {}],
    ['LINE', { points: [[1, 1]] }],
    ['LINE', { points: 'no' }],
    ['LIMITS', { min: { x: 0, y: 0 } }],
    ['LIMITS', { min: { x: 'a', y: 0 }, max: { x: 1, y: 1 } }],
    ['LIMITS', { layout: 'Nowhere', min: [0, 0], max: [1, 1] }],
    ['LAYOUT-DELETE', {}],
    ['LAYOUT-DELETE', { name: 'Nowhere' }],
    ['LAYOUT-DELETE', { name: 'Model' }],
    ['LAYOUT-SET-CURRENT', { name: 'Nowhere' }],
    ['LAYOUT-RENAME', { oldName: 'Model', newName: 'X' }],
    ['LAYOUT-RENAME', { newName: 'X' }],
    ['LAYOUT-RENAME', { oldName: 'Model' }],
    ['PAGESETUP', { paper: 'A3', scale: 'big' }],
    ['PAGESETUP', { paper: 'A3', scale: 0 }],
    ['PAGESETUP', { paper: 'A3', orientation: 'sideways' }],
    ['PAGESETUP', { paper: 'A3', margins: { left: 'x' } }],
    ['PAGESETUP', { paper: 'A3', margins: 5 }],
    ['INSERT', { x: 0, y: 0 }],
    ['INSERT', { blockName: 'B', x: 'left', y: 0 }],
    ['INSERT', { blockName: 'B', x: 0 }],
    ['INSERT', { blockName: 'B', x: 0, y: 0, attributes: ['A'] }],
    ['ATTVISIBLE', { visible: 'perhaps' }],
    ['DIMSTYLE', { dimscale: 'huge', preset: 'ISO-25' }],
    ['DIMLINEAR', { x1: 0, y1: 0, x2: 1 }],
    ['DIMALIGNED', { x1: 0, y1: 0, x2: 1, y2: 'one' }],
    ['DIMEDIT', {}],
    ['DIMEDIT', { dimensionId: 'e-dim-ok', mode: 'Rotate', rotation: 'quarter' }],
    ['MVIEW', { subcommand: 'CREATE', args: [0, 0, -1, 5] }],
    ['MVIEW', { subcommand: 'LOCK' }],
    ['MVIEW', { subcommand: 'SCALE', args: ['viewport-x', 2] }],
    ['MVIEW', { subcommand: 'CAMERA', id: 'viewport-x' }],
    ['MVIEW', { subcommand: 'CLIP', id: 'viewport-x' }],
    ['MVIEW', { subcommand: 42 }],
    ['LAYOUT-LIST', null as never],
    ['__proto__', {}],
    ['toString', {}],
  ];

  it.each(bad)('%s %j answers a failure and changes nothing', async (name, args) => {
    const s = await setup();
    s.run('LAYOUT-NEW', { name: 'Layout1' });
    const before = snapshot(s);
    let answer: Record<string, unknown> = {};
    expect(() => (answer = s.run(name, args))).not.toThrow();
    if (name === 'LAYOUT-LIST') {
      expect(answer.count).toBe(2);
    } else {
      expect(answer.success).toBe(false);
      expect(typeof (answer.error ?? answer.message)).toBe('string');
    }
    expect(snapshot(s)).toBe(before);
  });
});

describe('the window properties', () => {
  it('publish the engine, the renderer, the stores and the hook object', async () => {
    const s = await setup();
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, s.source);
    const hooks = target.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect(Object.keys(target).sort()).toEqual(['__cad_engine', '__cad_renderer', '__cad_test_hooks', 'blockStore', 'handleINSERT']);
    expect(Object.keys(hooks).sort()).toEqual(
      [
        'entityCount', 'selectionCount', 'selectionIds', 'undoRedoState', 'mdiState', 'sysvar', 'bridge', 'overlay', 'setOverlay', 'renderSync',
        'entityCacheKey', 'hatchCacheSize', 'renderBackend', 'webglStats', 'executeCommand', 'dwgGuideVisible', 'showDwgConverterGuide',
        'blockStore', 'insertStore', 'getAttributesVisible', 'getEntities', 'getDisplayList', 'getEngine', 'worldToScreen', 'getViewport',
        'getActiveViewportId', 'getViewportsForLayout',
      ].sort(),
    );
    expect(target.blockStore).toBe(s.source.attributes.blocks);
    expect(hooks.blockStore).toBe(s.source.attributes.blocks);
    expect(hooks.insertStore).toBe(s.source.attributes.inserts);
    expect([hooks.renderBackend!(), hooks.entityCacheKey!(), hooks.hatchCacheSize!(), hooks.webglStats!(), hooks.overlay!()]).toEqual(['canvas', '', 0, null, null]);
    expect(hooks.mdiState!()).toEqual({ count: 0, titles: [], active: null });
    expect((target.__cad_engine as { dataVersion(): number }).dataVersion()).toBe(1);
    expect(hooks.executeCommand!('layout-list')).toMatchObject({ count: 1 });
  });

  it('count page dimensions and inserts on top of the engine, and list entities without the engine dimensions', async () => {
    const s = await setup();
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, s.source);
    const hooks = target.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    s.run('DIMLINEAR', { x1: 0, y1: 0, x2: 10, y2: 0 });
    s.run('INSERT', { blockName: 'B', x: 0, y: 0 });
    s.run('INSERT', { blockName: 'B', x: 1, y: 0 });
    expect(hooks.entityCount!()).toBe(0 + 1 + 2);
    expect((hooks.getEntities!() as { id: string; type: string }[]).map((e) => [e.id, e.type])).toEqual([
      ['line-1', 'Line'],
      ['dim_1', 'Dimension'],
    ]);
    expect((hooks.getDisplayList!() as unknown[]).length).toBe(3);
    expect((hooks.getEngine!() as { updateEntity(id: string, f: object): boolean }).updateEntity('dim_1', { text: 'T' })).toBe(true);
    expect(s.bridge.getFrontendDimension('dim_1')!.text).toBe('T');
  });

  it('handleINSERT asks the values of a known block in order, and nothing for an unknown one', async () => {
    const s = await setup();
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, s.source);
    s.run('ATTDEF', { tag: 'A', prompt: 'A?', default: '1' });
    const handle = target.handleINSERT as (name: string, ask: (prompt: string, fallback: string) => string) => Promise<unknown>;
    expect(await handle(MODEL_SPACE_BLOCK, (prompt, fallback) => `${prompt}${fallback}`)).toEqual({ blockName: MODEL_SPACE_BLOCK, attributes: { A: 'A?1' } });
    expect(await handle('NONE', () => 'x')).toBeNull();
  });

  it('read the client viewports, and answer nothing without them', async () => {
    const s = await setup();
    const made = s.viewports!.createViewport('Layout1', 0, 0, 100, 75);
    const target: Record<string, unknown> = {};
    exposeTestHooks(target, s.source);
    const hooks = target.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect(hooks.getViewport!(made.id)).toEqual(made);
    expect(hooks.getViewport!('nope')).toBeNull();
    expect(hooks.getActiveViewportId!()).toBe(made.id);
    expect(hooks.getViewportsForLayout!('Layout1')).toEqual([made]);

    const bare: Record<string, unknown> = {};
    exposeTestHooks(bare, (await setup({ viewports: false })).source);
    const none = bare.__cad_test_hooks as Record<string, (...args: unknown[]) => unknown>;
    expect([none.getViewport!(made.id), none.getActiveViewportId!(), none.getViewportsForLayout!('Layout1')]).toEqual([null, null, []]);
  });
});
