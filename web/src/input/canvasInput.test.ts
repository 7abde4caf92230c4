import { describe, expect, it } from 'vitest';
import type { EngineResult } from '../bridge/types';
import { emptyOverlay, type Overlay } from '../render/canvas/overlayPainter';
import { CanvasInput, type Listen } from './canvasInput';
import { initialInputState, type ContextMenuRequest, type InputBridge, type InputPorts } from './inputPorts';

type Answers = Partial<Record<keyof InputBridge, (...args: never[]) => unknown>>;

/**
 * Canvas input over a stand-in bridge and view: the view maps CSS pixels to
 * world units one to one with y up (world y = 500 − css y), the canvas sits
 * at page (10, 20).
 */
function setup(answers: Answers = {}, options: { live?: boolean; osmode?: number; entities?: number } = {}) {
  const calls: [string, ...unknown[]][] = [];
  let state: EngineResult = { status: 'idle' };
  let selection: string[] = [];
  const sysvars: Record<string, number> = { OSMODE: options.osmode ?? 33, PICKADD: 1 };
  const defaults: Answers = {
    isReady: () => true,
    commandState: () => state,
    getSysvarNumber: (name: string) => sysvars[name] ?? null,
    entityCount: () => options.entities ?? 10,
    view: () => ({ scale: 1, offsetX: 0, offsetY: 0 }),
    selectionIds: () => [...selection],
    selectByIds: (ids: readonly string[]) => (selection = [...ids]),
    selectWindow: () => [],
    gripsFor: () => [],
    querySnap: () => ({ found: false }),
    querySnapCandidates: () => ({ candidates: [] }),
    pointerMove: () => ({}),
    click: () => ({ status: 'ok' }),
    rightClick: () => ({ status: 'ok' }),
    enterText: () => ({ status: 'ok' }),
    cancelCommand: () => ({ status: 'cancelled' }),
    clearSelection: () => ((selection = []), { status: 'ok' }),
    repeatLastCommand: () => ({ status: 'idle' }),
    lastCommandName: () => '',
    gripSelect: () => ({ status: 'ok' }),
    gripCycleMode: () => ({ status: 'ok', mode: 'Move' }),
    gripEditDrag: () => ({ status: 'ok', mode: 'Stretch' }),
    zoomAt: () => ({ status: 'ok' }),
    pan: () => ({ status: 'ok' }),
    zoomWindow: () => ({ status: 'ok' }),
    zoomExtents: () => ({ status: 'ok' }),
    setOsmode: () => undefined,
  };
  const bridge = Object.fromEntries(
    Object.entries({ ...defaults, ...answers }).map(([name, fn]) => [
      name,
      (...args: never[]) => {
        if (!['isReady', 'commandState', 'getSysvarNumber', 'entityCount', 'view', 'selectionIds'].includes(name)) calls.push([name, ...args]);
        const answer = (fn as (...a: never[]) => unknown)(...args);
        // As the engine does, a window adds what it answers to the selection.
        if (name === 'selectWindow' && Array.isArray(answer)) for (const id of answer as string[]) if (!selection.includes(id)) selection.push(id);
        return answer;
      },
    ]),
  ) as unknown as InputBridge;
  let overlay: Overlay = emptyOverlay();
  const view = {
    dpr: 2,
    screenToWorldCss: (x: number, y: number) => ({ x, y: 500 - y }),
    setOverlay: (fields: Partial<Overlay>) => void (overlay = { ...overlay, ...fields }),
    getOverlay: () => overlay,
  };
  const printed: string[] = [];
  const shown: EngineResult[] = [];
  const prompts: string[] = [];
  const typed: string[] = [];
  const menus: ContextMenuRequest[] = [];
  const events: [string, unknown][] = [];
  const status: string[] = [];
  let renders = 0;
  let now = 1000;
  const ports: InputPorts = {
    bridge,
    state: initialInputState(),
    canvas: { getBoundingClientRect: () => ({ left: 10, top: 20 }) },
    view: () => view,
    live: () => options.live ?? true,
    now: () => now,
    dynEnabled: () => true,
    render: () => void renders++,
    flash: (text) => void printed.push(text),
    showResult: (result) => {
      shown.push(result);
      if (typeof result.message === 'string') printed.push(result.message);
    },
    setPrompt: (text) => void prompts.push(text),
    setCursor: () => undefined,
    endPendingAnswers: () => undefined,
    dispatch: (type, detail) => void events.push([type, detail]),
    selectionChanged: () => undefined,
    feedPropertyPanel: () => undefined,
    openContextMenu: (request) => void menus.push(request),
    showCoords: (point) => void status.push(`coords ${point.x},${point.y}`),
    showViewScale: () => void status.push('zoom'),
    typeIntoCommandLine: (text) => void typed.push(text),
    closeTextWindow: () => false,
  };
  const frames: (() => void)[] = [];
  const input = new CanvasInput(ports, {
    requestFrame: (callback) => frames.push(callback),
    cancelFrame: () => void frames.splice(0),
  });
  const canvas = new EventTarget();
  const win = new EventTarget();
  const installed: [string, string, AddEventListenerOptions | undefined][] = [];
  const listen: Listen = (target, type, listener, opts) => {
    installed.push([target === canvas ? 'canvas' : 'window', type, opts]);
    target.addEventListener(type, listener);
  };
  const stop = input.install(canvas, win, listen);
  const fire = (target: EventTarget, type: string, fields: Record<string, unknown> = {}) => {
    const { target: keyTarget, ...rest } = fields;
    const event = Object.assign(new Event(type, { cancelable: true }), {
      button: 0, clientX: 0, clientY: 0, shiftKey: false, ctrlKey: false, metaKey: false, altKey: false, repeat: false, deltaX: 0, deltaY: 0,
      ...rest,
    });
    // The element that has the focus, for keys typed in a text field.
    if (keyTarget !== undefined) Object.defineProperty(event, 'target', { value: keyTarget });
    target.dispatchEvent(event);
    return event;
  };
  /** A page point of a world point. */
  const page = (x: number, y: number) => ({ clientX: x + 10, clientY: 500 - y + 20 });
  return {
    input, ports, calls, printed, shown, prompts, typed, menus, events, status, installed, stop, frames, sysvars,
    overlay: () => overlay,
    renders: () => renders,
    advance: (ms: number) => void (now += ms),
    setState: (s: EngineResult) => void (state = s),
    setSelection: (ids: string[]) => void (selection = ids),
    selection: () => selection,
    runFrame: () => frames.splice(0).forEach((callback) => callback()),
    move: (x: number, y: number) => fire(canvas, 'mousemove', page(x, y)),
    press: (x: number, y: number, fields: Record<string, unknown> = {}) => fire(canvas, 'mousedown', { ...page(x, y), ...fields }),
    release: (x: number, y: number, fields: Record<string, unknown> = {}) => fire(win, 'mouseup', { ...page(x, y), ...fields }),
    menu: (x: number, y: number, fields: Record<string, unknown> = {}) => fire(canvas, 'contextmenu', { ...page(x, y), ...fields }),
    key: (key: string, fields: Record<string, unknown> = {}) => fire(win, 'keydown', { key, ...fields }),
    keyUp: (key: string) => fire(win, 'keyup', { key }),
    wheel: (fields: Record<string, unknown>) => fire(canvas, 'wheel', fields),
    named: (name: string) => s_calls(name),
    fire,
    canvas,
  };
  function s_calls(name: string) {
    return calls.filter(([n]) => n === name).map(([, ...args]) => args);
  }
}

