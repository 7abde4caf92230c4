import { describe, expect, it } from 'vitest';
import { defaultToolbarGroups, toolbarCommandForItem, toolbarTooltip } from './toolbarGroups';

const IDS: Record<string, string> = {
  file: 'new open save saveas export import plot',
  draw: 'line circle arc polyline rectangle polygon ellipse spline point xline hatch text dimension',
  modify: 'erase copy move rotate scale mirror offset trim extend fillet chamfer break array explode',
  layer: 'layer-manage layer-current layer-on layer-freeze layer-lock layer-isolate',
  properties: 'color linetype lineweight properties-panel',
  view: 'zoom-extents zoom-window zoom-in zoom-out regen',
};

describe('the toolbar groups', () => {
  it('are six labelled groups with their items in order', () => {
    const groups = defaultToolbarGroups();
    expect(groups.map((g) => [g.id, g.label])).toEqual([
      ['file', '文件'],
      ['draw', '绘图'],
      ['modify', '修改'],
      ['layer', '图层'],
      ['properties', '属性'],
      ['view', '视图'],
    ]);
    for (const group of groups) expect(group.items.map((i) => i.id).join(' '), group.id).toBe(IDS[group.id]);
  });

  it('have no toggle, and every item but the current layer has a command', () => {
    const items = defaultToolbarGroups().flatMap((g) => g.items);
    expect(items.filter((i) => i.toggle)).toEqual([]);
    expect(items.filter((i) => i.command === undefined).map((i) => i.id)).toEqual(['layer-current']);
  });

  it.each([
    ['line', '直线 (L)', '╱', 'LINE'],
    ['saveas', '另存为 (Ctrl+Shift+S)', '💾', 'SAVEAS'],
    ['polyline', '多段线', '⌇', 'POLYLINE'],
    ['extend', '延伸', '→', 'EXTEND'],
    ['break', '打断', '断', 'BREAK'],
    ['zoom-in', '放大 (+)', '🔍+', 'ZOOM IN'],
    ['dimension', '标注', '↕', 'DIMLINEAR'],
    ['layer-current', '当前图层', '●', undefined],
  ])('%s: tooltip %s, icon %s, command %s', (id, tooltip, icon, command) => {
    const groups = defaultToolbarGroups();
    const item = groups.flatMap((g) => g.items).find((i) => i.id === id)!;
    expect(toolbarTooltip(item)).toBe(tooltip);
    expect(item.icon).toBe(icon);
    expect(toolbarCommandForItem(groups, id)).toBe(command);
  });

  it('answer nothing for an unknown item', () => {
    expect(toolbarCommandForItem(defaultToolbarGroups(), 'nope')).toBeUndefined();
  });
});
