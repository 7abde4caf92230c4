// Typing as a drafter types, without looking where the focus is, on the built
// page in headless Chromium with real key presses: every typed character
// reaches the command line whole (after a click on the drawing, with Shift,
// idle or during a command); a word the running command's prompt does not
// take is refused and the command keeps its points; English mode takes the
// English option words it shows; Escape closes each dialog, preview and
// pop-up and nothing else; the toolbar's every group is reachable at four
// window widths.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type State = { status: string; command?: string; prompt?: string };
const commandOf = async (d: Drawing): Promise<string | null> => {
  const state = (await d.run((h) => h.bridge.commandState())) as State;
  return state.status === 'active' || state.status === 'needs_input' ? (state.command ?? null) : null;
};
const engineState = (d: Drawing) => d.run((h) => h.bridge.commandState()) as Promise<State>;
type Entity = { type?: string; vertices?: unknown[]; points?: unknown[] };
const entities = (d: Drawing) => d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities()) as Promise<Entity[]>;

/** The printed lines since `before` were shown (the list shows the newest first). */
async function printedSince(d: Drawing, before: number): Promise<string[]> {
  const shown = await d.outputs();
  return shown.slice(0, Math.max(0, shown.length - before));
}

/** Where the keys land: after a click on the empty drawing, or with nothing focused at all. */
type Focus = 'canvas click' | 'page body' | 'after the plot preview closed with its button';

async function focus(d: Drawing, where: Focus): Promise<void> {
  if (where === 'canvas click') {
    await click(d, d.at(70, 30));
    return;
  }
  if (where === 'after the plot preview closed with its button') {
    await d.page.click('.toolbar-btn[data-item="plot"]');
    await d.page.click('[data-testid="plot-preview-dialog"] [data-action="dismiss"]');
  }
  await d.page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
}

interface TypingCase {
  focus: Focus;
  /** Set up before the focus is placed (lines entered in the command line). */
  before?: string[];
  /** Typed at typing speed; "\n" is Enter. */
  keys: string;
  /** The command the engine holds afterwards (null for none). */
  command: string | null;
  /** What the command line shows: its prompt's beginning and a printed line. */
  prompt?: string;
  printed?: RegExp;
  /** Printed lines that must not appear (commands started by stray letters). */
  never?: RegExp;
}

const STRAY = /未知命令|^CIRCLE|^OFFSET|^FILLET|^ARC/;

const TYPING: [string, TypingCase][] = [
  ['copy⏎ after a canvas click starts COPY', { focus: 'canvas click', keys: 'copy\n', command: 'COPY', prompt: 'COPY: 选择对象', never: STRAY }],
  ['trim⏎ starts TRIM, its letters all kept', { focus: 'canvas click', keys: 'trim\n', command: 'TRIM', prompt: '选择剪切边界', never: STRAY }],
  ['capital letters (Shift) arrive: LINE⏎ starts LINE', { focus: 'canvas click', keys: 'LINE\n', command: 'LINE', prompt: '指定起点' }],
  ['a one-letter alias and Enter: l⏎ starts LINE', { focus: 'page body', keys: 'l\n', command: 'LINE', prompt: '指定起点' }],
  ['zoom⏎ e⏎ zooms to the extents and starts nothing else', { focus: 'canvas click', keys: 'zoom\ne\n', command: null, printed: /范围缩放|缩放到范围|ZOOM/, never: /^OFFSET|^MOVE|^ERASE|无效 ZOOM/ }],
  [
    'plot pdf x.pdf⏎ after the plot preview closed with its button reaches PLOT whole',
    { focus: 'after the plot preview closed with its button', keys: 'plot svg x.svg\n', command: null, printed: /PLOT|打印/, never: /^PAN|^LINE|^OFFSET|未知命令/ },
  ],
  ['a word typed during LINE is refused and LINE keeps its point', { focus: 'page body', before: ['LINE', '0,0'], keys: 'circle\n', command: 'LINE', printed: /^LINE 不接受 CIRCLE；可输入: 点/ }],
  ['an option of another command typed during CIRCLE is refused', { focus: 'page body', before: ['CIRCLE', '0,0'], keys: 'F\n', command: 'CIRCLE', printed: /^可输入: 点.*数值.*直径.*；按 Esc 退出 CIRCLE$/ }],
];