const LINE_ACTIVE: EngineResult = { status: 'active', command: 'LINE', prompt: '指定第一点:', options: [] };

describe('canvas input listeners', () => {
  it('listens on the canvas and the window, the wheel not passive, and stops its frame loop when asked', () => {
    const s = setup();
    expect(s.installed.map(([on, type]) => `${on} ${type}`)).toEqual([
      'canvas mousemove', 'canvas mousedown', 'canvas wheel', 'canvas contextmenu', 'canvas dblclick',
      'window mouseup', 'window keydown', 'window keyup',
    ]);
    expect(s.installed.find(([, type]) => type === 'wheel')?.[2]).toEqual({ passive: false });
    expect(s.frames).toHaveLength(1);
    s.stop();
    expect(s.frames).toHaveLength(0);
  });

  it('does nothing before the engine is ready or after disposal', () => {
    const s = setup({}, { live: false });
    s.move(5, 5);
    s.runFrame();
    s.press(5, 5);
    s.release(5, 5);
    s.key('Escape');
    s.key('a');
    s.menu(5, 5);
    expect(s.calls).toEqual([]);
    expect(s.renders()).toBe(0);
  });
});

describe('one frame of pointer work', () => {
  it('handles only the newest position of a frame, as the crosshair and the world point', () => {
    const s = setup({}, { osmode: 0 });
    s.move(1, 1);
    s.move(40, 60);
    s.runFrame();
    expect(s.ports.state.lastMouseWorld).toEqual({ x: 40, y: 60 });
    expect(s.overlay().crosshair).toEqual({ x: 40, y: 440 });
    expect(s.renders()).toBe(1);
    s.runFrame();
    expect(s.renders()).toBe(1);
  });

  it.each([
    ['OSMODE 0', 0, 10, 0],
    ['no entities', 33, 0, 0],
    ['50,000 entities', 33, 50_000, 1],
    ['50,001 entities', 33, 50_001, 0],
  ])('with %s the idle pointer (OSMODE %i, %i entities) makes %i snap queries', (_name, osmode, entities, queries) => {
    const s = setup({}, { osmode, entities });
    s.move(3, 4);
    s.runFrame();
    expect(s.named('querySnap')).toHaveLength(queries);
  });

  it('asks for an idle snap at most every 80 ms, reusing the last answer between', () => {
    const s = setup({ querySnap: () => ({ x: 10, y: 0, type: 'endpoint' }) });
    for (const ms of [0, 30, 49, 1, 79]) {
      s.advance(ms);
      s.move(9, 1);
      s.runFrame();
      expect(s.overlay().snap).toEqual({ found: true, x: 10, y: 0, type: 'endpoint' });
    }
    expect(s.named('querySnap')).toHaveLength(2);
  });

  it('during a command shows the pointer move: snap, tracking, the rubber band from the preview and the distance beside the cursor', () => {
    const answer = {
      snap: { found: true, x: 30, y: 40, type: 'endpoint' },
      effective: { x: 30, y: 40 },
      rubberBand: { points: [[0, 0], [30, 40]], closed: false, previewType: 'Line' },
      trackingLines: [],
    };
    const s = setup({ pointerMove: () => answer });
    s.setState(LINE_ACTIVE);
    s.move(31, 41);
    s.runFrame();
    expect(s.named('pointerMove')).toEqual([[31, 41]]);
    const overlay = s.overlay();
    expect(overlay.snap).toEqual({ found: true, x: 30, y: 40, type: 'endpoint' });
    expect(overlay.rubberBand).toEqual({ x1: 0, y1: 0, x2: 30, y2: 40 });
    expect(overlay.dynInput).toEqual({ x: 31, y: 459, label: '50.00', sub: '<53.1°' });
  });

  it('pans by the page movement in device pixels while panning', () => {
    const s = setup();
    s.press(0, 0, { button: 1 });
    s.move(10, -5);
    s.runFrame();
    expect(s.named('pan')).toEqual([[20, 10]]);
  });
});

