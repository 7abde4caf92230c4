// An edit of a large drawing in headless Chromium against the real engine:
// MOVE, ERASE and U typed on the command line draw again only the pixels
// that what they changed covered and covers. On the WebGL back-end they
// build again only the part of the picture holding it; on Canvas2D they
// paint that rectangle over the kept picture. Either way the picture is,
// pixel for pixel, the one a whole new frame makes, with the selection's
// highlight and without it.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { servedPages } from './servedPages';
import { PART_SLOTS } from '../src/render/webgl/webGlEntityBackend';
import { decode, loadAtView, picture, pixel } from './webglPictures';

type Stats = { parts: number; partsBuilt: number; shown: string };
type Hooks = {
  bridge: {
    loadDxf(text: string): { status: string };
    setView(scale: number, offsetX: number, offsetY: number): unknown;
    view(): { scale: number; offsetX: number; offsetY: number };
    selectByIds(ids: string[]): unknown;
    setSysvar(name: string, value: unknown): { status: string };
    displayList(): { id: string }[];
  };
  renderSync(): void;
  renderBackend(): string;
  webglStats(): Stats | null;
  selectionCount(): number;
  entityCount(): number;
  setOverlay(fields: object): void;
};
type W = { __cad_test_hooks: Hooks };

/** Slots a part of the picture holds. */
const PART = PART_SLOTS;
const COLUMNS = 200;
/** Two whole parts and a little of a third. */
const COUNT = 2 * PART + 2_000;

