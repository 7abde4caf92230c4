// MVIEW, VIEWPORT and VPORTS: the page's paper-space viewports of the active
// layout ("Model" when no layout is active) from the command line — create,
// delete, select, list, scale and lock. Viewport ids keep the case they were
// typed in.
import { t, tRawHtml } from '../../i18n';
import type { ClientViewport } from '../../layouts/viewportManager';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea } from '../dispatcher';

export const DEFAULT_NEW_VIEWPORT = { x: 0, y: 0, width: 100, height: 75 } as const;

/** A word read as a number; a missing word or one that is not a number gives the fallback. */
function numberOr(word: string | undefined, fallback: number): number {
  const value = word === undefined || word.trim() === '' ? Number.NaN : Number(word);
  return Number.isFinite(value) ? value : fallback;
}

/** The rectangle of CREATE's four numbers; a width or height of 0 also takes its default. */
export function viewportRectangle(words: readonly (string | undefined)[]): { x: number; y: number; width: number; height: number } {
  const d = DEFAULT_NEW_VIEWPORT;
  const [x, y, width, height] = words;
  return {
    x: numberOr(x, d.x),
    y: numberOr(y, d.y),
    width: numberOr(width, d.width) || d.width,
    height: numberOr(height, d.height) || d.height,
  };
}

const plainNumber = (text: string): number => (text.trim() === '' ? Number.NaN : Number(text));

/**
 * A typed viewport scale: a value ending in XP (any case) is a paper-space
 * scale, a fraction a/b (b not 0) or a number before it; anything else a
 * plain number. Null for a value that gives no usable scale: a viewport's
 * scale divides its size, so it must be a finite number above 0.
 */
export function readViewportScale(text: string): number | null {
  let value: number;
  if (/xp$/i.test(text)) {
    const body = text.slice(0, -2);
    const fraction = /^([^/]*)\/([^/]*)$/.exec(body);
    if (fraction) {
      const a = plainNumber(fraction[1]!);
      const b = plainNumber(fraction[2]!);
      value = b === 0 ? Number.NaN : a / b;
    } else value = plainNumber(body);
  } else value = plainNumber(text);
  return Number.isFinite(value) && value > 0 ? value : null;
}

/** One line of LIST: id, "(x,y)" with one decimal, "widthxheight" without, " *" for the active one. */
export function viewportLine(viewport: ClientViewport, activeId: string | null): string {
  const place = `(${viewport.x.toFixed(1)},${viewport.y.toFixed(1)})`;
  const size = `${viewport.width.toFixed(0)}x${viewport.height.toFixed(0)}`;
  return `${viewport.id} ${place} ${size}${viewport.id === activeId ? ' *' : ''}`;
}

function viewport({ upper, typed }: CommandWords, context: CommandContext): void {
  const viewports = context.parts.viewports();
  if (!viewports) {
    context.flash(t('VIEWPORT: 视口管理器未初始化'));
    return;
  }
  const layout = context.parts.layoutTabs()?.getActiveLayout()?.name ?? 'Model';
  const sub = upper[1];
  const id = typed[2];
  const shown = () => {
    context.parts.syncViewportOverlays();
    context.render();
  };
  const create = (rectangle: { x: number; y: number; width: number; height: number }) => {
    const made = viewports.createViewport(layout, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    context.flash(t('已创建视口: ') + made.id);
    shown();
  };
  /** A sub-command on the viewport named by the third word: its usage without one, then done or failed. */
  const byId = (usage: string, done: string, failed: string, act: (held: string) => boolean) => {
    if (id === undefined) {
      context.flash(usage);
      return;
    }
    context.flash((act(id) ? done : failed) + id);
    shown();
  };
  switch (sub) {
    case undefined:
      create(DEFAULT_NEW_VIEWPORT);
      return;
    case 'CREATE':
    case 'NEW':
      create(viewportRectangle(upper.slice(2, 6)));
      return;
    case 'DELETE':
    case 'DEL':
      byId(t('用法: VIEWPORT DELETE <视口ID>'), t('已删除视口: '), t('无法删除视口: '), (held) => viewports.deleteViewport(held));
      return;
    case 'SELECT':
    case 'SEL':
      byId(t('用法: VIEWPORT SELECT <视口ID>'), t('已选择视口: '), t('无法选择视口: '), (held) => viewports.selectViewport(held));
      return;
    case 'LIST': {
      const listed = viewports.getViewportsForLayout(layout);
      if (listed.length === 0) {
        context.flash(t('无活动视口'));
        return;
      }
      const activeId = viewports.getActiveViewportId();
      context.flash(t('视口列表:\n') + listed.map((v) => viewportLine(v, activeId)).join('\n'));
      return;
    }
    case 'SCALE': {
      const value = typed[3];
      if (id === undefined) context.flash(t('用法: VIEWPORT SCALE <视口ID> <比例|XPSyntax>'));
      else if (value === undefined) context.flash(t('用法: VIEWPORT SCALE <视口ID> <比例>'));
      else {
        const scale = readViewportScale(value);
        if (scale === null) context.flash(t('无效的比例: ') + value);
        else if (!viewports.updateViewport(id, { scale })) context.flash(t('无法设置视口比例: ') + id);
        else {
          context.flash(t`视口 ${id} 比例设为 ${scale}`);
          shown();
        }
      }
      return;
    }
    case 'LOCK': {
      const state = upper[3];
      if (id === undefined || state === undefined) {
        context.flash(tRawHtml('用法: ' + 'VIEWPORT LOCK <' + '视口ID' + '> <ON|OFF>'));
        return;
      }
      const locked = state === 'ON';
      if (!viewports.updateViewport(id, { locked })) context.flash(t('无法设置视口锁定: ') + id);
      else {
        context.flash(locked ? t`视口 ${id} 已锁定` : t`视口 ${id} 已解锁`);
        shown();
      }
      return;
    }
    default:
      context.flash(t('未知子命令: ') + sub);
  }
}

export const viewportCommands: HandlerArea<CommandContext> = {
  name: 'viewports',
  rows: [{ words: ['MVIEW', 'VIEWPORT', 'VPORTS'], run: viewport }],
};
