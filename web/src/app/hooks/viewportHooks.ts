// The structured commands on the page's paper-space viewports (VIEWPORT, the
// MVIEW sub-commands) and the pan tool, which a locked viewport refuses. They
// act on the active layout's viewports through the viewport manager; every
// change brings the overlays in line and redraws.
import type { ViewportManager } from '../../layouts/viewportManager';
import { finiteNumber, isObject } from '../../values/jsonValues';
import type { Answer, Arguments } from './hookArguments';
import { activeLayoutName, type HookCommand, type HookSource } from './hookSource';

const NO_MANAGER = 'ViewportManager not initialized';

/** An MVIEW argument by name, or by position when the arguments are a list. */
type Read = (name: string | readonly string[], position: number) => unknown;

function readerOf(given: unknown): Read {
  if (Array.isArray(given)) return (_name, position) => given[position];
  const named: Arguments = isObject(given) ? given : {};
  return (name) => {
    for (const key of typeof name === 'string' ? [name] : name) if (named[key] !== undefined && named[key] !== null) return named[key];
    return undefined;
  };
}

/** Numbers read with their fallbacks; null when any given one is not a number. */
function numbers(read: Read, fields: readonly (readonly [string | readonly string[], number, number])[]): number[] | null {
  const values: number[] = [];
  for (const [name, position, fallback] of fields) {
    const value = read(name, position);
    const n = value === undefined ? fallback : finiteNumber(value);
    if (n === null) return null;
    values.push(n);
  }
  return values;
}

const refused = (message: string): Answer => ({ success: false, message });
const notFound = (id: string): Answer => refused(`视口 ${id} 未找到`);
const done = (message: string, more: Answer = {}): Answer => ({ success: true, ...more, message });

/**
 * A scale as typed: "1/48xp" or "2xp" (a fraction or a number before "xp"),
 * else a plain number; null unless it is a number above 0.
 */
export function parseViewportScale(text: string): number | null {
  const lower = text.trim().toLowerCase();
  const body = lower.endsWith('xp') ? lower.slice(0, -2) : lower;
  let value: number | null;
  if (lower.endsWith('xp') && body.includes('/')) {
    const [a, b, ...rest] = body.split('/');
    const top = finiteNumber(a);
    const bottom = finiteNumber(b);
    value = rest.length === 0 && top !== null && bottom !== null ? top / bottom : null;
  } else {
    value = finiteNumber(body);
  }
  return value !== null && Number.isFinite(value) && value > 0 ? value : null;
}

interface Sub {
  viewports: ViewportManager;
  layout: string;
  read: Read;
}

/** The sub-commands that name a viewport: the id is looked up first. */
function withViewport(word: string, run: (sub: Sub, id: string) => Answer): (sub: Sub) => Answer {
  return (sub) => {
    const given = sub.read('id', 0);
    if (given === undefined || String(given) === '') return refused(`用法: MVIEW ${word} <视口ID>`);
    const id = String(given);
    return sub.viewports.getViewport(id) ? run(sub, id) : notFound(id);
  };
}

function create({ viewports, layout, read }: Sub): Answer {
  const size = numbers(read, [
    ['x', 0, 0],
    ['y', 1, 0],
    [['w', 'width'], 2, 100],
    [['h', 'height'], 3, 75],
  ]);
  if (!size || size[2]! <= 0 || size[3]! <= 0) return refused('无效的视口参数');
  const [x, y, w, h] = size as [number, number, number, number];
  const made = viewports.createViewport(layout, x, y, w, h);
  return done(`已创建视口 ${made.id} (${x},${y} ${w}x${h})`, { viewportId: made.id });
}

