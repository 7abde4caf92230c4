import { describe, expect, it } from 'vitest';
import { PointerFrameLoop, type PagePosition } from './pointerFrameLoop';

function clock() {
  const queue = new Map<number, () => void>();
  let next = 1;
  return {
    requestFrame: (callback: () => void) => {
      queue.set(next, callback);
      return next++;
    },
    cancelFrame: (handle: number) => void queue.delete(handle),
    runFrame: () => {
      const due = [...queue.values()];
      queue.clear();
      due.forEach((callback) => callback());
    },
    scheduled: () => queue.size,
  };
}

describe('PointerFrameLoop', () => {
  it('hands on only the newest position of each frame, and nothing in a frame without moves', () => {
    const frames = clock();
    const seen: PagePosition[] = [];
    const loop = new PointerFrameLoop(frames, (p) => seen.push(p));
    loop.start();
    loop.store({ clientX: 1, clientY: 1 });
    loop.store({ clientX: 2, clientY: 2 });
    loop.store({ clientX: 3, clientY: 4 });
    frames.runFrame();
    frames.runFrame();
    loop.store({ clientX: 5, clientY: 6 });
    frames.runFrame();
    expect(seen).toEqual([
      { clientX: 3, clientY: 4 },
      { clientX: 5, clientY: 6 },
    ]);
  });

  it('keeps running every frame until stopped', () => {
    const frames = clock();
    const loop = new PointerFrameLoop(frames, () => undefined);
    loop.start();
    loop.start();
    for (let i = 0; i < 3; i++) frames.runFrame();
    expect(frames.scheduled()).toBe(1);
    loop.stop();
    expect(frames.scheduled()).toBe(0);
  });
});
