// Benchmark page for canvas input, against the real engine module served
// beside the built page: the pointer work of one frame with the idle object
// snap on (a query forced every frame) at 1,000, 50,000 and 100,000 entities,
// and a crossing window over every entity of a drawing of 10,000 and of
// 100,000 entities, timed from the release to the end of the next drawn frame.
import { AppController, type ControllerCanvas } from '../../web/src/app/AppController';
import type { CanvasInput } from '../../web/src/input/canvasInput';

interface Result {
  [name: string]: number | string;
}

const SPACING = 20;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

async function run(): Promise<Result> {
  const canvas = document.getElementById('canvas') as HTMLCanvasElement;
  const controller = new AppController(canvas as unknown as ControllerCanvas);
  await controller.initialize();
  const bridge = controller.bridge;
  const input = (controller as unknown as { input: CanvasInput }).input;
  const box = canvas.getBoundingClientRect();

  let queries = 0;
  const querySnap = bridge.querySnap.bind(bridge);
  bridge.querySnap = (x, y) => (queries++, querySnap(x, y));

  /** A grid of short lines at one density: the drawing grows with the count, the lines near the pointer do not. */
  const drawing = (count: number) => {
    bridge.clear();
    const columns = Math.ceil(Math.sqrt(count));
    for (let i = 0; i < count; i++) {
      const x = (i % columns) * SPACING;
      const y = Math.floor(i / columns) * SPACING;
      bridge.executeCommandString(`LINE ${x} ${y} ${x + 10} ${y + 5}`);
    }
    bridge.zoomExtents();
    controller.renderer!.render();
    return columns * SPACING;
  };

  /**
   * The pointer work of one frame at page points near the drawing's middle, a
   * snap query forced each time; timed in batches, as the page clock is coarse.
   */
  const pointerFrames = (size: number, batches: number, perBatch: number) => {
    queries = 0;
    const points = Array.from({ length: perBatch }, (_, i) => {
      const css = bridge.worldToScreen(size / 2 + (i % 10) * 3, size / 2 + (i % 7) * 3);
      return { x: box.left + css.x, y: box.top + css.y };
    });
    const times: number[] = [];
    for (let b = 0; b < batches; b++) {
      const start = performance.now();
      for (const point of points) {
        controller.inputState.lastSnapAt = -Infinity;
        input.frame.handle(point);
      }
      times.push((performance.now() - start) / perBatch);
    }
    return { ms: median(times), queries: queries / batches / perBatch };
  };

  const mouse = (type: string, target: EventTarget, x: number, y: number) =>
    target.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, bubbles: true }));

  /** A crossing window over the whole drawing: release to the end of the next drawn frame. */
  const crossingWindow = async (count: number, repeats: number) => {
    drawing(count);
    const times: number[] = [];
    let selected = 0;
    for (let i = 0; i < repeats; i++) {
      bridge.clearSelection();
      controller.syncSelectionUi();
      controller.renderer!.render();
      await nextFrame();
      mouse('mousedown', canvas, box.right - 2, box.top + 2);
      const start = performance.now();
      mouse('mouseup', window, box.left + 2, box.bottom - 2);
      await nextFrame();
      canvas.getContext('2d')!.getImageData(0, 0, 1, 1);
      times.push(performance.now() - start);
      selected = bridge.selectionIds().length;
    }
    return { ms: median(times), selected };
  };

  const result: Result = {};
  // A first drawing and a few frames, so that no figure below pays for the first run.
  pointerFrames(drawing(1_000), 3, 200);
  for (const count of [1_000, 50_000, 100_000]) {
    const size = drawing(count);
    const frame = pointerFrames(size, 9, 200);
    result[`pointerFrameMs_${count}`] = frame.ms;
    result[`idleSnapQueriesPerFrame_${count}`] = frame.queries;
  }
  result.pointerFrameRatio_50000_to_1000 = Number(result.pointerFrameMs_50000) / Number(result.pointerFrameMs_1000);
  for (const count of [10_000, 100_000]) {
    const window = await crossingWindow(count, 3);
    result[`crossingWindowMs_${count}`] = window.ms;
    result[`crossingWindowSelected_${count}`] = window.selected;
  }
  result.crossingWindowRatio_100000_to_10000 = Number(result.crossingWindowMs_100000) / Number(result.crossingWindowMs_10000);
  return result;
}

run().then(
  (result) => ((window as unknown as { benchResult: Result }).benchResult = result),
  (error: unknown) => ((window as unknown as { benchResult: Result }).benchResult = { error: String(error) }),
);
