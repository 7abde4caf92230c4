// What a user types and clicks on the built page reaches the command meant,
// against the real engine in headless Chromium with real keys and clicks:
// one table of routing cases (what is typed or clicked, then the prompt shown,
// a printed line, the command the engine holds, the line drawn), the walk of
// every command the page offers, and the panels and status bar following the
// engine after typed commands.
import { describe, expect, it } from 'vitest';
import { offeredCommands } from '../src/testing/offeredCommands';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();

type Step =
  | { enter: string }
  | { click: [number, number]; button?: 'left' | 'right' }
  /** Keys typed wherever the focus is (after a click: on the canvas). */
  | { keys: string }
  | { press: string };

interface Expected {
  /** The prompt display's text; "engine" for the engine's command state's own prompt. */
  prompt?: string;
  /** A line printed since the case began: exactly this text, or a match. */
  printed?: string | RegExp;
  /** How often `printed` was printed (once when not given). */
  times?: number;
  /** The command the engine holds afterwards; null for none. */
  command?: string | null;
  /** The last entity as a line (x1, y1, x2, y2). */
  lastLine?: [number, number, number, number];
}

const enter = (line: string): Step => ({ enter: line });

type Entity = { type?: string; x1?: number; y1?: number; x2?: number; y2?: number };

/** The lines printed since `before` lines were shown: the list shows the newest first. */
async function printedSince(d: Drawing, before: number): Promise<string[]> {
  const shown = await d.outputs();
  return shown.slice(0, Math.max(0, shown.length - before));
}

async function play(d: Drawing, steps: readonly Step[]): Promise<void> {
  for (const step of steps) {
    if ('enter' in step) await d.enter(step.enter);
    else if ('click' in step) await click(d, d.at(...step.click), step.button ? { button: step.button } : {});
    else if ('keys' in step) await d.page.keyboard.type(step.keys);
    else await d.page.keyboard.press(step.press);
  }
}

/** A line from (0,0) to (10,0), LINE ended. */
const lineDrawn: Step[] = [enter('LINE'), enter('0,0'), enter('10,0'), { press: 'Escape' }];
const circleOfRadius2: Step[] = [enter('CIRCLE'), enter('0,0'), enter('2')];
/** LIST's report of a line: its id, then its kind. */
const LISTED_LINE = /^LIST [0-9a-f-]{36}\s+类型: Line/;

const ROUTING: [string, Step[], Expected][] = [
  ['an unknown word during LINE is refused once and LINE keeps its prompt', [enter('LINE'), enter('abc')], { printed: /^LINE 不接受 ABC；可输入: 点/, prompt: 'engine', command: 'LINE' }],
  ['LINE takes its points after the unknown word', [enter('LINE'), enter('abc'), enter('0,0'), enter('10,0')], { lastLine: [0, 0, 10, 0] }],
  ['an unknown word while idle leaves the idle prompt', [enter('abc')], { printed: '未知命令: ABC（输入 HELP 查看帮助）', prompt: '命令: ', command: null }],
  ['a command word during LINE is refused and LINE stays', [enter('LINE'), enter('CIRCLE')], { printed: /^LINE 不接受 CIRCLE；.*；按 Esc 退出 LINE$/, command: 'LINE', prompt: 'engine' }],
  ['"@50,0" typed on the canvas after a click in LINE draws to the relative point', [enter('LINE'), { click: [0, 0] }, { keys: '@50,0' }, { press: 'Enter' }], { lastLine: [0, 0, 50, 0] }],
  ['"-20,5" typed on the canvas after a click in LINE draws to the absolute point', [enter('LINE'), { click: [2, 3] }, { keys: '-20,5' }, { press: 'Enter' }], { lastLine: [2, 3, -20, 5] }],
  ['DIST takes typed points', [enter('DIST'), enter('0,0'), enter('3,4')], { printed: 'DIST = 5.0000  (ΔX=3.0000 ΔY=4.0000)', prompt: '命令: ' }],
  ['DI (the engine alias) is DIST, a relative second point from the first', [enter('DI'), enter('1,1'), enter('@3,4')], { printed: 'DIST = 5.0000  (ΔX=3.0000 ΔY=4.0000)' }],
  ['DIST takes a click and then a typed point', [enter('DIST'), { click: [0, 0] }, enter('0,7')], { printed: 'DIST = 7.0000  (ΔX=0.0000 ΔY=7.0000)' }],
  ['ID takes a typed point', [enter('ID'), enter('10,10')], { printed: 'ID: X=10.0000 Y=10.0000', prompt: '命令: ' }],
  ['AREA takes a typed point as a pick', [...circleOfRadius2, enter('AREA'), enter('2,0')], { printed: '本次 12.566371  累计 = 12.566371  (1 个对象)', command: 'AREA' }],
  ['LIST, a pick, then Enter on the empty command line lists the picked line', [...lineDrawn, enter('LIST'), { click: [5, 0] }, enter('')], { printed: LISTED_LINE, command: null }],
  ['LIST, a pick, then a right click on the canvas lists the picked line', [...lineDrawn, enter('LIST'), { click: [5, 0] }, { click: [30, 30], button: 'right' }], { printed: LISTED_LINE, command: null }],
  ['LIST with nothing picked: Enter reports it and LIST keeps asking', [enter('LIST'), enter('')], { printed: 'LIST: 未选择对象', command: 'LIST', prompt: 'engine' }],
  ['ZOOM W takes two typed corners', [enter('ZOOM'), enter('W'), enter('0,0'), enter('10,10')], { printed: '窗口缩放' }],
  ['LA opens the layer panel', [enter('LA')], { printed: 'LAYER: 已打开图层管理面板（命令行用 -LAYER）', command: null }],
  ['LAYER opens the layer panel', [enter('LAYER')], { printed: 'LAYER: 已打开图层管理面板（命令行用 -LAYER）' }],
  ['Z asks for the ZOOM option', [enter('Z')], { printed: 'ZOOM: 指定窗口角点或输入选项 [全部(A)/中心(C)/范围(E)/上一个(P)/比例(S)/窗口(W)] <实时>:' }],
  ['UNITS prints the unit variables', [enter('UNITS')], { printed: /^LUNITS = \d/ }],
  ['LIMITS prints the drawing limits', [enter('LIMITS')], { printed: /^LIMMAX = / }],
];

