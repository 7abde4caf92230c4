// A drawing with a sheet, as real drawings have them, opened on the built
// page in headless Chromium against the real engine: the model tab shows
// the model and not the sheet's title block; the sheet's tab shows the
// title block and, inside each of its two viewports (at two scales), the
// model, and nothing of it outside their frames. A viewport made with MVIEW
// is saved with the drawing and comes back when the file is opened again.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

const num = (v: number) => v.toFixed(3);
/** A line in colour 1 (red) on the model, or in colour 3 (green) on the sheet. */
const line = (x1: number, y1: number, x2: number, y2: number, sheet = false) =>
  `0\nLINE\n8\n0\n62\n${sheet ? 3 : 1}\n${sheet ? '67\n1\n410\nSheet\n' : ''}` +
  `10\n${num(x1)}\n20\n${num(y1)}\n30\n0\n11\n${num(x2)}\n21\n${num(y2)}\n31\n0\n`;
/** A viewport of the sheet: its frame's centre and size, the model point at its middle and the model height it shows. */
const viewport = (id: number, cx: number, cy: number, w: number, h: number, vx: number, vy: number, viewHeight: number) =>
  `0\nVIEWPORT\n8\n0\n67\n1\n410\nSheet\n10\n${num(cx)}\n20\n${num(cy)}\n30\n0\n40\n${num(w)}\n41\n${num(h)}\n` +
  `68\n1\n69\n${id}\n12\n${num(vx)}\n22\n${num(vy)}\n45\n${num(viewHeight)}\n`;

/**
 * The model: a cross of red lines about (100, 50). The sheet: an A4 frame and
 * a title-block line at y = 20 in green; viewport A (frame x 20–140, y 60–160)
 * shows the model at 1:1 about (100, 50), viewport B (x 170–270, y 60–160)
 * at 1:4, so the model's horizontal line spans x −20–180 on the sheet in A
 * (cut at A's frame) and x 195–245 in B.
 */
const SHEET_DXF =
  '0\nSECTION\n2\nENTITIES\n' +
  line(0, 50, 200, 50) +
  line(100, 0, 100, 100) +
  [line(0, 0, 297, 0, true), line(297, 0, 297, 210, true), line(297, 210, 0, 210, true), line(0, 210, 0, 0, true)].join('') +
  line(10, 20, 287, 20, true) +
  viewport(1, 148.5, 105, 297, 210, 148.5, 105, 210) +
  viewport(2, 80, 110, 120, 100, 100, 50, 100) +
  viewport(3, 220, 110, 100, 100, 100, 50, 400) +
  '0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nLAYOUT\n1\nA4\n1\nSheet\n44\n297\n45\n210\n0\nENDSEC\n0\nEOF\n';

type Hooks = {
  bridge: { setView(s: number, x: number, y: number): unknown };
  renderSync(): void;
  getViewportsForLayout(name: string): { x: number; y: number; width: number; height: number; scale: number }[];
};
const hooks = <T,>(d: Drawing, fn: (h: Hooks) => T): Promise<T> => d.run(fn as never);

/** Two canvas pixels per drawing unit, the origin at canvas (50, 500). */
const VIEW = { scale: 2, x: 50, y: 500 };

/**
 * What the canvas shows about a drawing point: "red", "green" or "none",
 * the most coloured pixel within a pixel of it taken.
 */
async function inkAt(d: Drawing, x: number, y: number, view = VIEW): Promise<string> {
  return d.page.evaluate(
    ([px, py]) => {
      (window as unknown as { __cad_test_hooks: { renderSync(): void } }).__cad_test_hooks.renderSync();
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const ratio = canvas.width / canvas.getBoundingClientRect().width;
      // What the user sees: the 2D canvas with the GPU canvas, when there is one, over it.
      const seen = document.createElement('canvas');
      seen.width = canvas.width;
      seen.height = canvas.height;
      const ctx = seen.getContext('2d')!;
      ctx.drawImage(canvas, 0, 0);
      const gl = document.querySelector('[data-testid="webgl-entity-layer"]') as HTMLCanvasElement | null;
      if (gl) ctx.drawImage(gl, 0, 0);
      const data = ctx.getImageData(Math.round(px! * ratio) - 1, Math.round(py! * ratio) - 1, 3, 3).data;
      let found = 'none';
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b] = [data[i]!, data[i + 1]!, data[i + 2]!];
        if (r > 120 && r > 2 * g && r > 2 * b) return 'red';
        if (g > 120 && g > 2 * r && g > 2 * b) found = 'green';
      }
      return found;
    },
    [view.x + x * view.scale, view.y - y * view.scale],
  );
}

async function showSheet(d: Drawing, tab: 'model' | 'sheet'): Promise<void> {
  await d.page.click(`[data-testid="layout-tab-${tab}"]`);
  await hooks(d, (h) => h.bridge.setView(2, 50, 500));
}

async function openText(d: Drawing, name: string, text: string): Promise<void> {
  await d.page.setInputFiles(HIDDEN_INPUT, { name, mimeType: 'application/dxf', buffer: Buffer.from(text) });
  await d.page.waitForFunction(() =>
    [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith('已打开')),
  );
}

