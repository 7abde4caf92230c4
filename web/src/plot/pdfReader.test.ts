// The PDFs the plot writes, opened by a real reader: Debian's poppler-utils
// (pdfinfo for the page, pdftoppm to render it at one pixel per point,
// pdffonts and pdftotext for its text).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { polylinePoints } from '../render/canvas/entityPainter';
import { POINTS_PER_MM } from './pdfPlot';
import { computeEntityBBox, type PlotEntity } from './plotEntity';
import { PlotEngine } from './PlotEngine';

const dir = mkdtempSync(join(tmpdir(), 'vantrel-plot-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

function written(name: string, entities: PlotEntity[], setup = {}): string {
  const plot = new PlotEngine();
  plot.setPageSetup(setup);
  const path = join(dir, `${name}.pdf`);
  writeFileSync(path, plot.exportPdfText(entities), 'latin1');
  return path;
}

function run(command: string, args: string[]): string {
  const result = spawnSync(command, args, { encoding: 'latin1' });
  expect(result.error, `${command} could not run (poppler-utils is installed by scripts/setup.sh)`).toBeUndefined();
  expect(result.stderr, `${command} complained`).toBe('');
  expect(result.status).toBe(0);
  return result.stdout;
}

/** The page rendered at 72 dpi (one pixel per point) in grey, rows counted from the top. */
function rendered(path: string): { width: number; height: number; pixels: Buffer } {
  const base = path.replace(/\.pdf$/, '');
  run('pdftoppm', ['-r', '72', '-gray', '-singlefile', path, base]);
  const image = readFileSync(`${base}.pgm`);
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(image.subarray(0, 40).toString('latin1'))!;
  return { width: Number(header[1]), height: Number(header[2]), pixels: image.subarray(header[0].length) };
}

/** The box of the dark pixels of the rendered page. */
function drawnBox(path: string): { left: number; top: number; right: number; bottom: number } | null {
  const { width, height, pixels } = rendered(path);
  let box: { left: number; top: number; right: number; bottom: number } | null = null;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (pixels[y * width + x]! > 128) continue;
      box = box
        ? { left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x), bottom: Math.max(box.bottom, y) }
        : { left: x, top: y, right: x, bottom: y };
    }
  }
  return box;
}

const record = (type: string, geometry: Record<string, unknown>): PlotEntity => {
  const entity: PlotEntity = { type, geometry };
  entity.bbox = computeEntityBBox(entity);
  return entity;
};