describe('typed lines, keys and clicks reach the command meant', () => {
  it.each(ROUTING)('%s', async (_name, steps, expected) => {
    const d = await openDrawing();
    const before = (await d.outputs()).length;
    await play(d, steps);
    const printed = await printedSince(d, before);
    const state = await d.run((h) => h.bridge.commandState());
    if (expected.printed !== undefined) {
      const want = expected.printed;
      const hits = printed.filter((line) => (typeof want === 'string' ? line === want : want.test(line)));
      expect(hits.length, printed.join('\n')).toBe(expected.times ?? 1);
    }
    for (const line of printed) expect(line).not.toMatch(/requires UI interface|^无效输入/);
    if (expected.command !== undefined) {
      const active = state.status === 'active' || state.status === 'needs_input';
      expect(active ? state.command : null).toBe(expected.command);
    }
    if (expected.prompt !== undefined) {
      const shown = (await d.prompt()).trim();
      const want = expected.prompt === 'engine' ? String(state.prompt ?? '') : expected.prompt;
      expect(want).not.toBe('');
      expect(shown.startsWith(want.trim()), `${shown} | ${want}`).toBe(true);
    }
    if (expected.lastLine) {
      const entities = (await d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities())) as Entity[];
      const line = entities.at(-1);
      expect([line?.x1, line?.y1, line?.x2, line?.y2]).toEqual(expected.lastLine);
    }
  });

  it('coordinates typed at speed after clicks in LINE all land where typed', async () => {
    const d = await openDrawing();
    await d.enter('LINE');
    await click(d, d.at(0, 0));
    await d.page.keyboard.type('@5,0\nLINE\n');
    await click(d, d.at(20, 20));
    await d.page.keyboard.type('@-5,2.5\nLINE\n');
    await click(d, d.at(40, -10));
    await d.page.keyboard.type('7,8\n');
    const entities = (await d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities())) as Entity[];
    expect(entities.map((e) => [e.x1, e.y1, e.x2, e.y2])).toEqual([
      [0, 0, 5, 0],
      [20, 20, 15, 22.5],
      [40, -10, 7, 8],
    ]);
  });
});

