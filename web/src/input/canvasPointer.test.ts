import { describe, expect, it } from 'vitest';
import { CanvasPointer, type Listen, type PointerView } from './canvasPointer';

function setup(view: PointerView | null) {
  const frames = new Map<number, () => void>();
  let nextFrame = 1;
  const target = new EventTarget();
  const canvas = {
    addEventListener: target.addEventListener.bind(target),
    removeEventListener: target.removeEventListener.bind(target),
    getBoundingClientRect: () => ({ left: 10, top: 20 }),
  };
  let renders = 0;
  const pointer = new CanvasPointer({
    canvas,
    frames: {
      requestFrame: (callback) => (frames.set(nextFrame, callback), nextFrame++),
      cancelFrame: (handle) => void frames.delete(handle),
    },
    view: () => view,
    render: () => void renders++,
  });
  const listened: string[] = [];
  const listen: Listen = (on, type, listener) => {
    listened.push(type);
    on.addEventListener(type, listener);
  };
  const runFrame = () => {
    const due = [...frames.values()];
    frames.clear();
    due.forEach((callback) => callback());
  };
  const move = (clientX: number, clientY: number) =>
    target.dispatchEvent(Object.assign(new Event('mousemove'), { clientX, clientY }));
  return { pointer, listen, listened, runFrame, move, target, renders: () => renders, pendingFrames: () => frames.size };
}

describe('CanvasPointer', () => {
  it('turns the newest position of a frame into the world point and the crosshair, once per frame', () => {
    const overlays: unknown[] = [];
    const view: PointerView = { screenToWorldCss: (x, y) => ({ x: x / 2, y: -y / 2 }), setOverlay: (f) => void overlays.push(f) };
    const s = setup(view);
    s.pointer.install(s.listen);
    s.move(20, 30);
    s.move(50, 60);
    s.runFrame();
    expect(s.pointer.lastMouseWorld).toEqual({ x: 20, y: -20 });
    expect(overlays).toEqual([{ crosshair: { x: 40, y: 40 } }]);
    expect(s.renders()).toBe(1);
    s.runFrame();
    expect(s.renders()).toBe(1);
  });

  it('does nothing before there is a renderer', () => {
    const s = setup(null);
    s.pointer.install(s.listen);
    s.move(20, 30);
    s.runFrame();
    expect(s.pointer.lastMouseWorld).toEqual({ x: 0, y: 0 });
    expect(s.renders()).toBe(0);
  });

  it('keeps the browser menu off the canvas, and stops its frame loop when asked', () => {
    const s = setup(null);
    const stop = s.pointer.install(s.listen);
    expect(s.listened).toEqual(['mousemove', 'contextmenu']);
    const menu = new Event('contextmenu', { cancelable: true });
    s.target.dispatchEvent(menu);
    expect(menu.defaultPrevented).toBe(true);
    expect(s.pendingFrames()).toBe(1);
    stop();
    expect(s.pendingFrames()).toBe(0);
  });
});