/** Short horizontal lines 6 units apart in rows 4 apart, a colour a row; no two touch, so the order they are drawn in never shows. */
function gridDxf(extra = ''): string {
  const parts = ['0\nSECTION\n2\nENTITIES\n'];
  for (let i = 0; i < COUNT; i++) {
    const x = (i % COLUMNS) * 6;
    const y = Math.floor(i / COLUMNS) * 4;
    const color = 1 + (Math.floor(i / COLUMNS) % 6);
    parts.push(`0\nLINE\n8\n0\n62\n${color}\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 4}\n21\n${y}\n31\n0\n`);
  }
  parts.push(extra, '0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

const pages = servedPages();

async function gridPage(extra = '', backend: 'webgl' | 'canvas' = 'webgl'): Promise<Page> {
  const page = await pages.newPage({ width: 1280, height: 800 });
  await page.goto(`${pages.url()}/?renderBackend=${backend}`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
  const loaded = await page.evaluate((dxf) => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    const answer = hooks.bridge.loadDxf(dxf);
    // Row 0 near the foot of the canvas (513 pixels high), every row in view.
    hooks.bridge.setView(1, 20.5, 500.5);
    hooks.setOverlay({ crosshair: null });
    hooks.renderSync();
    return { backend: hooks.renderBackend(), status: answer.status, stats: hooks.webglStats() };
  }, gridDxf(extra));
  expect(loaded).toMatchObject(backend === 'webgl' ? { backend, status: 'ok', stats: { parts: 3, partsBuilt: 3 } } : { backend, status: 'ok' });
  return page;
}

async function typeLines(page: Page, ...lines: string[]): Promise<void> {
  await page.focus('#command-input');
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

/** Selects the entities at those places of the first list, by id. */
function select(page: Page, from: number, to: number): Promise<number> {
  return page.evaluate(
    ([a, b]) => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      hooks.bridge.selectByIds(hooks.bridge.displayList().slice(a, b).map((r) => r.id));
      hooks.renderSync();
      return hooks.selectionCount();
    },
    [from, to],
  );
}

/** The frame's part figures once the page has drawn what the engine holds. */
function stats(page: Page): Promise<Stats | null> {
  return page.evaluate(() => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    hooks.renderSync();
    return hooks.webglStats();
  });
}

/** How the Canvas2D back-end last drew its picture, and how many records it painted, once the page has drawn what the engine holds. */
function canvasRedraw(page: Page): Promise<{ kind: string; records: number } | null> {
  return page.evaluate(() => {
    (window as unknown as W).__cad_test_hooks.renderSync();
    return (window as unknown as { __cad_renderer: { getLastEntityRedraw(): { kind: string; records: number } | null } }).__cad_renderer.getLastEntityRedraw();
  });
}

/** The picture after a whole new frame: the linetype scale changed and put back, each change drawing every part anew. */
async function wholeFramePicture(page: Page): Promise<Buffer> {
  const built = await page.evaluate(() => {
    const hooks = (window as unknown as W).__cad_test_hooks;
    const renderer = (window as unknown as { __cad_renderer: { getLastEntityRedraw(): { kind: string } | null } }).__cad_renderer;
    const figures: (number | string | undefined)[] = [];
    for (const value of [2, 1]) {
      hooks.bridge.setSysvar('LTSCALE', value);
      hooks.renderSync();
      const stats = hooks.webglStats();
      figures.push(stats ? stats.partsBuilt : renderer.getLastEntityRedraw()?.kind);
    }
    return figures;
  });
  expect([[3, 3], ['full', 'full']]).toContainEqual(built);
  return decode(await picture(page)).bytes;
}

describe('an edit of a drawing of three parts', () => {
  // Five whole frames of 10,000 lines compared pixel for pixel: long on a busy two-core machine.
  it('MOVE, ERASE and U build again only the part they changed, and show what a whole frame shows', { timeout: 180_000 }, async () => {
    const page = await gridPage();
    const untouched = decode(await picture(page)).bytes;

    // Three thousand lines of the second part moved up half a row.
    expect(await select(page, PART + 500, PART + 3_500)).toBe(3_000);
    await typeLines(page, 'MOVE', '0,0', '0,2');
    expect(await stats(page)).toMatchObject({ parts: 3, partsBuilt: 1, shown: 'changed' });
    const movedLit = decode(await picture(page)).bytes;
    expect(movedLit.equals(await wholeFramePicture(page))).toBe(true);
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.selectionCount())).toBe(0);
    const moved = decode(await picture(page)).bytes;
    expect(moved.equals(untouched)).toBe(false);
    expect(moved.equals(await wholeFramePicture(page))).toBe(true);

    // Lines of the first part in view erased, then brought back: they come back in their own slots, in that part.
    expect(await select(page, 1_000, 1_500)).toBe(500);
    await typeLines(page, 'ERASE');
    expect(await stats(page)).toMatchObject({ partsBuilt: 1, shown: 'changed' });
    const erased = decode(await picture(page)).bytes;
    expect(erased.equals(moved)).toBe(false);
    expect(erased.equals(await wholeFramePicture(page))).toBe(true);
    await typeLines(page, 'U');
    expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.entityCount())).toBe(COUNT);
    expect(await stats(page)).toMatchObject({ partsBuilt: 1, shown: 'changed' });
    const undone = decode(await picture(page)).bytes;
    expect(undone.equals(moved)).toBe(true);
    expect(undone.equals(await wholeFramePicture(page))).toBe(true);
  });

  it('a zoom keeps every part of thin lines, and shows what a whole frame shows', { timeout: 120_000 }, async () => {
    const page = await gridPage();
    const shown = await page.evaluate(() => {
      const hooks = (window as unknown as W).__cad_test_hooks;
      const v = hooks.bridge.view();
      // Twice as close about the middle of the 1280 × 800 canvas.
      hooks.bridge.setView(v.scale * 2, 640 - 2 * (640 - v.offsetX), 400 + 2 * (v.offsetY - 400));
      hooks.renderSync();
      return hooks.webglStats()!.shown;
    });
    expect(shown).toBe('whole');
    // The frame that follows once the view has rested finds nothing to build again.
    await page.waitForFunction(() => (window as unknown as W).__cad_test_hooks.webglStats()!.shown !== 'whole');
    expect(await stats(page)).toMatchObject({ shown: 'changed', parts: 3, partsBuilt: 0 });
    const zoomed = decode(await picture(page)).bytes;
    expect(zoomed.equals(await wholeFramePicture(page))).toBe(true);
  });

  it('a fill and a text moved across the other parts are drawn again in place as a whole frame draws them', { timeout: 120_000 }, async () => {
    // In the last part, over its rows: a blue solid and a text.
    const solid = '0\nSOLID\n8\n0\n62\n5\n10\n100\n20\n170\n11\n160\n21\n170\n12\n100\n22\n195\n13\n160\n23\n195\n';
    const text = '0\nTEXT\n8\n0\n62\n7\n10\n300\n20\n175\n30\n0\n40\n12\n1\nParts\n';
    const page = await gridPage(solid + text);
    const count = COUNT + 2;
    expect(await select(page, count - 2, count)).toBe(2);
    // Down into the rows of the first part.
    await typeLines(page, 'MOVE', '0,0', '40,-150');
    expect(await stats(page)).toMatchObject({ parts: 3, partsBuilt: 1, shown: 'changed' });
    await page.keyboard.press('Escape');
    const moved = decode(await picture(page)).bytes;
    expect(moved.equals(await wholeFramePicture(page))).toBe(true);
    await typeLines(page, 'U');
    expect(await stats(page)).toMatchObject({ partsBuilt: 1, shown: 'changed' });
    const undone = decode(await picture(page)).bytes;
    expect(undone.equals(moved)).toBe(false);
    expect(undone.equals(await wholeFramePicture(page))).toBe(true);
  });
});

