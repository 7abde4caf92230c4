// Picks inside commands made by real clicks on the built page, against the
// real engine in headless Chromium: a plate (120 × 80) with a tab line at its
// top right and a hole of radius 5 near it, zoomed to 5 pixels a unit. A
// click exactly on the hole lists the hole (no object snap moves the pick
// onto the tab's endpoint), a click 2 pixels off the plate's edge erases the
// plate, and a click 4 pixels off (one past PICKBOX) picks nothing: the
// command says so and stays.
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const SCALE = 5;

async function plate(): Promise<{ d: Drawing; at(x: number, y: number): { x: number; y: number } }> {
  const d = await openDrawing();
  await d.enter('RECTANGLE', '0,0', '120,80');
  await d.enter('LINE', '112,80', '120,80');
  await d.page.keyboard.press('Escape');
  await d.enter('CIRCLE', '108,68', '5');
  await d.run((h) => h.bridge.setView(5, 100, 450));
  const box = (await d.page.locator('#canvas').boundingBox())!;
  return { d, at: (x, y) => ({ x: box.x + 100 + x * SCALE, y: box.y + 450 - y * SCALE }) };
}

const command = (d: Drawing) => d.run((h) => h.bridge.commandState().command ?? null);

describe('picks inside commands, clicked on the page', () => {
  it('LIST lists the hole clicked on, and says so when a click is one pixel past PICKBOX', async () => {
    const { d, at } = await plate();
    await d.enter('LIST');
    await click(d, at(108, 73));
    await d.enter('');
    expect((await d.outputs())[0]).toMatch(/^LIST [0-9a-f-]{36}\s+类型: Circle/);

    await d.enter('LIST');
    await click(d, at(108, 73 - 4 / SCALE));
    expect((await d.outputs())[0]).toBe('LIST: 未命中对象');
    expect(await command(d)).toBe('LIST');
  });

  it('ERASE takes the plate 2 pixels off its edge', async () => {
    const { d, at } = await plate();
    expect(await d.run((h) => h.entityCount())).toBe(3);
    await d.enter('ERASE');
    await click(d, at(-2 / SCALE, 40));
    await d.enter('');
    expect(await d.run((h) => h.entityCount())).toBe(2);
    await d.enter('LIST');
    await click(d, at(108, 63));
    await d.enter('');
    expect((await d.outputs())[0]).toMatch(/类型: Circle/);
  });
});
