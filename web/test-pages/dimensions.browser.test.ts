// Dimensions on the built page in headless Chromium against the real
// engine: the five common dimension commands drawn as a user draws them (typed
// points, a click for a text position, a circle picked before its command)
// each show the value of their geometry (the texts the canvas draws), the
// page's SVG plot shows the same values, and a drawing saved with Ctrl+S from the command line and opened in a fresh page
// holds the same dimensions, kind by kind, showing the same values.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

// The dimension kinds the drawing holds once every step below has run, with the texts they show.
const EXPECTED = {
  kinds: { Linear: 1, Aligned: 1, Radial: 1, Diametric: 1, Angular: 1 },
  texts: ['120.00', '50.00', 'R10.00', '⌀10.00', '90.00°'].sort(),
};

type Record = { type?: string; dimType?: string };
type LabelHooks = {
  renderSync(): void;
  getDisplayList(): Record[];
  selectionCount(): number;
  bridge: { setView(s: number, x: number, y: number): void; commandState(): { status: string } };
};

/** Records every text the canvas draws from now on. */
async function recordTexts(d: Drawing): Promise<void> {
  await d.page.evaluate(() => {
    const w = window as unknown as { __texts: string[] };
    w.__texts = [];
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (this: CanvasRenderingContext2D, text: string, x: number, y: number) {
      w.__texts.push(text);
      return fill.call(this, text, x, y);
    };
  });
}

/** The dimension kinds of the drawing, counted, and the texts a whole frame of it draws. */
async function shown(d: Drawing): Promise<{ kinds: { [kind: string]: number }; texts: string[] }> {
  return d.page.evaluate(() => {
    const w = window as unknown as { __texts: string[]; __cad_test_hooks: LabelHooks };
    const h = w.__cad_test_hooks;
    // Everything drawn in view: 2 pixels per unit, the origin at (100, 400).
    h.bridge.setView(2, 100, 400);
    w.__texts.length = 0;
    h.renderSync();
    const kinds: { [kind: string]: number } = {};
    for (const r of h.getDisplayList()) {
      if (r.type !== 'Dimension') continue;
      const kind = String(r.dimType).split(' ')[0]!;
      kinds[kind] = (kinds[kind] ?? 0) + 1;
    }
    // The axis letters of the coordinate-system icon are no dimension's.
    return { kinds, texts: w.__texts.filter((t) => t !== 'X' && t !== 'Y').sort() };
  });
}

const commandStatus = (d: Drawing): Promise<string> =>
  d.page.evaluate(() => (window as unknown as { __cad_test_hooks: LabelHooks }).__cad_test_hooks.bridge.commandState().status);

/** Draws one dimension of each common kind as a user does. */
async function drawDimensions(d: Drawing): Promise<void> {
  await d.enter('DIMLINEAR', '0,-50', '120,-50', '60,-40');
  await d.enter('DIMALIGNED', '60,80', '30,40', '30,70');
  await d.enter('DIMANGULAR', '0,0', '30,0', '0,30', '15,15');
  // An R10 circle, then DIMRADIUS typed first: centre and a point of the circle typed, the text position clicked.
  await d.enter('CIRCLE', '50,10', '10');
  await d.enter('DIMRADIUS', '50,10', '60,10');
  expect(await commandStatus(d)).toBe('active');
  await click(d, d.at(56, -6));
  // An R5 circle picked on its rim, then DIMDIAMETER typed.
  await d.enter('CIRCLE', '58,30', '5');
  await click(d, d.at(63, 30));
  expect(await d.run((h) => h.selectionCount())).toBe(1);
  await d.enter('DIMDIAMETER');
  // The pointer off every entity, so no snap marker labels the frame.
  const away = d.at(-8, -10);
  await d.page.mouse.move(away.x, away.y);
}

describe('dimensions', () => {
  it('each command shows the value of its geometry, and Ctrl+S and a reopen keep every one', async () => {
    const d = await openDrawing();
    await recordTexts(d);
    await drawDimensions(d);
    expect(await shown(d)).toEqual(EXPECTED);

    // The page's plot shows the same values.
    const plotted = d.page.waitForEvent('download');
    await d.enter('PLOT SVG dimensions.svg');
    const svg = readFileSync((await (await plotted).path())!, 'utf8');
    expect([...svg.matchAll(/<text [^>]*>([^<]*)<\/text>/g)].map((m) => m[1]).sort()).toEqual(EXPECTED.texts);

    // Ctrl+S with the focus in the command line, where the typing left it.
    await d.page.focus('#command-input');
    const download = d.page.waitForEvent('download');
    await d.page.keyboard.press('Control+s');
    const saved = readFileSync((await (await download).path())!, 'utf8');
    expect(saved.match(/\n {2}0\nDIMENSION\n/g)).toHaveLength(5);

    const fresh = await openDrawing();
    await recordTexts(fresh);
    await fresh.page.setInputFiles(HIDDEN_INPUT, { name: 'dimensions.dxf', mimeType: 'application/dxf', buffer: Buffer.from(saved) });
    await fresh.page.waitForFunction(() =>
      [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith('已打开')),
    );
    expect(await shown(fresh)).toEqual(EXPECTED);
    // Two pages and eight commands: more than one page's time on a busy machine.
  }, 180_000);

  it('Ctrl+S after a click on the canvas saves too', async () => {
    const d = await openDrawing();
    await d.enter('DIMLINEAR', '0,0', '30,0', '15,5');
    await click(d, d.at(-5, 30));
    const download = d.page.waitForEvent('download');
    await d.page.keyboard.press('Control+s');
    const saved = readFileSync((await (await download).path())!, 'utf8');
    expect(saved.match(/\n {2}0\nDIMENSION\n/g)).toHaveLength(1);
  });
});
