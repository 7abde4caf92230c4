// HATCH on the built page in headless Chromium against the real engine, as a
// user does it: the command typed, a point clicked inside a region of walls
// that cross and end on one another, and what the canvas then shows. The
// clicked half of a square with a divider is filled and the other half not;
// in a plan, the clicked room and no other; a plate with filleted corners is
// filled out to its round corners and not beyond them.
import { describe, expect, it } from 'vitest';
import { canvasPixel, click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

const g = (pairs: [number, string | number][]) => pairs.map(([code, value]) => `${code}\n${value}`).join('\n');
const line = (x0: number, y0: number, x1: number, y1: number) =>
  g([[0, 'LINE'], [8, '0'], [10, x0], [20, y0], [30, 0], [11, x1], [21, y1], [31, 0]]);
/** A closed polyline through [x, y, bulge] vertices. */
const polyline = (vertices: [number, number, number][]) =>
  g([[0, 'LWPOLYLINE'], [8, '0'], [90, vertices.length], [70, 1], ...vertices.flatMap(([x, y, b]): [number, number][] => [[10, x], [20, y], [42, b]])]);

const FILLET = Math.tan(Math.PI / 8);
// World units; the test view (10 pixels a unit, the origin 100 pixels in and
// 400 down) shows x from -10 to about 68 and y from about -11 to 40.
const DRAWING = [
  g([[0, 'SECTION'], [2, 'ENTITIES']]),
  // A square with a divider crossing it.
  line(0, 0, 20, 0),
  line(20, 0, 20, 16),
  line(20, 16, 0, 16),
  line(0, 16, 0, 0),
  line(10, -2, 10, 18),
  // Three rooms: a wall across the plan, and one ending on it.
  polyline([[24, 0, 0], [54, 0, 0], [54, 16, 0], [24, 16, 0]]),
  line(39, 0, 39, 16),
  line(24, 8, 39, 8),
  // A plate with R5 filleted corners.
  polyline([[5, 20, 0], [25, 20, FILLET], [30, 25, 0], [30, 31, FILLET], [25, 36, 0], [5, 36, FILLET], [0, 31, 0], [0, 25, FILLET]]),
  g([[0, 'ENDSEC'], [0, 'EOF']]),
].join('\n');

/** Where the pointer rests while the canvas is read: its crosshair runs along this point's row and column. */
const REST = { x: 62, y: 38 };

async function openPlan(): Promise<Drawing> {
  const d = await openDrawing();
  const status = await d.page.evaluate((dxf) => {
    const hooks = (window as unknown as { __cad_test_hooks: { bridge: { loadDxf(text: string): { status: string } } } }).__cad_test_hooks;
    return hooks.bridge.loadDxf(dxf).status;
  }, DRAWING);
  expect(status).toBe('ok');
  await d.run((h) => h.bridge.setView(10, 100, 400));
  return d;
}

/** HATCH typed, then a click at the world point. */
async function hatchAt(d: Drawing, x: number, y: number): Promise<void> {
  const before = await d.run((h) => h.entityCount());
  await d.enter('HATCH');
  await click(d, d.at(x, y));
  expect(await d.run((h) => h.entityCount()), `a hatch made by the click at (${x}, ${y})`).toBe(before + 1);
}

/** Whether the canvas shows the fill at the world point (the background there otherwise). */
async function filledAt(d: Drawing, x: number, y: number): Promise<boolean> {
  const rest = d.at(REST.x, REST.y);
  await d.page.mouse.move(rest.x, rest.y);
  const box = (await d.page.locator('#canvas').boundingBox())!;
  const p = d.at(x, y);
  const [r, gr, b] = await canvasPixel(d, Math.round(p.x - box.x), Math.round(p.y - box.y));
  const background = Math.max(Math.abs(r! - 0x12), Math.abs(gr! - 0x12), Math.abs(b! - 0x1c)) < 24;
  return !background;
}

describe('HATCH fills the region the user clicks', () => {
  it('fills the clicked half of a square with a divider, and the clicked room of a plan', async () => {
    const d = await openPlan();
    const probes = [[5, 8], [15, 8], [31, 12], [31, 4], [46, 8]] as const;
    for (const [x, y] of probes) expect(await filledAt(d, x, y), `(${x}, ${y}) before any hatch`).toBe(false);

    await hatchAt(d, 5, 8);
    expect(await filledAt(d, 5, 8)).toBe(true);
    expect(await filledAt(d, 2, 2)).toBe(true);
    expect(await filledAt(d, 15, 8), 'the other half').toBe(false);

    await hatchAt(d, 31, 12);
    expect(await filledAt(d, 31, 12)).toBe(true);
    expect(await filledAt(d, 37, 14)).toBe(true);
    expect(await filledAt(d, 31, 4), 'the room below the wall that ends on the other').toBe(false);
    expect(await filledAt(d, 46, 8), 'the room across the wall').toBe(false);
  });

  it('fills a plate out to its round corners and not past them', async () => {
    const d = await openPlan();
    await hatchAt(d, 15, 28);
    expect(await filledAt(d, 15, 28)).toBe(true);
    // Between a corner's chord and its arc: filled only when the arc is followed.
    expect(await filledAt(d, 28.2, 34.2)).toBe(true);
    expect(await filledAt(d, 1.8, 21.8)).toBe(true);
    // Past the arc, in the corner of the plate's box.
    expect(await filledAt(d, 29.5, 35.5)).toBe(false);
  });
});