/** Sheet points and what each shows: the title block, the model inside each viewport, and nothing of it beside their frames. */
const SHEET_PROBES: [[number, number], string][] = [
  [[150, 20], 'green'], // the title-block line
  [[50, 110], 'red'], // the model's horizontal line in A
  [[80, 140], 'red'], // its vertical line in A
  [[10, 110], 'none'], // the horizontal line runs on left of A's frame: cut
  [[155, 110], 'none'], // and right of it, between the frames: cut
  [[200, 110], 'red'], // in B at 1:4
  [[180, 110], 'none'], // in B, past the line's end at 1:4
  [[260, 110], 'none'], // in B, past its other end
  [[80, 165], 'none'], // the vertical line runs on above A's frame: cut
  [[80, 55], 'none'], // and below it
];

describe('a drawing with a sheet', () => {
  it('on WebGL, keeps the model inside each viewport and nothing of it outside the frames through a drag pan', async () => {
    const d = await openDrawing({ backend: 'webgl' });
    await openText(d, 'sheet.dxf', SHEET_DXF);
    await showSheet(d, 'sheet');
    const seen = async (view: typeof VIEW) => Promise.all(SHEET_PROBES.map(([[x, y]]) => inkAt(d, x, y, view)));
    const expected = SHEET_PROBES.map(([, ink]) => ink);
    expect(await seen(VIEW)).toEqual(expected);

    // A middle-button drag, as the user pans.
    const from = d.at(30, 10);
    await d.page.mouse.move(from.x, from.y);
    await d.page.mouse.down({ button: 'middle' });
    await d.page.mouse.move(from.x + 20, from.y + 10, { steps: 2 });
    await d.page.mouse.move(from.x + 37, from.y - 23, { steps: 2 });
    await d.page.mouse.up({ button: 'middle' });
    const moved = await d.page.evaluate(() => {
      const h = (window as unknown as { __cad_test_hooks: { bridge: { view(): { scale: number; offsetX: number; offsetY: number } }; renderSync(): void } }).__cad_test_hooks;
      h.renderSync();
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const ratio = canvas.width / canvas.getBoundingClientRect().width;
      const v = h.bridge.view();
      return { view: { scale: v.scale / ratio, x: v.offsetX / ratio, y: v.offsetY / ratio } };
    });
    expect(moved.view.x).not.toBe(VIEW.x);
    expect(await seen(moved.view)).toEqual(expected);
  }, 120_000);

  it('shows the model on its tab and, on the sheet, the title block and the model through each viewport only', async () => {
    const d = await openDrawing();
    await openText(d, 'sheet.dxf', SHEET_DXF);
    await showSheet(d, 'model');
    const probes = async (points: [number, number][]) => Promise.all(points.map(([x, y]) => inkAt(d, x, y)));

    // Model: its lines, and no title block where the sheet has one.
    expect(await probes([[150, 50], [100, 80], [150, 20], [10, 20]])).toEqual(['red', 'red', 'none', 'none']);

    await showSheet(d, 'sheet');
    expect(
      await probes([
        [150, 20], // the title-block line
        [50, 110], // the model's horizontal line in A
        [80, 140], // its vertical line in A
        [10, 110], // the horizontal line runs on left of A's frame: cut
        [155, 110], // and right of it, between the frames: cut
        [200, 110], // in B at 1:4
        [180, 110], // in B, past the line's end at 1:4
        [260, 110], // in B, past its other end
      ]),
    ).toEqual(['green', 'red', 'red', 'none', 'none', 'red', 'none', 'none']);
  }, 120_000);

  it('keeps a viewport made with MVIEW and scaled with VIEWPORT SCALE: saved, the file opened again has it, showing the model', async () => {
    const d = await openDrawing();
    await openText(d, 'sheet.dxf', SHEET_DXF);
    await showSheet(d, 'sheet');
    await d.enter('MVIEW CREATE 20 170 60 30');
    const made = (await hooks(d, (h) => h.getViewportsForLayout('Sheet'))).find((v) => v.y === 170) as { id?: string } | undefined;
    expect(made).toMatchObject({ x: 20, y: 170, width: 60, height: 30, scale: 1 });
    // At 1:1 about the model's origin it shows none of the model's lines;
    // at 1:4 the vertical line at model x 100 comes in at sheet x 75.
    expect(await inkAt(d, 75, 190)).toBe('none');
    await d.enter(`VIEWPORT SCALE ${made!.id} 0.25`);
    expect(await inkAt(d, 75, 190)).toBe('red');

    await d.page.focus('#command-input');
    const download = d.page.waitForEvent('download');
    await d.page.keyboard.press('Control+s');
    const saved = readFileSync((await (await download).path())!, 'utf8');

    const fresh = await openDrawing();
    await openText(fresh, 'sheet.dxf', saved);
    await showSheet(fresh, 'sheet');
    const reopened = await hooks(fresh, (h) => h.getViewportsForLayout('Sheet'));
    expect(reopened).toHaveLength(3);
    expect(reopened).toContainEqual(expect.objectContaining({ x: 20, y: 170, width: 60, height: 30, scale: 0.25 }));
    expect(await inkAt(fresh, 75, 190)).toBe('red');
    expect(await inkAt(fresh, 50, 110)).toBe('red');
  }, 180_000);
});