describe('plots read by poppler', () => {
  it('a plot of dimensions and a text: the reader finds every label and the text in Helvetica', () => {
    const dimension = (geometry: Record<string, unknown>) => record('Dimension', { measurement: 0, rotation: 0, valuePrefix: '', valueSuffix: '', textHeight: 5, ...geometry });
    const path = written('labels', [
      dimension({ dimType: 'Linear', p1: { x: 0, y: 0 }, p2: { x: 120, y: 0 }, defPoint: { x: 60, y: 10 }, shownValue: 120 }),
      dimension({ dimType: 'Radial', center: { x: 50, y: 60 }, radius: 10, textPoint: { x: 70, y: 60 }, shownValue: 10, valuePrefix: 'R' }),
      dimension({ dimType: 'Diametric', center: { x: 100, y: 60 }, radius: 5, textPoint: { x: 120, y: 60 }, shownValue: 10, valuePrefix: '⌀' }),
      dimension({ dimType: 'Angular', center: { x: 0, y: 0 }, defPoint: { x: 0, y: 30 }, textPoint: { x: 15, y: 40 }, shownValue: 90, valueSuffix: '°' }),
      record('Text', { x: 0, y: 80, text: 'PLAN A', height: 5 }),
    ]);
    expect(run('pdffonts', [path])).toMatch(/^Helvetica\s+Type 1\s+WinAnsi/m);
    // run() reads the output as Latin-1; the reader wrote UTF-8.
    const words = Buffer.from(run('pdftotext', ['-enc', 'UTF-8', path, '-']), 'latin1').toString('utf8').split(/\s+/).filter((word) => word !== '');
    expect(new Set(words)).toEqual(new Set(['120.00', 'R10.00', 'Ø10.00', '90.00°', 'PLAN', 'A']));
  });

  it('an empty drawing: one A4 landscape page with nothing drawn', () => {
    const path = written('empty', []);
    const info = run('pdfinfo', [path]);
    expect(info).toMatch(/^Pages:\s+1$/m);
    expect(info).toMatch(/^Page size:\s+841\.89 x 595\.28 pts/m);
    expect(info).toMatch(/^PDF version:\s+1\.4$/m);
    expect(drawnBox(path)).toBeNull();
  });

  it('a 100 × 50 rectangle at 1:1: drawn centred, from (279.21, 226.77) to (562.68, 368.50) points', () => {
    const box = drawnBox(written('rectangle', [record('RECTANGLE', { x: 0, y: 0, width: 100, height: 50 })]))!;
    // Rows count down from the top of the 595.28-point page.
    expect(box.left).toBeGreaterThanOrEqual(278);
    expect(box.left).toBeLessThanOrEqual(280);
    expect(box.right).toBeGreaterThanOrEqual(562);
    expect(box.right).toBeLessThanOrEqual(564);
    expect(box.top).toBeGreaterThanOrEqual(Math.floor(595.28 - 368.5) - 1);
    expect(box.top).toBeLessThanOrEqual(Math.ceil(595.28 - 368.5));
    expect(box.bottom).toBeGreaterThanOrEqual(Math.floor(595.28 - 226.77) - 1);
    expect(box.bottom).toBeLessThanOrEqual(Math.ceil(595.28 - 226.77));
  });

  it('a drawing shows upright: a line rising to the right rises on the page, and an arc keeps to its side', () => {
    const rising = drawnBox(written('rising', [record('LINE', { x1: 0, y1: 0, x2: 100, y2: 50 }), record('LINE', { x1: 0, y1: 0, x2: 1, y2: 0 })]))!;
    // The short mark sits at the lower-left end: the bottom of the drawn box.
    const mark = drawnBox(written('mark', [record('LINE', { x1: 0, y1: 0, x2: 1, y2: 0 })], { plotArea: 'window', windowMin: { x: 0, y: 0 }, windowMax: { x: 100, y: 50 } }))!;
    expect(Math.abs(mark.bottom - rising.bottom)).toBeLessThanOrEqual(1);
    expect(mark.left - rising.left).toBeLessThanOrEqual(1);

    // The upper half of a circle (0° to 180°) lies above its centre on the page.
    const upper = drawnBox(written('upper', [record('ARC', { cx: 0, cy: 0, r: 40, startAngle: 0, endAngle: Math.PI })], { plotArea: 'window', windowMin: { x: -50, y: -50 }, windowMax: { x: 50, y: 50 } }))!;
    expect(upper.bottom).toBeLessThanOrEqual(Math.ceil(595.28 / 2) + 1);
    expect(upper.top).toBeLessThan(595.28 / 2 - 100);
  });
});

describe('a plot read by poppler shows what the screen shows', () => {
  // A 120 × 80 plate with R8 fillets (bulge tan 22.5°), plotted at 1:1 in a
  // window (−10, −10)–(130, 90): a drawing point (x, y) lands on pixel
  // column 2.835·(x + 88.5), row 2.835·(145 − y).
  const t = Math.tan(Math.PI / 8);
  const plate = record('Polyline', {
    vertices: [
      { x: 8, y: 0, bulge: 0 }, { x: 112, y: 0, bulge: t }, { x: 120, y: 8, bulge: 0 }, { x: 120, y: 72, bulge: t },
      { x: 112, y: 80, bulge: 0 }, { x: 8, y: 80, bulge: t }, { x: 0, y: 72, bulge: 0 }, { x: 0, y: 8, bulge: t },
    ],
    closed: true,
  });
  const window = { plotArea: 'window', windowMin: { x: -10, y: -10 }, windowMax: { x: 130, y: 90 } };

  it('draws each fillet along the screen\'s arc, not across its chord', () => {
    const page = rendered(written('plate', [plate], window));
    /** The darkest grey around the pixel of a drawing point. */
    const ink = (p: { x: number; y: number }) => {
      const col = Math.round(POINTS_PER_MM * (p.x + 88.5));
      const row = Math.round(POINTS_PER_MM * (145 - p.y));
      let darkest = 255;
      for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) darkest = Math.min(darkest, page.pixels[(row + dy) * page.width + col + dx]!);
      return darkest;
    };
    // The screen's points: the vertices with the points of each bulge's arc between them.
    const { pts } = polylinePoints(plate.geometry as Record<string, unknown>);
    expect(pts.length).toBeGreaterThan(8 * 4);
    for (const p of pts) expect(ink(p), `ink at (${p.x.toFixed(2)}, ${p.y.toFixed(2)})`).toBeLessThan(128);
    // Where a straight chord of each fillet would run, 2.3 units inside its arc, the paper stays white.
    for (const chordMiddle of [{ x: 116, y: 4 }, { x: 116, y: 76 }, { x: 4, y: 76 }, { x: 4, y: 4 }]) expect(ink(chordMiddle)).toBeGreaterThan(200);
  });
});
