// A drawing of a few hundred records of the common kinds, for the pan tests:
// one renderer pans over it in steps, and a fresh renderer on a second canvas
// draws each view whole, so the page can compare the two pictures.
import type { DisplayRecord } from '../src/display/displayRecord';
import { CanvasRenderer, type RendererBridge } from '../src/render/canvas/canvasRenderer';

const WIDTH = 400;
const HEIGHT = 300;

function drawing(): DisplayRecord[] {
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const colors = ['#ff0000', '#ffff00', '#00ff00', '#00ffff', '#ffffff', '#ff00ff', '#000000'];
  const records: DisplayRecord[] = [];
  for (let i = 0; i < 600; i++) {
    const x = random() * 1200 - 400;
    const y = random() * 900 - 300;
    const base = {
      id: `e-${i}`,
      layer: '0',
      color: colors[i % colors.length] as string,
      linetype: i % 9 === 0 ? 'dashed' : 'continuous',
      linetype_scale: 1,
      lineweight: i % 11 === 0 ? 0.7 : null,
      visible: i % 50 !== 49,
    };
    switch (i % 8) {
      case 0:
      case 1:
        records.push({ ...base, type: 'Line', x1: x, y1: y, x2: x + random() * 160 - 80, y2: y + random() * 160 - 80 });
        break;
      case 2:
        records.push({ ...base, type: 'Circle', cx: x, cy: y, r: 3 + random() * 40 });
        break;
      case 3:
        records.push({ ...base, type: 'Arc', cx: x, cy: y, r: 3 + random() * 40, startAngle: random() * 6, endAngle: random() * 6 });
        break;
      case 4: {
        const vertices = Array.from({ length: 5 }, (_, v) => ({ x: x + v * 15, y: y + random() * 20, bulge: v === 2 ? 0.8 : 0 }));
        records.push({ ...base, type: 'Polyline', closed: i % 16 === 4, vertices });
        break;
      }
      case 5:
        records.push({ ...base, type: 'Text', x, y, height: 8 + random() * 10, rotation: random(), widthFactor: 1, alignmentH: i % 3, alignmentV: 0, referenceWidth: 0, text: `Text ${i}`, styleName: 'Standard', mirrorX: false });
        break;
      case 6:
        records.push({ ...base, type: 'Point', x, y });
        break;
      default: {
        const square = [{ x, y }, { x: x + 30, y }, { x: x + 30, y: y + 30 }, { x, y: y + 30 }];
        records.push({ ...base, type: 'Hatch', pattern: 'SOLID', patternScale: 1, patternAngleDeg: 0, boundaries: [square] });
      }
    }
  }
  // A clipped block reference's content, drawn inside its clip after the rest.
  records.push({
    id: 'clipped-fill', type: 'Solid', color: '#0000ff', layer: '0', linetype: 'continuous', linetype_scale: 1, lineweight: null, visible: true,
    insert_id: 'ref-1', vertices: [{ x: 100, y: 100 }, { x: 260, y: 100 }, { x: 260, y: 230 }],
    clip_boundary: { type: 'rectangular', vertices: [{ x: 150, y: 100 }, { x: 260, y: 230 }], inverted: false },
  });
  return records;
}

let records = drawing();
let version = 1;
let view = { scale: 1, offsetX: 0, offsetY: HEIGHT };
const bridge: RendererBridge = {
  view: () => view,
  displayList: () => records,
  dataVersion: () => version,
  setCanvasSize: () => ({ status: 'ok' }),
  screenToWorld: (x, y) => ({ x: (x - view.offsetX) / view.scale, y: (view.offsetY - y) / view.scale }),
  frameState: () => ({ view, sysvars: { GRIDMODE: 1, LWDISPLAY: 1 }, layerLineweights: {} }),
};

function canvas(id: string): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.id = id;
  c.style.cssText = `display:block;width:${WIDTH}px;height:${HEIGHT}px`;
  document.body.append(c);
  return c;
}

const panned = new CanvasRenderer(document.getElementById('drawing') as HTMLCanvasElement, bridge);
panned.resize();
panned.setOverlay({ selectionIds: ['e-8', 'e-13'] });
panned.render();
const wholeCanvas = canvas('whole');

const pixels = (c: HTMLCanvasElement) => c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;

/** Draws the view on the panned renderer and whole on a fresh one: how the first drew, and how many pixels differ plainly and faintly. */
function show(next: { scale: number; offsetX: number; offsetY: number }) {
  view = next;
  panned.render();
  const redraw = panned.getLastEntityRedraw();
  const whole = new CanvasRenderer(wholeCanvas, bridge);
  whole.resize();
  whole.setOverlay({ selectionIds: ['e-8', 'e-13'] });
  whole.render();
  const a = pixels(document.getElementById('drawing') as HTMLCanvasElement);
  const b = pixels(wholeCanvas);
  // Skia's anti-aliasing of a shape is not quite the same at every whole-pixel
  // position: edge pixels may differ by a few levels. A record missing from a
  // strip, or drawn twice, differs by far more.
  let differing = 0;
  let faint = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = Math.max(Math.abs(a[i]! - b[i]!), Math.abs(a[i + 1]! - b[i + 1]!), Math.abs(a[i + 2]! - b[i + 2]!));
    if (d > 40) differing++;
    else if (d > 8) faint++;
  }
  return { kind: redraw?.kind ?? null, records: redraw?.records ?? 0, differing, faint };
}

Object.assign(window, {
  panBy: (dx: number, dy: number) => show({ ...view, offsetX: view.offsetX + dx, offsetY: view.offsetY + dy }),
  zoomTo: (scale: number) => show({ ...view, scale }),
  addXLine: () => {
    records = [...records, { id: 'xline', type: 'XLine', color: '#ffff00', layer: '0', linetype: 'dashed', linetype_scale: 1, lineweight: null, visible: true, ox: 10, oy: 10, dx: 1, dy: 0.3 }];
    version += 1;
    return show(view);
  },
  fixtureDone: true,
});