describe('typed keys reach the command line whole', () => {
  it.each(TYPING)('%s', async (_name, c) => {
    const d = await openDrawing();
    if (c.before) await d.enter(...c.before);
    await focus(d, c.focus);
    const before = (await d.outputs()).length;
    await d.page.keyboard.type(c.keys, { delay: 20 });
    const printed = await printedSince(d, before);
    expect(await commandOf(d), printed.join('\n')).toBe(c.command);
    if (c.prompt) expect((await d.prompt()).trim().startsWith(c.prompt), await d.prompt()).toBe(true);
    if (c.printed) expect(printed.some((line) => c.printed!.test(line)), printed.join('\n')).toBe(true);
    if (c.never) expect(printed.filter((line) => c.never!.test(line))).toEqual([]);
  });

  it('Space in the empty command line confirms as Enter does: POLYLINE is made', async () => {
    const d = await openDrawing();
    await d.enter('POLYLINE');
    await click(d, d.at(0, 0));
    await click(d, d.at(10, 0));
    await d.page.focus('#command-input');
    await d.page.keyboard.press(' ');
    expect(await commandOf(d)).toBeNull();
    expect((await entities(d)).map((e) => e.type)).toEqual(['Polyline']);
  });

  it('keeps every key of a word typed right after the click, and takes the focus to the command line', async () => {
    const d = await openDrawing();
    await click(d, d.at(20, 20));
    await d.page.keyboard.type('offset');
    expect(await d.page.inputValue('#command-input')).toBe('offset');
    expect(await d.page.evaluate(() => document.activeElement?.id)).toBe('command-input');
    expect(await commandOf(d)).toBeNull();
  });
});

describe('a command in progress keeps its work', () => {
  it('POLYLINE with two points refuses A (the ARC alias): the points stay and Enter makes the polyline', async () => {
    const d = await openDrawing();
    await d.enter('POLYLINE');
    await click(d, d.at(0, 0));
    await click(d, d.at(10, 0));
    const before = (await d.outputs()).length;
    await d.page.keyboard.type('A\n');
    const printed = await printedSince(d, before);
    expect(printed.some((line) => /^POLYLINE 不接受 A；可输入: 点/.test(line)), printed.join('\n')).toBe(true);
    expect(await commandOf(d)).toBe('POLYLINE');
    expect((await engineState(d)).prompt).toMatch(/已 2 个点/);
    await click(d, d.at(10, 10));
    await d.page.keyboard.press('Enter');
    const made = await entities(d);
    expect(made.map((e) => e.type)).toEqual(['Polyline']);
  });

  it('BREAK takes F, the option its prompt shows, and keeps its pick; FILLET is refused', async () => {
    const d = await openDrawing();
    // Picks land where clicked, with no object snap.
    await d.enter('SETVAR OSMODE 0', 'LINE', '0,0', '20,0');
    await d.page.keyboard.press('Escape');
    await d.enter('BREAK');
    await click(d, d.at(5, 0));
    const before = (await d.outputs()).length;
    await d.page.keyboard.type('fillet\n');
    const refusal = await printedSince(d, before);
    expect(refusal.slice(0, 2), refusal.join('\n')).toEqual(['可输入: 点 (x,y、@dx,dy 或距离) 或 选项 [第一点(F)]；按 Esc 退出 BREAK', '无效输入: fillet']);
    expect(await commandOf(d)).toBe('BREAK');
    await d.page.keyboard.type('F\n');
    expect(await commandOf(d)).toBe('BREAK');
    expect((await engineState(d)).prompt).toMatch(/^指定第一点/);
    await click(d, d.at(8, 0));
    await click(d, d.at(12, 0));
    // The line is broken in two between the points.
    expect(await commandOf(d)).toBeNull();
    expect(await d.run((h) => (h.bridge as unknown as { entityCount(): number }).entityCount())).toBe(2);
  });

  // The option walk (typedOptions.engine.test.ts) holds HATCHEDIT's "Done" and every other option.
  it('in English, AREA takes "Done", the word it shows', async () => {
    const d = await openDrawing({ query: 'lang=en' });
    await d.enter('AREA');
    expect(await d.page.textContent('.dynamic-input-overlay')).toContain('Done');
    await d.page.keyboard.type('Done\n');
    expect(await commandOf(d)).toBeNull();
    expect((await d.outputs())[0]).toMatch(/^AREA/);
    expect(await d.outputs()).not.toContainEqual(expect.stringMatching(/Unknown option|未知选项/));

    expect(await d.outputs()).not.toContainEqual(expect.stringMatching(/Unknown option|未知选项/));
  });
});

/** Dialogs and pop-ups, each opened as the page opens it, with the selector of what shows. */
const DIALOGS: [string, string, string][] = [
  ['the plot preview', 'PLOT', '[data-testid="plot-preview-dialog"]'],
  ['the page setup dialog', 'PAGESETUP', '[data-testid="page-setup-dialog"]'],
  ['the dimension-style dialog', 'DIMSTYLE', '.dim-style-overlay'],
  ['the attribute-definition dialog', 'ATTDEF', '.attribute-dialog-overlay'],
  ['the text-style dialog', 'TEXTSTYLE', '.text-style-overlay'],
  ['the colour dialog', 'COLOR', '.color-dialog-overlay'],
  ['the linetype dialog', 'LINETYPE', '.linetype-dialog-overlay'],
  ['the lineweight dialog', 'LWEIGHT', '.lineweight-dialog-overlay'],
  ['the alias editor', 'ALIASEDIT', '.dim-style-overlay'],
  ['the multiline-style dialog', 'MLSTYLE', '.dim-style-overlay'],
];

