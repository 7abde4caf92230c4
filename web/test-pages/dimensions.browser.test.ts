// Dimensions on the built page in headless Chromium against the real
// engine: each of the five common dimension commands drawn with typed
// points shows the value of its geometry (the texts the canvas draws), and a
// drawing saved with Ctrl+S and opened in a fresh page holds the same
// dimensions, kind by kind, showing the same values.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

// Each command with its typed points and the value it shows.
const COMMANDS: { lines: string[]; kind: string; shown: string }[] = [
  { lines: ['DIMLINEAR', '0,-50', '120,-50', '60,-40'], kind: 'Linear', shown: '120.00' },
  { lines: ['DIMALIGNED', '60,80', '30,40', '30,70'], kind: 'Aligned', shown: '50.00' },
  { lines: ['DIMRADIUS', '200,0', '210,0', '215,5'], kind: 'Radial', shown: 'R10.00' },
  { lines: ['DIMDIAMETER', '300,0', '305,0', '310,5'], kind: 'Diametric', shown: '⌀10.00' },
  { lines: ['DIMANGULAR', '0,0', '30,0', '0,30', '15,15'], kind: 'Angular', shown: '90.00°' },
];

type Record = { type?: string; dimType?: string };
type LabelHooks = { renderSync(): void; getDisplayList(): Record[]; bridge: { setView(s: number, x: number, y: number): void } };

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
    return { kinds, texts: w.__texts.slice().sort() };
  });
}

describe('dimensions', () => {
  it('each command shows the value of its geometry, and Ctrl+S and a reopen keep every one', async () => {
    const d = await openDrawing();
    await recordTexts(d);
    for (const c of COMMANDS) await d.enter(...c.lines);
    const expected = { kinds: Object.fromEntries(COMMANDS.map((c) => [c.kind, 1])), texts: COMMANDS.map((c) => c.shown).sort() };
    expect(await shown(d)).toEqual(expected);

    const download = d.page.waitForEvent('download');
    await d.page.keyboard.press('Control+s');
    const saved = readFileSync((await (await download).path())!, 'utf8');
    expect(saved.match(/\n {2}0\nDIMENSION\n/g)).toHaveLength(COMMANDS.length);

    const fresh = await openDrawing();
    await recordTexts(fresh);
    await fresh.page.setInputFiles(HIDDEN_INPUT, { name: 'dimensions.dxf', mimeType: 'application/dxf', buffer: Buffer.from(saved) });
    await fresh.page.waitForFunction(() =>
      [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith('已打开')),
    );
    expect(await shown(fresh)).toEqual(expected);
  });
});
