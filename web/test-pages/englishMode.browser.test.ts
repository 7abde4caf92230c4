// The page opened with lang=en, used by an English-speaking drafter: a round
// of drawing, editing, dimension, inquiry and erasing commands typed on the
// command line and picked with the pointer, a refused value and an unknown
// command. After every step the prompt display, the whole command line, the
// dynamic input, the context menu and the printed lines hold no Chinese
// character.
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const HAN = /[\u4e00-\u9fff]/;

/** Everything the command line area, the dynamic input and a context menu show, the field's placeholder included. */
async function shownTexts(d: Drawing): Promise<string[]> {
  return d.page.evaluate(() => {
    const text = (selector: string): string[] => [...document.querySelectorAll<HTMLElement>(selector)].map((e) => e.textContent ?? '');
    const field = document.querySelector<HTMLInputElement>('#command-input');
    return [...text('#command-prompt-display'), ...text('#command-line-container'), ...text('.dynamic-input-overlay'), ...text('.context-menu'), field?.placeholder ?? ''];
  });
}

interface EnglishSession {
  d: Drawing;
  /** Every Chinese text seen, with the step that showed it. */
  seen: string[];
  enter(step: string, ...lines: string[]): Promise<void>;
  pick(step: string, x: number, y: number, button?: 'left' | 'right'): Promise<void>;
  escape(): Promise<void>;
}

/** A fresh page with lang=en whose every step is followed by a look for Chinese on the command line. */
async function englishSession(): Promise<EnglishSession> {
  const d = await openDrawing({ query: 'lang=en' });
  const seen: string[] = [];
  const look = async (step: string): Promise<void> => {
    for (const text of await shownTexts(d)) if (HAN.test(text)) seen.push(`${step}: ${text}`);
  };
  await look('start');
  return {
    d,
    seen,
    async enter(step, ...lines) {
      for (const line of lines) {
        await d.enter(line);
        await look(`${step} ${line}`);
      }
    },
    async pick(step, x, y, button = 'left') {
      await click(d, d.at(x, y), { button });
      await look(`${step} click (${x}, ${y})`);
    },
    async escape() {
      await d.page.keyboard.press('Escape');
      await look('Escape');
    },
  };
}

describe('the page in English', () => {
  it('speaks English through drawing, annotating, a refused value and an unknown command', async () => {
    const { d, seen, enter, pick, escape } = await englishSession();
    await enter('LINE', 'LINE', '0,0', '30,0');
    await escape();
    await enter('CIRCLE', 'CIRCLE', '50,10', '-1');
    expect(await d.outputs()).toContain('The radius must be positive');
    await enter('CIRCLE', '5');
    await enter('ARC', 'ARC', '0,20', '10,25', '20,20');
    await enter('POLYLINE', 'PL', '0,30', '10,30', '10,40', '');
    await escape();
    await enter('RECTANGLE', 'RECTANGLE', '60,0', '70,10');
    await enter('HATCH', 'HATCH');
    await pick('HATCH', 65, 5);
    const types = await d.run((h) => (h as unknown as { getEntities(): { type?: string }[] }).getEntities().map((e) => e.type?.toUpperCase()));
    expect(types).toContain('HATCH');
    await escape();
    await enter('TEXT', 'TEXT', '0,50', '2.5', '0', 'Hello');
    await escape();
    await enter('DIMALIGNED', 'DIMALIGNED', '0,0', '30,0', '15,-5');
    await escape();
    await enter('unknown command', 'FOOBAR');
    expect((await d.outputs()).some((line) => line.startsWith('Unknown command: FOOBAR'))).toBe(true);

    expect(seen, `Chinese shown in English mode:\n${seen.join('\n')}`).toEqual([]);
  });

  it('speaks English through editing, the context menu included', async () => {
    const { d, seen, enter, pick, escape } = await englishSession();
    await enter('set-up', 'LINE', '0,0', '30,0');
    await escape();
    await enter('set-up', 'CIRCLE', '50,10', '5');
    await enter('set-up', 'PL', '0,30', '10,30', '10,40', '');
    await escape();

    await enter('MOVE', 'MOVE');
    await pick('MOVE', 15, 0);
    await enter('MOVE', '', '0,0', '0,1');
    expect(await d.outputs()).toContain('MOVE done: 1 objects');
    await enter('COPY', 'COPY');
    await pick('COPY', 15, 1);
    await enter('COPY', '', '0,0', '0,5');
    await escape();
    await enter('OFFSET', 'OFFSET');
    await pick('OFFSET', 15, 6);
    await enter('OFFSET', '', '2');
    await pick('OFFSET', 15, 10);
    await escape();
    await enter('TRIM', 'TRIM');
    await pick('TRIM', 45, 10);
    await pick('TRIM', 45, 10, 'right');
    expect(await d.page.textContent('.context-menu')).toContain('Fence');
    await escape();
    await escape();
    await enter('TRIM', 'TRIM');
    await pick('TRIM', 45, 10);
    await enter('TRIM', '');
    expect(await d.prompt()).toMatch(/^Select object to trim/);
    await pick('TRIM', 15, 1);
    await escape();
    await enter('FILLET', 'FILLET');
    await pick('FILLET', 15, 1);
    await pick('FILLET', 10, 35);
    await escape();

    expect(seen, `Chinese shown in English mode:\n${seen.join('\n')}`).toEqual([]);
  });

  it('speaks English through a polar array, a listing and erasing', async () => {
    const { d, seen, enter, pick, escape } = await englishSession();
    await enter('set-up', 'CIRCLE', '50,10', '5');
    await enter('ARRAY', 'ARRAY');
    await pick('ARRAY', 50, 15);
    await enter('ARRAY', 'P', '4,6.283,0,0,Y');
    await escape();

    await pick('LIST', 50, 15);
    await enter('LIST', 'LIST');
    expect((await d.outputs()).some((line) => line.includes('Layer: 0'))).toBe(true);
    await escape();
    await enter('ERASE', 'ERASE');
    expect(await d.prompt()).toMatch(/^ERASE: Select objects/);
    await pick('ERASE', 50, 15);
    await enter('ERASE', '');
    expect((await d.outputs()).some((line) => /^ERASE done: \d+ objects deleted$/.test(line))).toBe(true);

    expect(seen, `Chinese shown in English mode:\n${seen.join('\n')}`).toEqual([]);
  });
});
