import { describe, expect, it } from 'vitest';
import { ViewportManager, type ClientViewport } from './viewportManager';

/** A manager whose clock stands at 1700000000000 and whose random numbers count up. */
function manager() {
  let draw = 0;
  const viewports = new ViewportManager({ now: () => 1_700_000_000_000, random: () => [0.5, 0.25, 0.125, 0.75][draw++ % 4]! });
  const reported: string[] = [];
  viewports.onViewportChange((v) => reported.push(v.id));
  return { viewports, reported };
}

describe('the client viewports', () => {
  it('give ids of the form "viewport-", milliseconds, "-" and nine base-36 characters, distinct on the same millisecond', () => {
    const { viewports } = manager();
    const ids = [1, 2, 3].map(() => viewports.createViewport('Layout1', 0, 0, 10, 10).id);
    for (const id of ids) expect(id).toMatch(/^viewport-1700000000000-[0-9a-z]{9}$/);
    expect(new Set(ids).size).toBe(3);
  });

  it('start at the default camera and scale, and are listed per layout in creation order', () => {
    const { viewports } = manager();
    const a = viewports.createViewport('Layout1', 1, 2, 30, 40);
    const b = viewports.createViewport('Layout2', 0, 0, 5, 5);
    const c = viewports.createViewport('Layout1', 7, 8, 9, 10);
    expect(a).toEqual({ id: a.id, layoutId: 'Layout1', x: 1, y: 2, width: 30, height: 40, viewCenter: { x: 0, y: 0 }, scale: 1, locked: false });
    expect(viewports.getViewportsForLayout('Layout1').map((v) => v.id)).toEqual([a.id, c.id]);
    expect(viewports.getViewportsForLayout('Nope')).toEqual([]);
    expect(viewports.getAllViewports().map((v) => v.id)).toEqual([a.id, b.id, c.id]);
  });

  it('make the first viewport ever created active, and no later one, without reporting it', () => {
    const { viewports, reported } = manager();
    const a = viewports.createViewport('Layout1', 0, 0, 10, 10);
    viewports.createViewport('Layout1', 0, 0, 10, 10);
    expect(viewports.getActiveViewport()?.id).toBe(a.id);
    expect(reported).toEqual([]);
  });

  it('activate and select only ids they hold, reporting the new active viewport', () => {
    const { viewports, reported } = manager();
    viewports.createViewport('Layout1', 0, 0, 10, 10);
    const b = viewports.createViewport('Layout1', 0, 0, 10, 10);
    expect(viewports.activateViewport('viewport-nope')).toBe(false);
    expect(viewports.selectViewport(b.id)).toBe(true);
    expect(viewports.getActiveViewportId()).toBe(b.id);
    expect(reported).toEqual([b.id]);
  });

  it('report updates, camera and clip changes only of the active viewport, and never change an id', () => {
    const { viewports, reported } = manager();
    const a = viewports.createViewport('Layout1', 0, 0, 10, 10);
    const b = viewports.createViewport('Layout1', 0, 0, 10, 10);
    expect(viewports.updateViewport(b.id, { locked: true, scale: 2 })).toBe(true);
    expect(viewports.setViewportCamera(b.id, 5, 6)).toBe(true);
    expect(reported).toEqual([]);
    expect(viewports.getViewport(b.id)).toMatchObject({ locked: true, scale: 2, viewCenter: { x: 5, y: 6 }, cameraTarget: { x: 5, y: 6 } });

    viewports.updateViewport(a.id, { id: 'stolen', scale: 4 } as never);
    viewports.setViewportCamera(a.id, 1, 1);
    viewports.setViewportClip(a.id, -1, -2, 3, 4);
    expect(reported).toEqual([a.id, a.id, a.id]);
    expect(viewports.getViewport('stolen')).toBeNull();
    expect(viewports.getViewport(a.id)?.clipBounds).toEqual({ minX: -1, minY: -2, maxX: 3, maxY: 4 });
  });

  it.each([
    ['updateViewport', (m: ViewportManager) => m.updateViewport('x', { scale: 3 })],
    ['deleteViewport', (m: ViewportManager) => m.deleteViewport('x')],
    ['setViewportCamera', (m: ViewportManager) => m.setViewportCamera('x', 1, 1)],
    ['setViewportClip', (m: ViewportManager) => m.setViewportClip('x', 0, 0, 1, 1)],
  ])('refuse %s for an unknown id and change nothing', (_name, call) => {
    const { viewports, reported } = manager();
    const a = viewports.createViewport('Layout1', 0, 0, 10, 10);
    const before = viewports.getAllViewports();
    expect(call(viewports)).toBe(false);
    expect(viewports.getAllViewports()).toEqual(before);
    expect(viewports.getActiveViewportId()).toBe(a.id);
    expect(reported).toEqual([]);
  });

  it('on deleting the active viewport make the first remaining one of its layout active, or none', () => {
    const { viewports } = manager();
    const other = viewports.createViewport('Layout2', 0, 0, 10, 10);
    viewports.activateViewport(other.id);
    const a = viewports.createViewport('Layout1', 0, 0, 10, 10);
    const b = viewports.createViewport('Layout1', 0, 0, 10, 10);
    const c = viewports.createViewport('Layout1', 0, 0, 10, 10);
    viewports.activateViewport(c.id);
    viewports.deleteViewport(a.id);
    expect(viewports.getActiveViewportId()).toBe(c.id);
    viewports.deleteViewport(c.id);
    expect(viewports.getActiveViewportId()).toBe(b.id);
    viewports.deleteViewport(b.id);
    expect(viewports.getActiveViewportId()).toBeNull();
    expect(viewports.getAllViewports().map((v) => v.id)).toEqual([other.id]);
  });

  it('show the model-space rectangle viewCenter ± half the size over the scale', () => {
    const { viewports } = manager();
    const v = viewports.createViewport('Layout1', 0, 0, 100, 75);
    viewports.updateViewport(v.id, { scale: 2 });
    expect(viewports.getViewportWorldBounds(v.id)).toEqual({ minX: -25, minY: -18.75, maxX: 25, maxY: 18.75 });
    viewports.setViewportCamera(v.id, 10, -5);
    expect(viewports.getViewportWorldBounds(v.id)).toEqual({ minX: -15, minY: -23.75, maxX: 35, maxY: 13.75 });
    expect(viewports.getViewportWorldBounds('nope')).toBeNull();
  });

  it('map model-space points into the given or the active viewport', () => {
    const { viewports } = manager();
    expect(viewports.worldToScreen(1, 1)).toBeNull();
    const a = viewports.createViewport('Layout1', 0, 0, 100, 75);
    const b = viewports.createViewport('Layout1', 0, 0, 40, 20);
    viewports.updateViewport(a.id, { scale: 2, viewCenter: { x: 10, y: 10 } });
    expect(viewports.worldToScreen(10, 10)).toEqual({ x: 50, y: 37.5 });
    expect(viewports.worldToScreen(15, 0)).toEqual({ x: 60, y: 17.5 });
    expect(viewports.worldToScreen(0, 0, b.id)).toEqual({ x: 20, y: 10 });
    expect(viewports.worldToScreen(0, 0, 'nope')).toBeNull();
  });

  it('hit the last-created viewport holding the point, edges included', () => {
    const { viewports } = manager();
    const under = viewports.createViewport('Layout1', 0, 0, 100, 100);
    const over = viewports.createViewport('Layout1', 50, 50, 20, 20);
    expect(viewports.hitTest(60, 60)).toBe(over.id);
    expect(viewports.hitTest(70, 70)).toBe(over.id);
    expect(viewports.hitTest(0, 100)).toBe(under.id);
    expect(viewports.hitTest(71, 71)).toBe(under.id);
    expect(viewports.hitTest(-0.01, 50)).toBeNull();
  });

  it('clear every viewport and the active one', () => {
    const { viewports } = manager();
    viewports.createViewport('Layout1', 0, 0, 10, 10);
    viewports.clear();
    expect(viewports.getAllViewports()).toEqual([]);
    expect(viewports.getActiveViewport()).toBeNull();
    expect(viewports.createViewport('Layout1', 0, 0, 1, 1).id).toBe(viewports.getActiveViewportId());
  });

  it('hand out copies: changing one does not change the store', () => {
    const { viewports } = manager();
    const v: ClientViewport = viewports.createViewport('Layout1', 0, 0, 10, 10);
    v.viewCenter.x = 99;
    v.width = 1;
    expect(viewports.getViewport(v.id)).toMatchObject({ width: 10, viewCenter: { x: 0, y: 0 } });
  });

  it('render the layout viewports as boxes with their borders and labels', () => {
    const { viewports } = manager();
    const a = viewports.createViewport('Layout1', 10, 20, 100, 75);
    const b = viewports.createViewport('Layout1', 0, 0, 50, 40);
    viewports.createViewport('Layout2', 0, 0, 1, 1);
    viewports.updateViewport(b.id, { locked: true, scale: 0.5 });
    expect(viewports.renderViewportElements('Layout1')).toBe(
      `<div class="viewport-element viewport-active" data-testid="viewport-0" data-viewport-id="${a.id}" ` +
        'style="position: absolute; left: 10px; top: 20px; width: 100px; height: 75px; border: 2px solid #0078d4">' +
        '<div class="viewport-label">1:1</div></div>' +
        `<div class="viewport-element" data-testid="viewport-1" data-viewport-id="${b.id}" ` +
        'style="position: absolute; left: 0px; top: 0px; width: 50px; height: 40px; border: 1px solid #999">' +
        '<div class="viewport-label">🔒 1:0.5</div></div>',
    );
    expect(viewports.renderViewportElements('Nope')).toBe('');
  });
});

