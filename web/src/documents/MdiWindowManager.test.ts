import { describe, expect, it } from 'vitest';
import { canvasBox, cascadeLayout, framesShown, iconLayout, MdiWindowManager, tileLayout, type DocumentWindow } from './MdiWindowManager';

const box = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });

describe('tiling', () => {
  it.each<[number, ReturnType<typeof box>[]]>([
    [0, []],
    [1, [box(0, 0, 800, 600)]],
    [2, [box(0, 0, 400, 600), box(400, 0, 400, 600)]],
    [3, [box(0, 0, 400, 300), box(400, 0, 400, 300), box(0, 300, 400, 300)]],
    [4, [box(0, 0, 400, 300), box(400, 0, 400, 300), box(0, 300, 400, 300), box(400, 300, 400, 300)]],
    [5, [box(0, 0, 266, 300), box(266, 0, 266, 300), box(532, 0, 266, 300), box(0, 300, 266, 300), box(266, 300, 266, 300)]],
    [
      7,
      [
        box(0, 0, 266, 200), box(266, 0, 266, 200), box(532, 0, 266, 200),
        box(0, 200, 266, 200), box(266, 200, 266, 200), box(532, 200, 266, 200),
        box(0, 400, 266, 200),
      ],
    ],
  ])('%i windows', (count, expected) => {
    expect(tileLayout(count)).toEqual(expected);
  });
});

describe('cascading', () => {
  it.each<[number, number, number]>([
    [1, 800, 600],
    [2, 776, 576],
    [10, 584, 384],
    [19, 368, 168],
    [20, 344, 150],
    [26, 200, 150],
    [30, 200, 150],
  ])('%i windows are each %i × %i', (count, width, height) => {
    const placed = cascadeLayout(count);
    expect(placed).toHaveLength(count);
    placed.forEach((placement, k) => expect(placement).toEqual(box(24 * k, 24 * k, width, height)));
  });

  it('keeps 30 windows at least 200 × 150, the last at (696, 696)', () => {
    const placed = cascadeLayout(30);
    expect(placed.every((p) => p.width >= 200 && p.height >= 150)).toBe(true);
    expect(placed[29]).toEqual(box(696, 696, 200, 150));
  });
});

describe('icons', () => {
  it('puts 160 × 32 icons in a row at y 560 from x 8 in steps of 168', () => {
    expect(iconLayout(4)).toEqual([box(8, 560, 160, 32), box(176, 560, 160, 32), box(344, 560, 160, 32), box(512, 560, 160, 32)]);
  });
});

describe('the window manager', () => {
  function manager(ids: string[]) {
    const windows = new MdiWindowManager();
    const reports: DocumentWindow[][] = [];
    windows.setOnViewportChange((all) => reports.push(all.map((w) => ({ ...w }))));
    for (const id of ids) windows.addViewport(id, `T${id}`);
    return { windows, reports };
  }

  it('adds a window maximised over the whole area, neither active nor minimised, and reports nothing', () => {
    const { windows, reports } = manager(['a']);
    expect(windows.getAllViewports()).toEqual([{ docId: 'a', ...box(0, 0, 800, 600), isActive: false, isMinimized: false, isMaximized: true, title: 'Ta' }]);
    expect(reports).toEqual([]);
  });

  it('activates one window at a time and reports every change', () => {
    const { windows, reports } = manager(['a', 'b']);
    windows.activateViewport('a');
    windows.activateViewport('b');
    expect(windows.getAllViewports().map((w) => w.isActive)).toEqual([false, true]);
    expect(windows.getActiveViewport()?.docId).toBe('b');
    expect(reports).toHaveLength(2);
    windows.activateViewport('nope');
    expect(reports).toHaveLength(2);
  });

  it('makes the first remaining window the active id when the active one goes', () => {
    const { windows } = manager(['a', 'b', 'c']);
    windows.activateViewport('c');
    windows.removeViewport('c');
    expect(windows.getActiveViewport()?.docId).toBe('a');
    expect(windows.getActiveViewport()?.isActive).toBe(false);
    windows.removeViewport('a');
    windows.removeViewport('b');
    expect(windows.getActiveViewport()).toBeNull();
    expect(windows.getViewportCount()).toBe(0);
  });

  it('tiles and cascades only the windows that are not minimised', () => {
    const { windows, reports } = manager(['a', 'b', 'c']);
    windows.arrange('icons');
    windows.restoreViewport('b');
    windows.restoreViewport('c');
    windows.arrange('tile');
    const [a, b, c] = windows.getAllViewports();
    expect(a).toMatchObject({ ...box(8, 560, 160, 32), isMinimized: true });
    expect(b).toMatchObject({ ...box(0, 0, 400, 600), isMinimized: false });
    expect(c).toMatchObject({ ...box(400, 0, 400, 600), isActive: true });
    windows.arrange('cascade');
    expect(windows.getAllViewports().slice(1).map(({ x, y, width, height }) => box(x, y, width, height))).toEqual([
      box(0, 0, 776, 576),
      box(24, 24, 776, 576),
    ]);
    expect(reports.length).toBeGreaterThanOrEqual(4);
  });

  it('does nothing to tile when every window is an icon', () => {
    const { windows, reports } = manager(['a', 'b']);
    windows.arrangeIcons();
    const before = reports.length;
    windows.tileWindows();
    windows.cascadeWindows();
    expect(reports).toHaveLength(before);
  });

  it('restores a window to the whole area and activates it', () => {
    const { windows } = manager(['a', 'b']);
    windows.arrangeIcons();
    windows.restoreViewport('b');
    expect(windows.getAllViewports()[1]).toEqual({ docId: 'b', ...box(0, 0, 800, 600), isActive: true, isMinimized: false, isMaximized: true, title: 'Tb' });
  });
});

