import { describe, expect, it } from 'vitest';
import { RedrawScheduler } from './redrawScheduler';

function frames() {
  const queue: (() => void)[] = [];
  return {
    request: (callback: () => void) => queue.push(callback),
    runFrame: () => queue.splice(0).forEach((callback) => callback()),
    pending: () => queue.length,
  };
}

describe('RedrawScheduler', () => {
  it('draws once for ten requests made before the next frame, and never synchronously', () => {
    const clock = frames();
    let draws = 0;
    const scheduler = new RedrawScheduler(clock.request, () => (draws += 1));
    for (let i = 0; i < 10; i++) scheduler.request();
    expect(draws).toBe(0);
    expect(clock.pending()).toBe(1);
    clock.runFrame();
    expect(draws).toBe(1);
  });

  it('takes a new request once the pending frame has drawn, including one made while drawing', () => {
    const clock = frames();
    let draws = 0;
    const scheduler: RedrawScheduler = new RedrawScheduler(clock.request, () => {
      draws += 1;
      if (draws === 1) scheduler.request();
    });
    scheduler.request();
    clock.runFrame();
    expect(scheduler.isPending).toBe(true);
    clock.runFrame();
    expect(draws).toBe(2);
    expect(scheduler.isPending).toBe(false);
  });
});