describe('presses and releases', () => {
  it('sends a crossing window leftwards and a window rightwards while idle, and selects by PICKADD', () => {
    const windows: unknown[][] = [];
    const s = setup({ selectWindow: (...args: unknown[]) => (windows.push(args), ['b', 'c']) as never });
    s.setSelection(['a']);
    s.press(100, 100);
    s.release(50, 90);
    expect(windows[0]).toEqual([100, 100, 50, 90, true]);
    expect(s.selection()).toEqual(['a', 'b', 'c']);
    expect(s.printed.at(-1)).toBe('选择 3 个对象 (交叉)');
    s.sysvars.PICKADD = 0;
    s.press(10, 10);
    s.release(30, 30);
    expect(windows[1]).toEqual([10, 10, 30, 30, false]);
    expect(s.selection()).toEqual(['b', 'c']);
    expect(s.printed.at(-1)).toBe('选择 2 个对象 (窗口)');
  });

  it.each<[string, number, string[], string[][], string[]]>([
    ['nothing selected before: the window\'s own selection stands', 1, [], [[]], ['b', 'c']],
    ['PICKADD 0: likewise', 0, ['a'], [[]], ['b', 'c']],
    ['added to what was selected: set once more by ids', 1, ['a'], [[], ['a', 'b', 'c']], ['a', 'b', 'c']],
  ])('a window while idle, %s', (_name, pickadd, before, selectByIds, after) => {
    const s = setup({ selectWindow: () => ['b', 'c', 'b'] });
    s.sysvars.PICKADD = pickadd;
    if (before.length > 0) s.setSelection(before);
    const calls = s.named('selectByIds').length;
    s.press(100, 100);
    s.release(50, 90);
    expect(s.named('selectByIds').slice(calls).map(([ids]) => ids)).toEqual(selectByIds);
    expect(s.selection()).toEqual(after);
  });

  it('takes the grips of a selection of several in one call where the bridge has it, one by one where not', () => {
    // Two grips of b (a line's ends) and one of c (a circle's centre): x, y, index, kind code, place.
    const numbers = new Float64Array([0, 0, 0, 0, 0, 4, 0, 1, 0, 0, 9, 9, 0, 2, 1]);
    const s = setup({ selectWindow: () => ['b', 'c'], gripsForIds: (() => numbers) as never });
    s.press(100, 100);
    s.release(50, 90);
    expect(s.named('gripsForIds')).toEqual([[['b', 'c']]]);
    expect(s.named('gripsFor')).toEqual([]);
    expect(s.overlay().grips).toEqual([
      { x: 0, y: 0, index: 0, type: 'Endpoint', entityId: 'b' },
      { x: 4, y: 0, index: 1, type: 'Endpoint', entityId: 'b' },
      { x: 9, y: 9, index: 0, type: 'Center', entityId: 'c' },
    ]);
    const without = setup({ selectWindow: () => ['b', 'c'], gripsForIds: (() => null) as never });
    without.press(100, 100);
    without.release(50, 90);
    expect(without.named('gripsFor')).toEqual([['b'], ['c']]);
  });

  it('clicks when the release is 6 pixels from the press, and makes no pick of a release without a press', () => {
    const s = setup();
    s.press(100, 100);
    s.release(106, 100);
    expect(s.named('click')).toEqual([[106, 100, false]]);
    expect(s.named('selectWindow')).toEqual([]);
    s.release(200, 200);
    expect(s.named('click')).toHaveLength(1);
  });

  it('ends a command\'s object selection at once when the command took the window', () => {
    const s = setup({ selectWindow: () => null, enterText: () => ({ status: 'ok', message: '已删除 2 个对象' }) });
    s.setState({ status: 'active', command: 'ERASE', prompt: '选择对象:', options: [] });
    s.press(0, 0);
    s.release(50, 50);
    expect(s.named('enterText')).toEqual([['']]);
    expect(s.printed).toContain('已删除 2 个对象');
  });

  it('zooms to a pending ZOOM W window instead of selecting', () => {
    const s = setup();
    s.ports.state.zoomWindowPending = true;
    s.press(0, 0);
    s.release(50, 40);
    expect(s.named('zoomWindow')).toEqual([[0, 0, 50, 40]]);
    expect(s.named('selectWindow')).toEqual([]);
    expect(s.printed).toEqual(['窗口缩放']);
    expect(s.ports.state.zoomWindowPending).toBe(false);
  });

  it('starts a grip drag on a grip, cycles the mode with Ctrl, and edits on release', () => {
    const s = setup();
    s.ports.view()!.setOverlay({ grips: [{ x: 100, y: 100, index: 1, entityId: 'e1' }] });
    s.press(103, 102, { ctrlKey: true });
    expect(s.named('gripCycleMode')).toHaveLength(1);
    expect(s.printed).toEqual(['夹点模式: Move（继续 Ctrl+点击 切换）']);
    expect(s.ports.state.gripEdit).toBe(false);
    s.release(103, 102);
    s.press(103, 102);
    expect(s.named('gripsFor')).toEqual([['e1'], ['e1']]);
    expect(s.named('gripSelect')).toEqual([[1]]);
    expect(s.prompts).toEqual(['夹点编辑: 拖拽=Stretch, Ctrl+点击切换模式: ']);
    expect(s.overlay().hotGrip).toBe(1);
    s.release(150, 120);
    expect(s.named('gripEditDrag')).toEqual([[150, 120]]);
    expect(s.printed.at(-1)).toBe('夹点Stretch完成');
    expect(s.overlay().hotGrip).toBeNull();
  });
});