describe('every command the page offers runs', () => {
  it('menus, the aliases they show, toolbar, context menus and shortcuts: none is unknown or left to a missing page case', async () => {
    const d = await openDrawing();
    const lines = [...new Set(offeredCommands().map((offered) => offered.line))];
    const faults: string[] = [];
    for (const line of lines) {
      const before = (await d.outputs()).length;
      // The line is put in the field whole (its keys are the routing table's
      // business); Enter is pressed as a user does.
      await d.page.fill('#command-input', line);
      await d.page.press('#command-input', 'Enter');
      const printed = await printedSince(d, before);
      for (const text of printed) if (/requires UI interface|^未知命令/.test(text)) faults.push(`${line}: ${text}`);
      // Whatever it started ends before the next one (Escape in the command-line field).
      await d.page.focus('#command-input');
      await d.page.keyboard.press('Escape');
    }
    expect(faults).toEqual([]);
  });
});

describe('the panels and the status bar follow the engine', () => {
  const frame = (d: Drawing) => d.run((h) => (h as unknown as { renderSync(): void }).renderSync());

  it('-LAYER M DIMS lists DIMS in the layer panel and shows it current in the status bar', async () => {
    const d = await openDrawing();
    await d.enter('-LAYER', 'M', 'DIMS', '');
    await frame(d);
    expect(await d.run((h) => h.sysvar('CLAYER'))).toBe('DIMS');
    expect(await d.page.$$eval('.layer-item', (rows) => rows.map((row) => (row as HTMLElement).dataset.layerId))).toContain('DIMS');
    expect(await d.page.textContent('.status-layer')).toContain('DIMS');
  });

  it('OSMODE set on the command line shows in the object-snap panel; a check box sets OSMODE', async () => {
    const d = await openDrawing();
    const modes = () => d.page.$$eval('.snap-mode-item', (els) => els.filter((el) => el.className.includes('enabled')).map((el) => (el as HTMLElement).dataset.mode));
    await d.enter('SETVAR OSMODE 16');
    await frame(d);
    expect(await modes()).toEqual(['quadrant']);
    await d.page.click('#snap-endpoint');
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(17);
    await d.enter('SETVAR OSMODE 0');
    await frame(d);
    expect(await d.page.isChecked('#osnap-toggle')).toBe(false);
  });
  it('a snap kind turned off in the object-snap panel gives no marker and no snap at once', async () => {
    const d = await openDrawing();
    const snapShown = () => d.run((h) => h.overlay().snap);
    const waitForSnap = (type: string | null) =>
      d.page.waitForFunction(
        (want) => {
          const snap = (window as unknown as { __cad_test_hooks: { overlay(): { snap: { type: string } | null } } }).__cad_test_hooks.overlay().snap;
          return want === null ? snap === null : snap?.type === want;
        },
        type,
      );
    const startOfLastLine = async () => {
      const entities = (await d.run((h) => (h as unknown as { getEntities(): unknown[] }).getEntities())) as Entity[];
      return [entities.at(-1)?.x1 ?? NaN, entities.at(-1)?.y1 ?? NaN];
    };
    await d.enter('CIRCLE', '0,0', '5', 'LINE', '20,0', '30,0');
    await d.page.focus('#command-input');
    await d.page.keyboard.press('Escape');
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39);

    // Quadrant turned on: the pointer near the circle's top shows its marker.
    await d.page.click('#snap-quadrant');
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39 | 16);
    await d.enter('LINE');
    // Within the aperture (10 pixels, a unit here) of the top quadrant, and
    // more than the tracking tolerance off the lines through it once it is
    // tracked.
    const nearTop = d.at(0.5, 5.6);
    await d.page.mouse.move(nearTop.x, nearTop.y);
    await waitForSnap('quadrant');
    expect(await snapShown()).toMatchObject({ x: 0, y: 5, type: 'quadrant' });

    // Turned off again, during the same LINE: no marker, and the click stays where it is.
    await d.page.click('#snap-quadrant');
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(39);
    await d.page.mouse.move(nearTop.x, nearTop.y);
    await waitForSnap(null);
    await click(d, nearTop);
    await d.enter('@10,0');
    const [x, y] = await startOfLastLine();
    expect(x).toBeCloseTo(0.5, 1);
    expect(y).toBeCloseTo(5.6, 1);

    // Endpoint off: a click just beside the line's end stays beside it.
    await d.page.keyboard.press('Escape');
    await d.page.click('#snap-endpoint');
    expect(await d.run((h) => h.sysvar('OSMODE'))).toBe(38);
    await d.enter('LINE');
    await click(d, d.at(30.3, 0.3));
    await d.enter('@0,10');
    const [ex, ey] = await startOfLastLine();
    expect(ex).toBeCloseTo(30.3, 1);
    expect(ey).toBeCloseTo(0.3, 1);
  });
});