describe('the double-click bindings', () => {
  /** An element stand-in: its attributes, and closest() through its parents. */
  interface FakeNode {
    getAttribute(name: string): string | null;
    closest(selector: string): unknown;
  }
  function element(attributes: Record<string, string>, parent: FakeNode | null = null): FakeNode {
    const node: FakeNode = {
      getAttribute: (name: string) => attributes[name] ?? null,
      closest(selector: string): unknown {
        const prefix = /^\[data-testid\^="(.*)"\]$/.exec(selector)?.[1] ?? '';
        return (attributes['data-testid'] ?? '').startsWith(prefix) ? node : (parent?.closest(selector) ?? null);
      },
    };
    return node;
  }

  function target() {
    const listeners: ((event: Event) => void)[] = [];
    return {
      addEventListener: (_type: 'dblclick', listener: (event: Event) => void) => void listeners.push(listener),
      removeEventListener: (_type: 'dblclick', listener: (event: Event) => void) => void listeners.splice(listeners.indexOf(listener), 1),
      dblclick: (on: unknown) => listeners.forEach((listener) => listener({ target: on } as unknown as Event)),
      count: () => listeners.length,
    };
  }

  it('activate the viewport under a double click, found by its id or its test id, then call back', () => {
    const { viewports, reported } = manager();
    viewports.createViewport('Layout1', 0, 0, 10, 10);
    const b = viewports.createViewport('Layout1', 0, 0, 10, 10);
    const parent = target();
    const called: string[] = [];
    const unbind = viewports.bindViewportDoubleClick(parent, (id) => called.push(id));

    const box = element({ 'data-testid': 'viewport-1', 'data-viewport-id': b.id });
    parent.dblclick(element({ class: 'viewport-label' }, box));
    expect(called).toEqual([b.id]);
    expect(reported).toEqual([b.id]);

    parent.dblclick(element({ 'data-testid': 'viewport-0' }));
    parent.dblclick(element({ 'data-testid': 'canvas' }));
    parent.dblclick(null);
    expect(called).toEqual([b.id]);

    unbind();
    expect(parent.count()).toBe(0);
  });

  it('call back for a double click on the paper background only', () => {
    const { viewports } = manager();
    const parent = target();
    let calls = 0;
    viewports.bindPaperSpaceBackgroundDoubleClick(parent, () => void calls++);
    parent.dblclick(element({ 'data-testid': 'paper-space-background' }));
    parent.dblclick(element({ 'data-testid': 'viewport-0' }));
    parent.dblclick({});
    expect(calls).toBe(1);
  });
});
