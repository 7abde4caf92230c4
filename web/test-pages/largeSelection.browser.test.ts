// A selection of thousands of entities on the built page in headless
// Chromium: a window dragged with the real mouse is shown (grips, property
// panel) with one engine call for each, not one per entity, and ERASE, U and
// MOVE of it bring the page's display list up to date by deltas alone, never
// by fetching the whole list again.
import { describe, expect, it } from 'vitest';
import { drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

const COLUMNS = 100;
const ROWS = 60;
/** Rows 0 to 24 lie inside the window below: more than 2,000 lines, less than half the drawing. */
const WINDOW_ROWS = 25;
const CELL = 0.2;

/** A grid of short horizontal lines, COLUMNS a row, CELL apart. */
function gridDxf(): string {
  const parts = ['0\nSECTION\n2\nENTITIES\n'];
  for (let row = 0; row < ROWS; row++) {
    for (let column = 0; column < COLUMNS; column++) {
      const x = column * CELL;
      const y = row * CELL;
      parts.push(`0\nLINE\n8\n0\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + CELL / 2}\n21\n${y}\n31\n0\n`);
    }
  }
  parts.push('0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

type Counted = { calls: Record<string, number> };

/** Loads the grid, puts the test view back and counts the engine calls named from now on. */
async function openGrid(d: Drawing): Promise<void> {
  await d.page.evaluate((text) => {
    const hooks = (window as unknown as { __cad_test_hooks: { bridge: { loadDxf(t: string): unknown; setView(s: number, x: number, y: number): unknown; engine: Record<string, unknown> }; renderSync(): void } }).__cad_test_hooks;
    hooks.bridge.loadDxf(text);
    hooks.bridge.setView(10, 100, 400);
    hooks.renderSync();
    const engine = hooks.bridge.engine;
    const counted: Counted = { calls: {} };
    (window as unknown as { __counted: Counted }).__counted = counted;
    const names = ['display_list', 'display_list_binary', 'display_list_binary_fast', 'display_list_delta', 'display_list_delta_binary', 'grips_for', 'entity_json'];
    for (const name of names) {
      const own = engine[name] as (...args: unknown[]) => unknown;
      engine[name] = (...args: unknown[]) => {
        counted.calls[name] = (counted.calls[name] ?? 0) + 1;
        return own.apply(engine, args);
      };
    }
  }, gridDxf());
}

/** The counted calls since the last reading, a frame drawn first so the page has fetched what it shows. */
async function callsSinceLast(d: Drawing): Promise<Record<string, number>> {
  return d.page.evaluate(() => {
    (window as unknown as { __cad_test_hooks: { renderSync(): void } }).__cad_test_hooks.renderSync();
    const counted = (window as unknown as { __counted: Counted }).__counted;
    const calls = counted.calls;
    counted.calls = {};
    return calls;
  });
}

const wholeLists = (calls: Record<string, number>) =>
  (calls.display_list ?? 0) + (calls.display_list_binary ?? 0) + (calls.display_list_binary_fast ?? 0);

/** The page's display list against the engine's own whole list: the same records by id, x1 and x2. */
async function pageListMatchesEngine(d: Drawing): Promise<{ page: string[]; engine: string[] }> {
  return d.page.evaluate(() => {
    const bridge = (window as unknown as { __cad_test_hooks: { bridge: { displayList(): { id: string; x1?: number; x2?: number }[]; engine: { display_list(): string } } } }).__cad_test_hooks.bridge;
    const describe = (records: { id: string; x1?: number; x2?: number }[]) => records.map((r) => `${r.id} ${r.x1} ${r.x2}`).sort();
    const page = describe(bridge.displayList());
    const engine = describe(JSON.parse(bridge.engine.display_list()));
    // This whole list is the test's own, not the page's.
    (window as unknown as { __counted: Counted }).__counted.calls = {};
    return { page, engine };
  });
}

async function dragWindow(d: Drawing): Promise<void> {
  const from = d.at(-0.5, (WINDOW_ROWS - 0.5) * CELL);
  const to = d.at(COLUMNS * CELL + 0.5, -0.5);
  await d.page.mouse.move(from.x, from.y);
  await d.page.mouse.down();
  await d.page.mouse.move(to.x, to.y, { steps: 4 });
  await d.page.mouse.up();
}

describe('a selection of thousands of entities', () => {
  it('is shown with one call for its grips and one for its properties, and ERASE, U and MOVE of it are deltas', async () => {
    const d = await openDrawing();
    await openGrid(d);
    const selected = COLUMNS * WINDOW_ROWS;

    await dragWindow(d);
    expect(await d.run((h) => h.selectionCount())).toBe(selected);
    expect(await d.page.textContent('.property-title')).toBe(`属性（${selected} 个对象）`);
    const grips = await d.run((h) => h.overlay().grips as { entityId: string; type: string }[]);
    expect(grips).toHaveLength(selected * 3);
    expect(new Set(grips.map((g) => g.entityId)).size).toBe(selected);
    expect(grips.slice(0, 3).map((g) => g.type)).toEqual(['Endpoint', 'Endpoint', 'Midpoint']);
    const shown = await callsSinceLast(d);
    expect(shown.grips_for ?? 0).toBe(0);
    expect(shown.entity_json ?? 0).toBe(0);

    await d.enter('ERASE');
    expect(await d.run((h) => h.entityCount())).toBe(COLUMNS * ROWS - selected);
    const erased = await callsSinceLast(d);
    expect(wholeLists(erased)).toBe(0);
    expect(erased.display_list_delta_binary).toBeGreaterThan(0);
    let lists = await pageListMatchesEngine(d);
    expect(lists.page).toEqual(lists.engine);

    await d.enter('U');
    expect(await d.run((h) => h.entityCount())).toBe(COLUMNS * ROWS);
    expect(wholeLists(await callsSinceLast(d))).toBe(0);
    lists = await pageListMatchesEngine(d);
    expect(lists.page).toHaveLength(COLUMNS * ROWS);
    expect(lists.page).toEqual(lists.engine);

    await dragWindow(d);
    expect(await d.run((h) => h.selectionCount())).toBe(selected);
    const beforeMove = lists.page;
    await d.enter('MOVE', '0,0', '1,0');
    expect(wholeLists(await callsSinceLast(d))).toBe(0);
    lists = await pageListMatchesEngine(d);
    expect(lists.page).toEqual(lists.engine);
    expect(lists.page).not.toEqual(beforeMove);
  });
});