describe('windows over a drawing area of its own size', () => {
  function opened(ids: string[], active: string) {
    const windows = new MdiWindowManager();
    for (const id of ids) windows.addViewport(id, id);
    windows.activateViewport(active);
    return windows;
  }

  it('a window opened in the area fills it and keeps filling it when the area changes; no frame is drawn for it', () => {
    const windows = opened(['a', 'b'], 'b');
    expect(windows.setArea(1234.6, 700)).toBe(true);
    expect(windows.getAllViewports().map(({ x, y, width, height }) => box(x, y, width, height))).toEqual([box(0, 0, 1234, 700), box(0, 0, 1234, 700)]);
    expect(windows.setArea(1234, 700)).toBe(false);
    expect(framesShown(windows.getAllViewports())).toBe(false);
    expect(canvasBox(windows.getAllViewports())).toBeNull();
  });

  it('tiles and cascades over the area, frames drawn, the canvas inside the active frame below its title bar', () => {
    const windows = opened(['a', 'b'], 'b');
    windows.setArea(1000, 500);
    windows.tileWindows();
    expect(windows.getAllViewports().map(({ x, y, width, height }) => box(x, y, width, height))).toEqual([box(0, 0, 500, 500), box(500, 0, 500, 500)]);
    expect(framesShown(windows.getAllViewports())).toBe(true);
    expect(canvasBox(windows.getAllViewports())).toEqual(box(501, 25, 498, 474));
    windows.cascadeWindows();
    expect(windows.getAllViewports()[1]).toMatchObject(box(24, 24, 976, 476));
  });

  it('maximise makes a tiled window fill the area again, and the frames give way', () => {
    const windows = opened(['a', 'b'], 'b');
    windows.setArea(1000, 500);
    windows.tileWindows();
    windows.restoreViewport('a');
    expect(windows.getActiveViewport()).toMatchObject({ docId: 'a', ...box(0, 0, 1000, 500), isMaximized: true });
    expect(framesShown(windows.getAllViewports())).toBe(false);
    expect(canvasBox(windows.getAllViewports())).toBeNull();
  });

  it('a smaller area keeps tiled windows inside it and icons along its bottom', () => {
    const windows = opened(['a', 'b', 'c'], 'c');
    windows.setArea(1000, 500);
    windows.tileWindows();
    windows.setArea(600, 300);
    for (const w of windows.getAllViewports()) {
      expect(w.x + w.width).toBeLessThanOrEqual(600);
      expect(w.y + w.height).toBeLessThanOrEqual(300);
    }
    windows.arrangeIcons();
    windows.setArea(600, 400);
    expect(windows.getAllViewports().map((w) => w.y)).toEqual([360, 360, 360]);
    expect(canvasBox(windows.getAllViewports())).toBeNull();
  });
});
