// The structured commands on layouts, page setups, limits and plotting: they
// act through the layout tabs, the bridge's page-setup store and the plot
// engine, as the tabs, the page-setup dialog and the plot preview do.
import type { Orientation, PageSetup } from '../../bridge/types';
import { finiteNumber, isObject } from '../../values/jsonValues';
import { BadArgument, failed, numberArg, requiredPoint, requiredText, textArg, type Answer, type Arguments } from './hookArguments';
import type { HookCommand, HookSource } from './hookSource';

const NO_TABS = 'LayoutTabs not initialized';
const NO_PLOT = 'PlotEngine not initialized';
const LAYOUT_NOT_FOUND = 'Layout not found';
const DEFAULT_MARGIN = 10;

function layoutList(source: HookSource): Answer {
  const tabs = source.layoutTabs();
  if (!tabs) return { count: 0, names: [], layouts: [] };
  const layouts = tabs.getLayouts().map(({ name, isModel, isActive, id }) => ({ name, isModel, isActive, id }));
  return { count: layouts.length, names: layouts.map((layout) => layout.name), layouts };
}

function layoutNew(source: HookSource, args: Arguments): Answer {
  const tabs = source.layoutTabs();
  if (!tabs) return failed(NO_TABS);
  const given = textArg(args, 'name');
  const name = tabs.addLayout(given === undefined || given.trim() === '' ? undefined : given);
  return { success: true, name };
}

function layoutDelete(source: HookSource, args: Arguments): Answer {
  const tabs = source.layoutTabs();
  if (!tabs) return failed(NO_TABS);
  const name = requiredText(args, 'name');
  if (!tabs.getLayouts().some((tab) => tab.name === name)) return failed(LAYOUT_NOT_FOUND);
  return tabs.removeLayout(name) ? { success: true } : failed('The Model layout cannot be deleted');
}

/** Makes the named layout current; false for a layout the tabs do not hold. */
function activate(source: HookSource, name: string): boolean {
  const tabs = source.layoutTabs();
  if (!tabs) return name === 'Model';
  return tabs.activateLayout(name);
}

function layoutSetCurrent(source: HookSource, args: Arguments): Answer {
  if (!source.layoutTabs()) return failed(NO_TABS);
  return activate(source, requiredText(args, 'name')) ? { success: true } : failed(LAYOUT_NOT_FOUND);
}

function layoutRename(source: HookSource, args: Arguments): Answer {
  const tabs = source.layoutTabs();
  if (!tabs) return failed(NO_TABS);
  const newName = requiredText(args, 'newName');
  const id = numberArg(args, 'id');
  const oldName = textArg(args, 'oldName');
  const target = tabs.getLayouts().find((tab) => (oldName !== undefined ? tab.name === oldName : tab.id === id));
  if (!target || (oldName === undefined && id === undefined)) return failed(LAYOUT_NOT_FOUND);
  return tabs.renameLayout(target.name, newName) ? { success: true } : failed('Layout cannot be renamed to ' + newName);
}

function layoutGetCurrent(source: HookSource): Answer {
  const active = source.layoutTabs()?.getActiveLayout();
  if (!active) return { name: 'Model', isModel: true };
  return { name: active.name, isModel: active.isModel, id: active.id };
}

/** The engine layout's id: the entry of that name, else the one whose name differs only in letter case. */
function layoutIdNamed(source: HookSource, name: string | undefined): { id: number; found: boolean } {
  const answer = source.bridge.layoutList();
  const entries = Array.isArray(answer.layouts) ? answer.layouts.filter(isObject) : [];
  const current = finiteNumber(answer.current_id) ?? source.bridge.layouts.currentId;
  if (name === undefined) return { id: current, found: true };
  const entry =
    entries.find((layout) => layout.name === name) ??
    entries.find((layout) => typeof layout.name === 'string' && layout.name.toLowerCase() === name.toLowerCase());
  const id = entry ? finiteNumber(entry.id) : null;
  return id === null ? { id: current, found: false } : { id, found: true };
}

function orientationArg(args: Arguments): Orientation {
  const given = textArg(args, 'orientation');
  if (given === undefined) return 'landscape';
  const lower = given.toLowerCase();
  if (lower !== 'landscape' && lower !== 'portrait') throw new BadArgument('orientation must be portrait or landscape');
  return lower;
}

function marginsArg(args: Arguments): { left: number; right: number; top: number; bottom: number } {
  const given = args.margins;
  if (given !== undefined && given !== null && !isObject(given)) throw new BadArgument('margins must be {left, right, top, bottom}');
  const margins = isObject(given) ? given : {};
  const side = (key: string) => numberArg(margins, key, DEFAULT_MARGIN);
  return { left: side('left'), right: side('right'), top: side('top'), bottom: side('bottom') };
}