describe('clicks', () => {
  it('flashes the PICKFIRST note and selects nothing when the engine says picks are off', () => {
    const s = setup({ click: () => ({ status: 'ok', picked: null, selection: [], pickfirst_disabled: true }) });
    s.press(5, 5);
    s.release(5, 5);
    expect(s.printed).toEqual(['PICKFIRST=0：请先启动命令再选择']);
    expect(s.named('selectByIds')).toEqual([]);
    expect(s.named('selectWindow')).toEqual([]);
  });

  it('prints a refused step during a command, keeps the command and leaves the selection alone', () => {
    const s = setup({ click: () => ({ status: 'error', message: '三点共线，无法创建圆弧' }) });
    s.setState({ status: 'active', command: 'ARC', prompt: '指定圆弧的端点:', options: [] });
    s.press(5, 5);
    s.release(5, 5);
    expect(s.printed).toEqual(['三点共线，无法创建圆弧']);
    expect(s.named('selectWindow')).toEqual([]);
    expect(s.named('selectByIds')).toEqual([]);
    expect(s.named('cancelCommand')).toEqual([]);
  });

  it('picks on the page side by PICKADD when the engine does not take the click', () => {
    const s = setup({ click: () => ({ status: 'error' }), selectWindow: () => ['hit'] });
    s.setSelection(['a']);
    s.press(5, 5);
    s.release(5, 5, { shiftKey: true });
    expect(s.named('selectWindow')).toEqual([[-3, -3, 13, 13, true]]);
    expect(s.selection()).toEqual(['a', 'hit']);
  });

  it('sends "point:input" with the world point of every pick', () => {
    const s = setup();
    s.press(7, 8);
    s.release(7, 8);
    expect(s.events).toEqual([['point:input', { x: 7, y: 8 }]]);
  });
});