/** Runs a command as the menus and the context menu do, past the command line. */
const runFromMenu = (page: Page, command: string) =>
  page.evaluate((c) => document.dispatchEvent(new CustomEvent('contextmenu:command', { detail: { command: c, id: 'test' } })), command);

describe('Escape closes what the page opened, and nothing else', () => {
  it.each(DIALOGS)('%s closes on Escape; LINE behind it keeps its point', async (_name, command, selector) => {
    const d = await openDrawing();
    await d.enter('LINE', '0,0');
    await runFromMenu(d.page, command);
    await d.page.waitForSelector(selector);
    expect(await commandOf(d)).toBe('LINE');
    await d.page.keyboard.press('Escape');
    expect(await d.page.$$(selector)).toHaveLength(0);
    expect(await commandOf(d)).toBe('LINE');
    await d.enter('10,0');
    expect((await entities(d)).map((e) => e.type)).toEqual(['Line']);
  });

  it('closes a menu drop-down, the context menu and the text window without cancelling LINE or clearing the selection', async () => {
    const d = await openDrawing();
    await d.enter('LINE', '0,0');
    await d.page.click('.menu-item[data-menu="draw"] .menu-label');
    expect(await d.page.isVisible('.menu-item[data-menu="draw"] .menu-dropdown')).toBe(true);
    await d.page.keyboard.press('Escape');
    expect(await d.page.isVisible('.menu-item[data-menu="draw"] .menu-dropdown')).toBe(false);
    await d.page.keyboard.press('F2');
    expect(await d.page.isVisible('.text-window-overlay')).toBe(true);
    await d.page.keyboard.press('Escape');
    expect(await d.page.isVisible('.text-window-overlay')).toBe(false);
    expect(await commandOf(d)).toBe('LINE');
    await d.enter('10,0');
    await d.page.keyboard.press('Escape');
    expect(await commandOf(d)).toBeNull();

    await click(d, d.at(5, 0));
    expect(await d.run((h) => h.selectionCount())).toBe(1);
    await click(d, d.at(40, 20), { button: 'right' });
    expect(await d.page.$$('.context-menu')).toHaveLength(1);
    await d.page.keyboard.press('Escape');
    expect(await d.page.$$('.context-menu')).toHaveLength(0);
    expect(await d.run((h) => h.selectionCount())).toBe(1);
  });
});

/** Each group's last button. */
const LAST_BUTTONS: [group: string, item: string][] = [
  ['file', 'plot'],
  ['draw', 'dimension'],
  ['modify', 'explode'],
  ['layer', 'layer-isolate'],
  ['properties', 'properties-panel'],
  ['view', 'regen'],
];

describe('the toolbar fits the window', () => {
  it.each([1024, 1280, 1600, 1920])('at %i pixels every group is reached: its last button is brought into view and clicked', async (width) => {
    const d = await openDrawing();
    const { page } = d;
    await page.setViewportSize({ width, height: 800 });
    await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
    for (const [group, item] of LAST_BUTTONS) {
      const selector = `.toolbar-group[data-group="${group}"] .toolbar-btn[data-item="${item}"]`;
      // Pressed as a user presses: the forward or back arrow until the button shows whole in the toolbar.
      for (let press = 0; press < 10; press++) {
        const place = await page.$eval(selector, (button) => {
          const box = button.getBoundingClientRect();
          const room = button.closest('.toolbar-viewport')!.getBoundingClientRect();
          return box.left < room.left ? -1 : box.right > room.right ? 1 : 0;
        });
        if (place === 0) break;
        await page.click(place > 0 ? '.toolbar-scroll-forward' : '.toolbar-scroll-back');
      }
      const box = (await page.locator(selector).boundingBox())!;
      const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      const hit = await page.evaluate(({ x, y }) => (document.elementFromPoint(x, y)?.closest('.toolbar-btn') as HTMLElement | null)?.dataset.item, at);
      expect(hit, `${group} at ${width}`).toBe(item);
      await page.evaluate(() => {
        const clicks: string[] = [];
        (window as unknown as { toolbarClicks: string[] }).toolbarClicks = clicks;
        document.addEventListener('click', (event) => clicks.push((event.target as Element).closest<HTMLElement>('.toolbar-btn')?.dataset.item ?? ''), { capture: true, once: true });
      });
      await page.mouse.click(at.x, at.y);
      expect(await page.evaluate(() => (window as unknown as { toolbarClicks: string[] }).toolbarClicks), `${item} at ${width}`).toEqual([item]);
      // What it opened or started is closed again (the plot preview, the dimension command).
      await page.keyboard.press('Escape');
    }
  });
});