function pageSetup(source: HookSource, args: Arguments): Answer {
  const valued = ['layout', 'paper', 'orientation', 'margins'].some((key) => args[key] !== undefined && args[key] !== null);
  const plotting = source.plotting();
  if (!valued) {
    if (!plotting?.dialog) return failed(NO_PLOT);
    plotting.dialog.show();
    return { success: true, dialogOpened: true };
  }
  // Every argument is read before anything changes.
  const layoutName = textArg(args, 'layout');
  const paper = textArg(args, 'paper') ?? 'A4';
  const orientation = orientationArg(args);
  const scale = numberArg(args, 'scale', 1);
  if (scale <= 0) throw new BadArgument('scale must be above 0');
  const margins = marginsArg(args);
  const offsetX = numberArg(args, 'offsetX', 0);
  const offsetY = numberArg(args, 'offsetY', 0);

  const { bridge } = source;
  const { id } = layoutIdNamed(source, layoutName);
  const setup: PageSetup = {
    paper_size: paper,
    orientation,
    plot_scale: scale,
    offset_x: offsetX,
    offset_y: offsetY,
    margin_left: margins.left,
    margin_right: margins.right,
    margin_top: margins.top,
    margin_bottom: margins.bottom,
  };
  try {
    bridge.setLayoutPageSetup(id, setup);
  } catch {
    // the engine's refusal is not reported: the page keeps the setup
  }
  if (plotting) {
    const plot = plotting.plot;
    plot.setPaperSize(paper);
    plot.setPageSetup({ orientation, scale, offsetX, offsetY });
    if (layoutName !== undefined) plot.setLayoutPageSetup(layoutName, plot.getPageSetup());
  }
  if (layoutName !== undefined) bridge.rememberPageSetupByName(layoutName, setup);
  source.render();
  return { success: true };
}

const isSetup = (value: unknown): value is PageSetup => isObject(value) && typeof value.paper_size === 'string';

function pageSetupGet(source: HookSource, args: Arguments): Answer {
  const { bridge } = source;
  const layoutName = textArg(args, 'layout');
  let setup: unknown = null;
  if (layoutName !== undefined) {
    setup = bridge.getLayoutPageSetupByName(layoutName);
    const named = layoutIdNamed(source, layoutName);
    if (!isSetup(setup) && named.found) setup = bridge.getLayoutPageSetup(named.id);
    if (!isSetup(setup)) return failed('Layout not found or no page setup configured');
  } else {
    setup = bridge.getLayoutPageSetup(layoutIdNamed(source, undefined).id);
    if (!isSetup(setup)) return failed('No page setup configured');
  }
  const number = (value: unknown, fallback: number) => finiteNumber(value) ?? fallback;
  return {
    paper: setup.paper_size || 'A4',
    orientation: setup.orientation ?? 'landscape',
    scale: number(setup.plot_scale, 1),
    offsetX: number(setup.offset_x, 0),
    offsetY: number(setup.offset_y, 0),
    margins: {
      top: number(setup.margin_top, DEFAULT_MARGIN),
      right: number(setup.margin_right, DEFAULT_MARGIN),
      bottom: number(setup.margin_bottom, DEFAULT_MARGIN),
      left: number(setup.margin_left, DEFAULT_MARGIN),
    },
  };
}

function pageSetupDialog(source: HookSource): Answer {
  const dialog = source.plotting()?.dialog;
  if (!dialog) return failed(NO_PLOT);
  dialog.show();
  return { success: true };
}

function plot(source: HookSource, args: Arguments): Answer {
  const plotting = source.plotting();
  if (!plotting) return failed(NO_PLOT);
  const layout = textArg(args, 'layout');
  if (layout !== undefined && !activate(source, layout)) return failed(LAYOUT_NOT_FOUND);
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

function limits(source: HookSource, args: Arguments): Answer {
  const min = requiredPoint(args, 'min');
  const max = requiredPoint(args, 'max');
  const layout = textArg(args, 'layout');
  if (layout !== undefined && !activate(source, layout)) return failed(LAYOUT_NOT_FOUND);
  source.bridge.setSysvar('LIMMIN', `${min.x},${min.y}`);
  source.bridge.setSysvar('LIMMAX', `${max.x},${max.y}`);
  source.render();
  return { success: true };
}

/** An "x,y" text as a point, else the fallback. */
function xyText(text: string | null, fallback: { x: number; y: number }): { x: number; y: number } {
  const parts = (text ?? '').split(',').map((part) => finiteNumber(part.trim()));
  const [x, y] = parts;
  return parts.length === 2 && x !== null && x !== undefined && y !== null && y !== undefined ? { x, y } : fallback;
}

function limitsGet(source: HookSource): Answer {
  return {
    min: xyText(source.bridge.getSysvarString('LIMMIN'), { x: 0, y: 0 }),
    max: xyText(source.bridge.getSysvarString('LIMMAX'), { x: 297, y: 210 }),
  };
}

export const LAYOUT_HOOKS: Record<string, HookCommand> = {
  'LAYOUT-LIST': layoutList,
  'LAYOUT-NEW': layoutNew,
  'LAYOUT-DELETE': layoutDelete,
  'LAYOUT-DEL': layoutDelete,
  'LAYOUT-SET-CURRENT': layoutSetCurrent,
  'LAYOUT-ACTIVATE': layoutSetCurrent,
  'LAYOUT-RENAME': layoutRename,
  'LAYOUT-GET-CURRENT': layoutGetCurrent,
  PAGESETUP: pageSetup,
  'PAGESETUP-GET': pageSetupGet,
  'PAGESETUP-DIALOG': pageSetupDialog,
  PLOT: plot,
  LIMITS: limits,
  'LIMITS-GET': limitsGet,
};