describe('the context menu', () => {
  it.each<[string, EngineResult, string, Record<string, unknown>, ContextMenuRequest[]]>([
    ['a command with options', { status: 'active', command: 'CIRCLE', options: ['D/直径', '半径(R)'] }, 'none', {}, [
      { x: 15, y: 15, commandOptions: [{ keyword: 'D', label: '直径' }, { keyword: '半径(R)', label: '半径(R)' }], activeCommand: 'CIRCLE' },
    ]],
    ['a client pick', { status: 'idle' }, 'dist-p2', {}, [
      { x: 15, y: 15, commandOptions: [{ keyword: 'Enter', label: '确认' }, { keyword: 'Esc', label: '取消' }], activeCommand: 'DIST' },
    ]],
    ['nothing running', { status: 'idle' }, 'none', {}, [{ x: 15, y: 15, selectionCount: 2, entityId: 'a' }]],
    ['LINE without options', LINE_ACTIVE, 'none', {}, []],
    ['Shift held', { status: 'idle' }, 'none', { shiftKey: true }, []],
  ])('with %s asks for %j', (_name, state, pick, fields, requests) => {
    const s = setup();
    s.setSelection(['a', 'b']);
    s.setState(state);
    s.ports.state.modify = pick as never;
    const event = s.menu(5, 505, fields);
    expect(event.defaultPrevented).toBe(true);
    expect(s.menus).toEqual(requests);
    if (fields.shiftKey) expect(s.events).toEqual([['osnap-override:show', { x: 15, y: 15 }]]);
  });

  it('takes the right button as Enter during a command without options, and swallows the menu that follows it once', () => {
    const s = setup();
    s.setState({ status: 'active', command: 'ERASE', prompt: '选择对象:', options: [] });
    s.ports.state.lastMouseWorld = { x: 4, y: 2 } as never;
    s.press(4, 2, { button: 2 });
    s.release(4, 2, { button: 2 });
    expect(s.named('rightClick')).toEqual([[4, 2]]);
    s.setState({ status: 'idle' });
    s.menu(4, 2);
    expect(s.menus).toEqual([]);
    s.menu(4, 2);
    expect(s.menus).toHaveLength(1);
  });
});

