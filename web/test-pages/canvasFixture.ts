// A small hand-made drawing drawn by the Canvas2D renderer, for the page tests.
// The view puts world (0, 0) at the canvas's lower-left corner, one CSS pixel per unit.
import type { DisplayRecord } from '../src/display/displayRecord';
import { CanvasRenderer, type RendererBridge } from '../src/render/canvas/canvasRenderer';

const base = { layer: '0', linetype: 'continuous', linetype_scale: 1, visible: true, lineweight: 1 };
const square = (x: number, y: number, size: number) => [
  { x, y },
  { x: x + size, y },
  { x: x + size, y: y + size },
  { x, y: y + size },
];

export const records: DisplayRecord[] = [
  { id: 'red-line', type: 'Line', color: '#ff0000', ...base, x1: 20, y1: 20, x2: 180, y2: 20 },
  { id: 'black-circle', type: 'Circle', color: '#000000', ...base, cx: 100, cy: 150, r: 40 },
  { id: 'selected-line', type: 'Line', color: '#ff00ff', ...base, x1: 20, y1: 250, x2: 180, y2: 250 },
  { id: 'green-fill', type: 'Hatch', color: '#00ff00', ...base, pattern: 'SOLID', patternScale: 1, patternAngleDeg: 0, boundaries: [square(220, 20, 80)] },
  { id: 'far-xline', type: 'XLine', color: '#ffff00', ...base, ox: -1e9, oy: 120, dx: 1, dy: 0 },
  {
    id: 'block-fill', type: 'Solid', color: '#0000ff', ...base, insert_id: 'ref-1',
    vertices: [{ x: 220, y: 150 }, { x: 380, y: 150 }, { x: 380, y: 280 }],
    clip_boundary: { type: 'rectangular', vertices: [{ x: 300, y: 150 }, { x: 380, y: 280 }], inverted: false },
  },
  { id: 'label', type: 'Text', color: '#ffffff', ...base, x: 20, y: 60, height: 20, rotation: 0, widthFactor: 1, alignmentH: 0, alignmentV: 0, text: 'Quillmar 图纸', styleName: 'Standard' },
];

const bridge: RendererBridge = {
  view: () => ({ scale: 1, offsetX: 0, offsetY: 300 }),
  displayList: () => records,
  dataVersion: () => 1,
  setCanvasSize: () => ({ status: 'ok' }),
  screenToWorld: (x, y) => ({ x, y: 300 - y }),
  frameState: () => ({ view: bridge.view(), sysvars: { GRIDMODE: 0, LWDISPLAY: 1 }, layerLineweights: {} }),
};

const canvas = document.getElementById('drawing') as HTMLCanvasElement;
const renderer = new CanvasRenderer(canvas, bridge);
renderer.resize();
renderer.setOverlay({ selectionIds: ['selected-line'], grips: [{ x: 350, y: 250, index: 0 }] });
renderer.render();
(window as unknown as { fixtureDone: boolean }).fixtureDone = true;