const MVIEW_SUBS: Record<string, (sub: Sub) => Answer> = {
  '': ({ viewports, layout }) => {
    const made = viewports.createViewport(layout, 0, 0, 100, 75);
    return done(`已创建视口 ${made.id}`, { viewportId: made.id });
  },
  CREATE: create,
  DELETE: withViewport('DELETE', ({ viewports }, id) => {
    viewports.deleteViewport(id);
    return done(`已删除视口 ${id}`);
  }),
  LIST: ({ viewports, layout }) => {
    const list = viewports.getViewportsForLayout(layout).map(({ id, x, y, width, height, scale, locked }) => ({ id, x, y, width, height, scale, locked }));
    return done(`视口列表 (${list.length} 个)`, { viewports: list });
  },
  SELECT: withViewport('SELECT', ({ viewports }, id) => {
    viewports.selectViewport(id);
    return done(`已选择视口 ${id}`);
  }),
  LOCK: withViewport('LOCK', ({ viewports, read }, id) => {
    const given = read('locked', 1);
    const locked = given === undefined ? true : given === true || given === 'true' ? true : given === false || given === 'false' ? false : null;
    if (locked === null) return refused('无效的锁定值: ' + String(given));
    viewports.updateViewport(id, { locked });
    return done(`视口 ${id} ${locked ? '已锁定' : '已解锁'}`);
  }),
  SCALE: withViewport('SCALE', ({ viewports, read }, id) => {
    const given = read('scale', 1);
    const text = given === undefined ? '1' : String(given).toLowerCase();
    const scale = parseViewportScale(text);
    if (scale === null) return refused(`无效的比例值: ${text}`);
    viewports.updateViewport(id, { scale });
    return done(`视口 ${id} 比例设为 1:${scale}`);
  }),
  CAMERA: withViewport('CAMERA', ({ viewports, read }, id) => {
    const target = numbers(read, [
      ['targetX', 1, 0],
      ['targetY', 2, 0],
    ]);
    if (!target) return refused('无效的相机目标坐标');
    const [x, y] = target as [number, number];
    viewports.setViewportCamera(id, x, y);
    return done(`视口 ${id} 相机目标设为 (${x}, ${y})`);
  }),
  CLIP: withViewport('CLIP', ({ viewports, read }, id) => {
    const box = numbers(read, [
      ['minX', 1, 0],
      ['minY', 2, 0],
      ['maxX', 3, 100],
      ['maxY', 4, 100],
    ]);
    if (!box) return refused('无效的裁剪边界');
    const [minX, minY, maxX, maxY] = box as [number, number, number, number];
    viewports.setViewportClip(id, minX, minY, maxX, maxY);
    return done(`视口 ${id} 裁剪设为 (${minX},${minY})-(${maxX},${maxY})`);
  }),
};
MVIEW_SUBS.SEL = MVIEW_SUBS.SELECT!;

function mview(source: HookSource, args: Arguments): Answer {
  const viewports = source.viewports();
  if (!viewports) return refused(NO_MANAGER);
  const word = args.subcommand ?? args.action;
  const given = word === undefined || word === null ? '' : String(word);
  const run = MVIEW_SUBS[given.trim().toUpperCase()];
  if (!run) return refused(`未知 MVIEW 子命令: ${given}`);
  const answer = run({ viewports, layout: activeLayoutName(source), read: readerOf(args.args === undefined ? args : args.args) });
  if (answer.success === true) {
    source.syncViewportOverlays();
    source.render();
  }
  return answer;
}

function viewport(source: HookSource): Answer {
  const viewports = source.viewports();
  if (!viewports) return { success: false, error: NO_MANAGER };
  try {
    const made = viewports.createViewport(activeLayoutName(source), 0, 0, 100, 75);
    source.syncViewportOverlays();
    source.render();
    return { success: true, viewportId: made.id, message: `VIEWPORT: created viewport ${made.id}` };
  } catch (error) {
    return { success: false, error: `VIEWPORT failed: ${String(error)}` };
  }
}

function pan(source: HookSource): Answer {
  if (source.viewports()?.getActiveViewport()?.locked) return refused('Viewport is locked');
  source.execute('PAN');
  return { success: true };
}

export const VIEWPORT_HOOKS: Record<string, HookCommand> = { MVIEW: mview, VIEWPORT: viewport, PAN: pan };