describe('keys', () => {
  it('gathers every typed character in the command line, idle, during a command or a client pick, and leaves keys with Ctrl or Alt, named keys and fields alone', () => {
    const s = setup();
    s.key('c');
    s.key('O');
    s.setState(LINE_ACTIVE);
    s.key('1');
    s.key('0');
    s.key('u', { ctrlKey: true });
    s.key('u', { altKey: true });
    s.key('F7');
    s.key('Shift');
    s.key('x', { target: { tagName: 'INPUT', type: 'text' } });
    s.key('x', { target: { tagName: 'SELECT' } });
    s.setState({ status: 'idle' });
    s.ports.state.modify = 'id-p1';
    s.key('u');
    // A button or a checkbox with the focus is no text field.
    s.key('@', { target: { tagName: 'BUTTON' } });
    expect(s.typed).toEqual(['c', 'O', '1', '0', 'u', '@']);
    expect(s.named('enterText')).toEqual([]);
  });

  it('takes Space as Enter during a command, else holds it for panning (auto-repeat ignored)', () => {
    const s = setup();
    s.setState(LINE_ACTIVE);
    expect(s.key(' ').defaultPrevented).toBe(true);
    expect(s.named('rightClick')).toHaveLength(1);
    s.setState({ status: 'idle' });
    s.key(' ');
    expect(s.ports.state.spaceHeld).toBe(true);
    s.press(0, 0);
    expect(s.ports.state.panning).toBe(true);
    s.release(0, 0);
    s.keyUp(' ');
    expect(s.ports.state.spaceHeld).toBe(false);
    s.key(' ', { repeat: true });
    expect(s.ports.state.spaceHeld).toBe(false);
  });

  it('cancels a command with Escape, else clears the selection', () => {
    const s = setup({ cancelCommand: () => ({ status: 'ok', selection: [] }) });
    s.setSelection(['a']);
    s.ports.state.zoomWindowPending = true;
    s.key('Escape');
    expect(s.printed).toEqual(['已清除选择']);
    expect(s.selection()).toEqual([]);
    expect(s.ports.state.zoomWindowPending).toBe(false);
    expect(s.prompts).toEqual(['命令: ']);
  });

  it('ends JOIN\'s selection with Enter and makes its message the prompt', () => {
    const s = setup({ enterText: () => ({ status: 'ok', message: '已合并 2 个对象' }) });
    s.setState({ status: 'active', command: 'JOIN', prompt: '已选 2 个，继续选择或回车:', options: [] });
    s.key('Enter');
    expect(s.named('enterText')).toEqual([['']]);
    expect(s.prompts).toEqual(['已合并 2 个对象']);
  });

  it('steps through the snap candidates with Tab at the same pointer point, wrapping, and says when there are none', () => {
    const candidates = {
      candidates: [
        { x: 0, y: 0, type: 'endpoint' },
        { x: 5, y: 0 },
      ],
      count: 2,
    };
    const s = setup({ querySnapCandidates: () => candidates });
    s.move(1, 1);
    s.runFrame();
    for (let i = 0; i < 3; i++) s.key('Tab');
    expect(s.printed).toEqual(['捕捉 1/2: endpoint', '捕捉 2/2: cycle', '捕捉 1/2: endpoint']);
    expect(s.ports.state.lastMouseWorld).toEqual({ x: 0, y: 0 });
    expect(s.overlay().snap).toEqual({ x: 0, y: 0, type: 'endpoint' });

    const none = setup();
    none.key('Tab');
    expect(none.printed).toEqual(['附近无捕捉点']);
    expect(none.ports.state.snapCycle).toBeNull();
  });
});

describe('the wheel and the double click', () => {
  it.each([
    [{ ctrlKey: true, deltaY: 120 }, 'zoomAt', [0.9, 30, 40], ['zoom']],
    [{ metaKey: true, deltaY: -120 }, 'zoomAt', [1.1, 30, 40], ['zoom']],
    [{ deltaX: 5, deltaY: 12 }, 'pan', [-10, -24], []],
  ])('%j calls %s with %j in device pixels', (fields, name, args, status) => {
    const s = setup();
    const event = s.wheel({ clientX: 25, clientY: 40, ...fields });
    expect(event.defaultPrevented).toBe(true);
    expect(s.named(name)).toEqual([args]);
    expect(s.status).toEqual(status);
  });

  it('zooms to extents on a double click', () => {
    const s = setup();
    s.fire(s.canvas, 'dblclick');
    expect(s.named('zoomExtents')).toEqual([[]]);
    expect(s.status).toEqual(['zoom']);
    expect(s.renders()).toBe(1);
  });
});
