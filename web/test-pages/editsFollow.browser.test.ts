// Commands as a user meets them on the built page in headless Chromium, with
// real key presses and mouse events against the real engine: CIRCLE's
// diameter option, TEXT's defaults on Enter, STRETCH's steps with the count
// of what its window crossed, and the grips, the property panel and the
// prompt after a grip drag, a MOVE and an UNDO, read back in the next frame.
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type Record = { id: string; type: string; geometry?: unknown; [key: string]: unknown };
type FollowHooks = {
  getDisplayList(): Record[];
  overlay(): { grips: { x: number; y: number }[]; selectionIds: string[] };
  renderSync(): void;
  selectionIds(): string[];
};

async function drag(d: Drawing, from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
  await d.page.mouse.move(from.x, from.y);
  await d.page.mouse.down();
  await d.page.mouse.move(to.x, to.y, { steps: 4 });
  await d.page.mouse.up();
}

/** The display list after the next frame. */
const records = (d: Drawing) =>
  d.run((h) => {
    (h as unknown as FollowHooks).renderSync();
    return (h as unknown as FollowHooks).getDisplayList();
  });
/** The overlay as the next frame shows it. */
const overlay = (d: Drawing) =>
  d.run((h) => {
    const hooks = h as unknown as FollowHooks;
    hooks.renderSync();
    const shown = hooks.overlay();
    return { grips: shown.grips.map((g) => [g.x, g.y]), selectionIds: shown.selectionIds };
  });
const panelRows = (d: Drawing) =>
  d.page.$$eval('.property-row', (rows) =>
    Object.fromEntries(rows.map((row) => [(row as HTMLElement).dataset.key, (row.querySelector('input') as HTMLInputElement | null)?.value ?? ''])),
  );
const circleCentre = async (d: Drawing) => {
  const circle = (await records(d)).find((r) => r.type === 'Circle');
  return circle ? [circle.cx, circle.cy] : null;
};

describe('commands do what their prompts say', () => {
  it('CIRCLE takes D alone as the diameter option, and D10 still halves', async () => {
    const d = await openDrawing();
    await d.enter('circle', '108,12', 'D');
    expect(await d.prompt()).toContain('指定圆的直径');
    await d.enter('10');
    await d.enter('circle', '0,0', 'D10');
    const radii = (await records(d)).filter((r) => r.type === 'Circle').map((r) => r.r);
    expect(radii).toEqual([5, 5]);
  });

  it('TEXT takes the height and rotation it shows on Enter', async () => {
    const d = await openDrawing();
    await d.enter('text', '1,2');
    expect(await d.prompt()).toContain('<2.5>');
    await d.enter('');
    expect(await d.prompt()).toContain('<0>');
    await d.enter('', 'abc');
    const text = (await records(d)).find((r) => r.type === 'Text')!;
    expect(text).toMatchObject({ text: 'abc', height: 2.5 });
  });

  it('STRETCH moves its prompt on, shows and counts what its window crossed, then stretches', async () => {
    const d = await openDrawing();
    await d.run((h) => {
      h.executeCommand('LINE', { points: [[0, 0], [20, 0]] });
      h.executeCommand('LINE', { points: [[0, 10], [5, 10]] });
    });
    await d.enter('stretch');
    expect(await d.prompt()).toContain('选择对象');
    // A crossing window, dragged leftwards over the first line's right end.
    await drag(d, d.at(25, 2), d.at(15, -2));
    expect(await d.prompt()).toContain('指定基点');
    expect((await d.outputs()).join('\n')).toContain('选择 1 个对象');
    expect((await d.outputs()).join('\n')).not.toContain('empty input');
    expect((await overlay(d)).selectionIds).toHaveLength(1);
    // Typed, so no object snap moves them.
    await d.enter('0,0');
    expect(await d.prompt()).toContain('指定第二点');
    await d.enter('5,3');
    const line = (await records(d)).find((r) => r.type === 'Line' && r.y1 === 0)!;
    expect([line.x2, line.y2]).toEqual([25, 3]);
    expect(await d.prompt()).toBe('命令: ');
  });
});

describe('the screen follows every edit', () => {
  it('after a grip drag of a circle centre the grips, the panel and the prompt show where it now is', async () => {
    const d = await openDrawing();
    await d.enter('circle', '10,10', '3');
    await click(d, d.at(13, 10));
    expect((await overlay(d)).grips).toContainEqual([10, 10]);
    await drag(d, d.at(10, 10), d.at(20, 15));
    expect(await circleCentre(d)).toEqual([20, 15]);
    const shown = await overlay(d);
    expect(shown.grips).toContainEqual([20, 15]);
    expect(shown.grips).not.toContainEqual([10, 10]);
    expect(Object.values(await panelRows(d))).toEqual(expect.arrayContaining(['20', '15']));
    expect(await d.prompt()).toBe('命令: ');
  });

  it('after a MOVE of the selected circle and its UNDO the grips and the panel follow', async () => {
    const d = await openDrawing();
    await d.enter('circle', '10,10', '3');
    await click(d, d.at(13, 10));
    await d.enter('move', '0,0', '10,0');
    expect(await circleCentre(d)).toEqual([20, 10]);
    expect((await overlay(d)).grips).toContainEqual([20, 10]);
    expect(Object.values(await panelRows(d))).toContain('20');
    await d.enter('undo');
    expect(await circleCentre(d)).toEqual([10, 10]);
    expect((await overlay(d)).grips).toContainEqual([10, 10]);
    expect(Object.values(await panelRows(d))).not.toContain('20');
  });
});
