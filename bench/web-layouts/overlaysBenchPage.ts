// Benchmark page for the viewport overlays: one frame's synchronisation of a
// paper layout holding 1 and 100 client viewports, the view panned by a
// pixel every frame so every box is written, each frame followed by a layout
// read so the browser's style and layout work counts. Rounds alternate so
// load on the machine falls on both alike.
import { ViewportOverlays } from '../../web/src/app/viewportOverlays';
import { ViewportManager } from '../../web/src/layouts/viewportManager';

const FRAMES = 200;
const ROUNDS = 15;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

function overlaysWith(count: number) {
  const area = document.createElement('div');
  Object.assign(area.style, { position: 'relative', width: '1000px', height: '700px', overflow: 'hidden' });
  const canvas = document.createElement('canvas');
  Object.assign(canvas.style, { display: 'block', width: '100%', height: '100%' });
  area.append(canvas);
  document.body.append(area);
  const viewports = new ViewportManager();
  for (let i = 0; i < count; i++) viewports.createViewport('Layout1', (i % 10) * 45 - 225, Math.floor(i / 10) * 32 - 160, 40, 30);
  const view = { scale: 2, offsetX: 500, offsetY: 350 };
  const overlays = new ViewportOverlays({
    parent: area,
    canvas,
    view: () => ({
      worldToScreen: (x, y) => ({ x: x * view.scale + view.offsetX, y: view.offsetY - y * view.scale }),
      setOverlay: () => undefined,
    }),
    viewports,
    activeLayout: () => ({ name: 'Layout1', isModel: false }),
    spaceMode: () => 'pspace',
    viewportDoubleClicked: () => undefined,
    backgroundDoubleClicked: () => undefined,
  });
  return {
    frames(): number {
      const start = performance.now();
      for (let i = 0; i < FRAMES; i++) {
        view.offsetX = 500 + (i % 2);
        overlays.sync();
        void area.firstElementChild?.nextElementSibling?.getBoundingClientRect().width;
      }
      return (performance.now() - start) / FRAMES;
    },
    boxes: () => area.querySelectorAll('.viewport-entity').length,
    remove: () => (overlays.dispose(), area.remove()),
  };
}

function run(): Record<string, number> {
  const one = overlaysWith(1);
  const hundred = overlaysWith(100);
  one.frames();
  hundred.frames();
  const oneMs: number[] = [];
  const hundredMs: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    oneMs.push(one.frames());
    hundredMs.push(hundred.frames());
  }
  const result = {
    msPerFrame1: median(oneMs),
    msPerFrame100: median(hundredMs),
    ratio100to1: median(hundredMs) / median(oneMs),
    boxes1: one.boxes(),
    boxes100: hundred.boxes(),
  };
  one.remove();
  hundred.remove();
  return result;
}

(window as unknown as { benchResult: unknown }).benchResult = run();