describe('an edit on the Canvas2D back-end', () => {
  it('MOVE, ERASE and U paint again only the rectangle they changed, and show what a whole picture shows', { timeout: 120_000 }, async () => {
    const page = await gridPage('', 'canvas');
    expect(await select(page, PART + 3_000, PART + 4_000)).toBe(1_000);
    await typeLines(page, 'MOVE', '0,0', '0,2');
    // The five rows moved and the rows beside them, not the rows that the widest ink of any kind could reach (4 px a row).
    const move = (await canvasRedraw(page))!;
    expect(move.kind).toBe('changed');
    expect(move.records).toBeLessThan(1_000 + 4 * COLUMNS);
    const movedLit = decode(await picture(page)).bytes;
    expect(movedLit.equals(await wholeFramePicture(page))).toBe(true);
    await page.keyboard.press('Escape');
    const moved = decode(await picture(page)).bytes;

    expect(await select(page, 1_000, 1_500)).toBe(500);
    await typeLines(page, 'ERASE');
    expect((await canvasRedraw(page))?.kind).toBe('changed');
    const erased = decode(await picture(page)).bytes;
    expect(erased.equals(moved)).toBe(false);
    expect(erased.equals(await wholeFramePicture(page))).toBe(true);
    await typeLines(page, 'U');
    expect((await canvasRedraw(page))?.kind).toBe('changed');
    const undone = decode(await picture(page)).bytes;
    expect(undone.equals(moved)).toBe(true);
    expect(undone.equals(await wholeFramePicture(page))).toBe(true);
  });
});

describe('an erase undone', () => {
  // A red line under a green one: where they cross, the green shows. (The
  // GPU draws a part's records by style, each colour in the order it first
  // appears there, so only the Canvas2D picture shows the list's order.)
  const crossing =
    '0\nSECTION\n2\nENTITIES\n' +
    '0\nLINE\n8\n0\n62\n1\n10\n-50\n20\n0\n30\n0\n11\n50\n21\n0\n31\n0\n' +
    '0\nLINE\n8\n0\n62\n3\n10\n0\n20\n-50\n30\n0\n11\n0\n21\n50\n31\n0\n' +
    '0\nENDSEC\n0\nEOF\n';

  it('puts the line back under the one drawn after it, as it was', { timeout: 60_000 }, async () => {
    const backend = 'canvas';
    const page = await pages.newPage({ width: 1280, height: 800 });
    await page.goto(`${pages.url()}/?renderBackend=${backend}`);
    await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
    expect(await loadAtView(page, crossing, { scale: 2, offsetX: 200.5, offsetY: 150.5 })).toBe('ok');
    const before = decode(await picture(page));
    // The origin's pixel: 200 across, 150 up from the bottom row.
    const row = before.height - 151;
    const [red, green] = [pixel(before, 150, row), pixel(before, 200, row)];
    expect(red[0]! > 200 && red[1]! < 80, `red beside the crossing: ${red}`).toBe(true);
    expect(green[1]! > 200 && green[0]! < 80, `green at the crossing: ${green}`).toBe(true);

    expect(await select(page, 0, 1)).toBe(1);
    await typeLines(page, 'ERASE');
    await typeLines(page, 'U');
    expect(await page.evaluate(() => (window as unknown as W).__cad_test_hooks.entityCount())).toBe(2);
    await page.evaluate(() => (window as unknown as W).__cad_test_hooks.renderSync());
    const undone = decode(await picture(page));
    expect(pixel(undone, 200, row), 'the crossing').toEqual(green);
    expect(undone.bytes.equals(before.bytes)).toBe(true);
  });
});
