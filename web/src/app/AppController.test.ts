import { afterEach, describe, expect, it } from 'vitest';
import { EngineBridge } from '../bridge/engineBridge';
import type { EngineModule } from '../engine/engineModule';
import { setLocale } from '../i18n';
import { fakeEngine, moduleWith, type FakeOperations } from '../testing/fakeEngine';
import { startupSteps } from '../testing/pageShell';
import { recordingCanvas } from '../testing/recordingCanvas';
import { AppController, READY_MESSAGE, type AttributeDialogPort, type ControllerCanvas, type ControllerEnvironment } from './AppController';
import { MODEL_SPACE_BLOCK } from './attributes/BlockStore';
import { ALIAS_STORAGE_KEY } from './storedAliases';
import { CONFIRM_QUIT_CALLBACK } from './unsavedWork';
import { NO_WORKSPACE, type StatusBarPort, type Workspace } from './workspaceParts';

const ok = () => '{"status":"ok"}';

/** A controller over a fake engine, with frames, timers and listeners under the test's control. */
function setup(options: { search?: string; aliases?: unknown; operations?: FakeOperations; load?: () => Promise<EngineModule>; workspace?: Workspace; attributeDialog?: AttributeDialogPort; confirm?: (question: string) => boolean } = {}) {
  const engine = fakeEngine({
    enter_model_space: ok,
    set_canvas_size: ok,
    zoom_extents: ok,
    alias_add: (alias: string) => (alias === 'BAD' ? '{"status":"error"}' : ok()),
    ...options.operations,
  });
  const bridge = new EngineBridge(options.load ?? moduleWith(engine));
  const frames: (() => void)[] = [];
  const timers: (() => void)[] = [];
  const steps: string[] = [];
  const account: string[] = [];
  const outputs: string[] = [];
  const listeners = new Map<string, number>();
  const counting = (target: EventTarget) => ({
    addEventListener: (type: string, listener: EventListener) => {
      listeners.set(type, (listeners.get(type) ?? 0) + 1);
      target.addEventListener(type, listener);
    },
    removeEventListener: (type: string, listener: EventListener) => {
      listeners.set(type, (listeners.get(type) ?? 0) - 1);
      target.removeEventListener(type, listener);
    },
    dispatchEvent: (event: Event) => target.dispatchEvent(event),
  });
  const prompts: string[] = [];
  const placeholders: string[] = [];
  const textModes: boolean[] = [];
  const line = { onCommand: (_first: string, _rest: string[]) => undefined as void, onCancel: () => undefined as void };
  const typed: string[] = [];
  const shownPrompts: string[] = [];
  const windowTarget = new EventTarget();
  const documentTarget = new EventTarget();
  let clock = 1000;
  const canvasTarget = new EventTarget();
  const canvas = {
    ...recordingCanvas(300, 200).canvas,
    ...counting(canvasTarget),
    getBoundingClientRect: () => ({ left: 10, top: 20 }) as DOMRect,
  } as unknown as ControllerCanvas;
  const hooks: Record<string, unknown> = {};
  let frameHandle = 0;
  const environment: Partial<ControllerEnvironment> = {
    bridge,
    frames: {
      requestFrame: (callback) => (frames.push(callback), ++frameHandle),
      cancelFrame: () => undefined,
    },
    setTimer: (callback) => void timers.push(callback),
    window: counting(windowTarget),
    document: counting(documentTarget),
    now: () => clock,
    addressSearch: () => options.search ?? '',
    storage: () => ({
      getItem: (key: string) => (key === ALIAS_STORAGE_KEY && options.aliases ? JSON.stringify(options.aliases) : null),
      setItem: () => undefined,
    }),
    hookTarget: hooks,
    createCommandLine: () => ({
      addOutput: (text: string) => void outputs.push(text),
      getOutputs: () => [...outputs],
      getHistory: () => [],
      setPrompt: (text: string) => void prompts.push(text),
      setPlaceholder: (text: string) => void placeholders.push(text),
      setTextInputMode: (on: boolean) => void textModes.push(on),
      onCommand: (callback: (first: string, rest: string[]) => void) => void (line.onCommand = callback),
      onCancel: (callback: () => void) => void (line.onCancel = callback),
      typeIntoInput: (text: string) => void typed.push(text),
    }),
    createPromptDisplay: () => ({
      update: (prompt: string, options: readonly string[] = []) => void shownPrompts.push(options.length ? `${prompt} [${options.join('/')}]` : prompt),
      clear: () => void shownPrompts.push(''),
    }),
    createOsnapMenu: () => null,
    createWorkspace: () => options.workspace ?? NO_WORKSPACE,
    mountAccount: () => {
      account.push(`mounted after ${steps.at(-1)}`);
      return { dispose: () => void account.push('removed') };
    },
    createAttributeDialog: () => options.attributeDialog ?? null,
    confirm: options.confirm ?? (() => false),
    trace: (step) => void steps.push(step),
  };
  const ready: string[] = [];
  const controller = new AppController(canvas, { onEngineReady: () => ready.push('ready') }, environment);
  const runFrame = () => frames.splice(0).forEach((callback) => callback());
  const openListeners = () => [...listeners.values()].reduce((a, b) => a + b, 0);
  const advance = (ms: number) => void (clock += ms);
  return {
    controller, engine, bridge, frames, timers, steps, account, outputs, hooks, ready, runFrame, canvasTarget, windowTarget, documentTarget,
    openListeners, prompts, typed, shownPrompts, advance, placeholders, textModes, line,
    pageWindow: environment.window as unknown as Record<string, unknown>,
  };
}

describe('AppController start-up', () => {
  afterEach(() => setLocale('zh-CN', false));

  it('runs its steps in order and ends ready, in model space, with TILEMODE 1', async () => {
    const s = setup({ aliases: [{ alias: 'CC', command: 'CIRCLE' }, { alias: 'BAD', command: 'X' }] });
    await s.controller.initialize();
    expect(s.steps).toEqual(startupSteps(true, false));
    expect(s.engine.calls).toEqual(['enter_model_space', 'set_canvas_size', 'zoom_extents', 'alias_add', 'alias_add']);
    expect(s.bridge.pageLayouts()).toEqual([{ id: 0, name: 'Model', is_model: true, tab_order: 0 }]);
    expect(s.bridge.getSpaceMode().mode).toBe('mspace');
    expect(s.bridge.getSysvarValue('TILEMODE')).toBe(1);
    expect(s.ready).toEqual(['ready']);
    expect(s.outputs).toEqual(['渲染后端: WebGL 不可用，已回退 Canvas2D', '已恢复 1 条自定义别名', READY_MESSAGE]);
    expect(Object.keys(s.hooks).sort()).toEqual(['__cad_engine', '__cad_renderer', '__cad_test_hooks', 'blockStore', 'handleINSERT']);
    expect(s.hooks.blockStore).toBe(s.controller.attributes.blocks);

    s.timers.splice(0).forEach((callback) => callback());
    expect(s.steps.at(-1)).toBe('deferred-redraw');
  });

  it('with renderBackend=canvas never tries WebGL and prints no back-end notice', async () => {
    const s = setup({ search: '?renderBackend=canvas' });
    await s.controller.initialize();
    expect(s.steps).not.toContain('webgl-tried');
    expect(s.outputs).toEqual([READY_MESSAGE]);
  });

  it('prints the ready message in English on an English page', async () => {
    setLocale('en', false);
    const s = setup({ search: '?renderBackend=canvas' });
    await s.controller.initialize();
    expect(s.outputs).toEqual(['Quillmar engine ready. Type a command or click the toolbar to start drawing.']);
  });

  it('rejects when the engine cannot be loaded, and creates nothing', async () => {
    const s = setup({ load: () => Promise.reject(new Error('cannot load /engine/cad-engine.js')) });
    await expect(s.controller.initialize()).rejects.toThrow('cannot load /engine/cad-engine.js');
    expect(s.controller.renderer).toBeNull();
    expect(s.ready).toEqual([]);
    expect(s.openListeners()).toBe(0);
  });

  it('disposed before the engine has loaded, leaves no renderer and no listeners', async () => {
    const s = setup();
    const starting = s.controller.initialize();
    s.controller.dispose();
    await starting;
    expect(s.controller.renderer).toBeNull();
    expect(s.steps).toEqual([]);
    expect(s.openListeners()).toBe(0);
    expect(s.hooks).toEqual({});
  });

  it('mounts the account button with the menu bar, before the command line, and removes it when disposed', async () => {
    const s = setup();
    await s.controller.initialize();
    expect(s.account).toEqual(['mounted after canvas-input-wired']);
    s.controller.dispose();
    expect(s.account).toEqual(['mounted after canvas-input-wired', 'removed']);
  });

  it('removes every listener it added when disposed', async () => {
    const s = setup();
    await s.controller.initialize();
    expect(s.openListeners()).toBeGreaterThan(0);
    s.controller.dispose();
    expect(s.openListeners()).toBe(0);
  });
});

describe('AppController redraws and pointer', () => {
  it('draws once in the next frame for ten requests', async () => {
    const s = setup({ search: '?renderBackend=canvas' });
    await s.controller.initialize();
    s.runFrame();
    const renders: number[] = [];
    const renderer = s.controller.renderer!;
    const original = renderer.render.bind(renderer);
    renderer.render = () => {
      renders.push(1);
      original();
    };
    for (let i = 0; i < 10; i++) s.controller.render();
    expect(renders).toEqual([]);
    s.runFrame();
    expect(renders).toEqual([1]);
  });

  it('handles the newest pointer position once per frame as a crosshair and a world point', async () => {
    const s = setup({ search: '?renderBackend=canvas', operations: { view_json: () => '{"offsetX":0,"offsetY":200,"scale":2}' } });
    await s.controller.initialize();
    s.runFrame();
    for (const [x, y] of [[20, 30], [50, 60], [110, 120]]) {
      s.canvasTarget.dispatchEvent(Object.assign(new Event('mousemove'), { clientX: x, clientY: y }));
    }
    s.runFrame();
    expect(s.controller.renderer!.getOverlay().crosshair).toEqual({ x: 100, y: 100 });
  });
});

describe('AppController modified state', () => {
  it('does not count a drawing as modified for having been opened, only for later changes', async () => {
    const s = setup({ search: '?renderBackend=canvas' });
    await s.controller.initialize();
    const dirty: string[] = [];
    s.controller.documentTabs = { activeDocumentId: () => 'doc-1', markDirty: (id) => void dirty.push(id) };
    s.engine.is_modified = () => true;
    s.engine.version = 5n;
    s.controller.documentOpened();
    s.controller.render();
    s.runFrame();
    expect(dirty).toEqual([]);
    s.engine.version = 6n;
    s.controller.render();
    s.runFrame();
    expect(dirty).toEqual(['doc-1']);
  });
});

describe('AppController leaving with unsaved changes', () => {
  /** A beforeunload event as the browser makes it: its returnValue can be set. */
  class LeaveEvent extends Event implements BeforeUnloadEvent {
    override returnValue: any = '';
    constructor() {
      super('beforeunload', { cancelable: true });
    }
  }

  async function modifiedDrawing(options: Parameters<typeof setup>[0] = {}) {
    const s = setup({ search: '?renderBackend=canvas', ...options });
    await s.controller.initialize();
    s.engine.is_modified = () => true;
    return s;
  }

  it('raises the leave-page question only while a drawing has unsaved changes', async () => {
    const s = await modifiedDrawing();
    const clean = new LeaveEvent();
    s.windowTarget.dispatchEvent(clean);
    expect([clean.defaultPrevented, clean.returnValue]).toEqual([false, '']);

    s.engine.version += 1n;
    const modified = new LeaveEvent();
    s.windowTarget.dispatchEvent(modified);
    expect(modified.defaultPrevented).toBe(true);
    expect(modified.returnValue).toBe(true);

    s.controller.dispose();
    const afterDisposal = new LeaveEvent();
    s.windowTarget.dispatchEvent(afterDisposal);
    expect(afterDisposal.defaultPrevented).toBe(false);
  });

  it('answers the host\'s quit request with the close question, and removes the answer when disposed', async () => {
    const questions: string[] = [];
    const answers = [false, true];
    const s = await modifiedDrawing({ confirm: (question) => (questions.push(question), answers.shift() ?? false) });
    const answerQuit = s.pageWindow[CONFIRM_QUIT_CALLBACK] as () => boolean;
    expect(answerQuit()).toBe(true);
    expect(questions).toEqual([]);

    s.engine.version += 1n;
    expect(answerQuit()).toBe(false);
    expect(answerQuit()).toBe(true);
    expect(questions).toEqual(['「Drawing1」已修改，确定关闭？未保存更改将丢失。', '「Drawing1」已修改，确定关闭？未保存更改将丢失。']);

    s.controller.dispose();
    expect(s.pageWindow).not.toHaveProperty(CONFIRM_QUIT_CALLBACK);
  });
});

describe('AppController commands', () => {
  it('runs a command line through the command table once the engine is ready', async () => {
    const s = setup({ search: '?renderBackend=canvas' });
    s.controller.execute('TOGGLE_GRID');
    expect(s.engine.sysvars.get('GRIDMODE')).toBe('1');
    await s.controller.initialize();
    s.controller.execute('  toggle_grid ');
    expect(s.engine.sysvars.get('GRIDMODE')).toBe('0');
    expect(s.outputs.at(-1)).toBe('栅格 关');
  });
});

describe('AppController results and page events', () => {
  it('shows a result: its message printed, its prompt or the active command\'s with options, else the idle prompt', async () => {
    const s = setup({
      search: '?renderBackend=canvas',
      operations: { command_state: () => '{"command":"CIRCLE","options":["D/直径"],"prompt":"指定圆的半径:","status":"active"}' },
    });
    await s.controller.initialize();
    s.controller.updateCommandLinePrompt({ status: 'ok', message: '已创建', prompt: '指定下一点:', options: ['C/闭合'] });
    s.controller.updateCommandLinePrompt({ status: 'ok', action: 'redraw' });
    expect(s.outputs.at(-1)).toBe('已创建');
    expect(s.prompts).toEqual(['指定下一点:', '指定圆的半径:']);
    expect(s.shownPrompts).toEqual(['指定下一点: [C/闭合]', '指定圆的半径: [D/直径]']);
    s.engine.command_state = () => '{"status":"idle"}';
    s.controller.updateCommandLinePrompt({ status: 'completed' });
    expect(s.prompts.at(-1)).toBe('命令: ');
    expect(s.shownPrompts.at(-1)).toBe('');
  });

  it.each([
    ['a prompt that requires input', { status: 'ok', prompt: '输入文字:', requiresInput: true }, '{"status":"idle"}', true, '输入命令或别名 (如 LINE, L, CIRCLE, C)...'],
    ['a result that says no input', { status: 'ok', prompt: '输入文字:', requiresInput: false }, '{"requiresInput":true,"status":"active"}', false, '输入命令或别名 (如 LINE, L, CIRCLE, C)...'],
    ['requiresInput without a prompt', { status: 'ok', requiresInput: true }, '{"status":"idle"}', false, '输入命令或别名 (如 LINE, L, CIRCLE, C)...'],
    ['no word on input: the running command\'s', { status: 'ok' }, '{"prompt":"p","requiresInput":true,"status":"needs_input"}', true, '输入命令或别名 (如 LINE, L, CIRCLE, C)...'],
    ['a value expected by the result', { status: 'ok', prompt: '半径:', expectsValue: true }, '{"status":"idle"}', false, '键入数值（半径/角度）…'],
    ['a value expected by the running command', { status: 'ok' }, '{"expectsValue":true,"prompt":"半径:","status":"active"}', false, '键入数值（半径/角度）…'],
  ])('text input mode and placeholder after %s', async (_name, result, state, mode, placeholder) => {
    const s = setup({ search: '?renderBackend=canvas', operations: { command_state: () => state } });
    await s.controller.initialize();
    s.controller.updateCommandLinePrompt(result);
    expect(s.textModes.at(-1)).toBe(mode);
    expect(s.placeholders.at(-1)).toBe(placeholder);
  });

  it('routes entered lines: a refused answer prints "无效输入: " and Escape ends a pending PURGE', async () => {
    const sent: string[] = [];
    const s = setup({
      search: '?renderBackend=canvas',
      operations: {
        command_state: () => '{"command":"LINE","prompt":"指定下一点:","status":"active"}',
        enter_text: (text: string) => (sent.push(text), '{"status":"ignored"}'),
        cancel_command: () => '{"status":"idle"}',
      },
    });
    await s.controller.initialize();
    s.line.onCommand('3', ['4']);
    expect(sent).toEqual(['3,4']);
    expect(s.outputs.slice(-2)).toEqual(['无效输入: 3 4', '可输入: 回车；按 Esc 退出 LINE']);
    s.engine.command_state = () => '{"status":"idle"}';
    s.line.onCommand('PURGE', []);
    expect(s.controller.session.awaitingPurgeConfirm).toBe(true);
    s.line.onCancel();
    expect(s.controller.session.awaitingPurgeConfirm).toBe(false);
  });

  it('applies a chosen snap override until the next pick, and ignores an unknown mode', async () => {
    const written: bigint[] = [];
    const s = setup({ search: '?renderBackend=canvas' });
    s.engine.sysvars.set('OSMODE', '39');
    Object.assign(s.engine, {
      set_osmode: (bits: bigint) => {
        written.push(bits);
        s.engine.sysvars.set('OSMODE', String(bits));
      },
    });
    await s.controller.initialize();
    const send = (type: string, detail: unknown) => s.documentTarget.dispatchEvent(new CustomEvent(type, { detail }));
    send('osnap-override:selected', { mode: 'NOPE' });
    send('osnap-override:selected', { mode: 'INT' });
    expect(written).toEqual([32n]);
    expect(s.outputs.at(-1)).toBe('临时捕捉: 交点 (Intersection)');
    s.controller.handleClick(1, 2);
    s.controller.handleClick(3, 4);
    expect(written).toEqual([32n, 39n]);
  });

  it('runs a shortcut\'s command: DIST starts the page\'s own two-point pick', async () => {
    const s = setup({ search: '?renderBackend=canvas' });
    await s.controller.initialize();
    s.documentTarget.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'DIST' } }));
    expect(s.prompts).toEqual(['DIST: 指定第一点: ']);
    s.controller.handleClick(0, 0);
    s.controller.handleClick(3, 4);
    expect(s.outputs.slice(-2)).toEqual(['DIST = 5.0000  (ΔX=3.0000 ΔY=4.0000)', '距离 5.000']);
    expect(s.prompts.at(-1)).toBe('命令: ');
  });

  it('takes no pick, Enter or Escape before the engine is ready', () => {
    const s = setup({ search: '?renderBackend=canvas' });
    s.controller.handleClick(1, 1);
    s.controller.handleEnter();
    s.controller.cancelActive();
    expect(s.engine.calls).toEqual([]);
    expect(s.outputs).toEqual([]);
  });
});

/** A status bar that records what the controller shows on it, and lets the test press its buttons. */
function recordingStatusBar() {
  const shown: string[] = [];
  const callbacks: { toggle?: (name: never, on: boolean) => void; setting?: (setting: never) => void; space?: (tileMode: 0 | 1) => void } = {};
  const bar: StatusBarPort = {
    setToggleStates: (states) => void shown.push(`toggles ${Object.entries(states).filter(([, on]) => on).map(([name]) => name).join(',')}`),
    updateCoords: (x, y) => void shown.push(`coords ${x},${y}`),
    updateZoom: (scale) => void shown.push(`zoom ${scale}`),
    updateSpaceMode: (mode) => void shown.push(`space ${mode}`),
    setCurrentLayer: (name) => void shown.push(`layer ${name}`),
    setCurrentColor: (value) => void shown.push(`color ${value}`),
    setCurrentLinetype: (value) => void shown.push(`linetype ${value}`),
    setCurrentLineweight: (value) => void shown.push(`lineweight ${value}`),
    onToggle: (callback) => void (callbacks.toggle = callback as never),
    onSetting: (callback) => void (callbacks.setting = callback as never),
    onSpaceSwitch: (callback) => void (callbacks.space = callback),
  };
  return { bar, shown, callbacks };
}

describe('AppController and the workspace strips', () => {
  const view = { view_json: () => '{"offsetX":0,"offsetY":200,"scale":2}' };

  it('fills the status bar at start: toggles, current properties ("ByLayer" when unset) and the zoom', async () => {
    const status = recordingStatusBar();
    const s = setup({ search: '?renderBackend=canvas', operations: view, workspace: { ...NO_WORKSPACE, statusBar: status.bar } });
    s.engine.sysvars.set('CELTYPE', 'Dashed');
    s.engine.sysvars.set('OSMODE', '33');
    await s.controller.initialize();
    expect(status.shown).toEqual(['toggles grid,osnap', 'linetype Dashed', 'lineweight ByLayer', 'color ByLayer', 'zoom 2']);
  });

  it('keeps the status bar in step: pointer coordinates, the zoom after ZOOM, the space after TILEMODE, the toggles after F7', async () => {
    const status = recordingStatusBar();
    const s = setup({ search: '?renderBackend=canvas', operations: view, workspace: { ...NO_WORKSPACE, statusBar: status.bar } });
    s.engine.sysvars.set('OSMODE', '33');
    await s.controller.initialize();
    status.shown.length = 0;
    s.canvasTarget.dispatchEvent(Object.assign(new Event('mousemove'), { clientX: 30, clientY: 40 }));
    s.runFrame();
    const under = s.controller.renderer!.screenToWorldCss(20, 20);
    expect(status.shown).toEqual([`coords ${under.x},${under.y}`]);
    s.controller.execute('ZOOM E');
    s.controller.execute('TILEMODE 0');
    s.documentTarget.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: 'TOGGLE_GRID', key: 'F7' } }));
    expect(status.shown.slice(1)).toEqual(['zoom 2', 'space PSPACE', 'toggles osnap']);
    expect(s.outputs.slice(-2)).toEqual(['PSPACE - TILEMODE=0 图纸空间模式', '栅格 关']);
  });

  it('answers the status bar: toggles to the drawing aids, the space button as TILEMODE; the layer button does nothing', async () => {
    const status = recordingStatusBar();
    const s = setup({ search: '?renderBackend=canvas', operations: view, workspace: { ...NO_WORKSPACE, statusBar: status.bar } });
    await s.controller.initialize();
    status.callbacks.toggle!('ortho' as never, true);
    expect(s.engine.sysvars.get('ORTHOMODE')).toBe('1');
    status.callbacks.space!(0);
    expect(s.outputs.at(-1)).toBe('PSPACE - TILEMODE=0 图纸空间模式');
    expect(status.shown.at(-1)).toBe('space PSPACE');
    status.callbacks.space!(1);
    expect(s.outputs.at(-1)).toBe('MSPACE - TILEMODE=1 模型空间模式');
    const printed = s.outputs.length;
    status.callbacks.setting!('layer' as never);
    expect(s.outputs.length).toBe(printed);
  });

  it('runs the menu bar\'s and the toolbar\'s commands; the current-layer button runs nothing', async () => {
    const sent: { menu?: (command: string) => void; toolbar?: (id: string) => void } = {};
    const s = setup({
      search: '?renderBackend=canvas',
      workspace: {
        ...NO_WORKSPACE,
        menuBar: { onCommand: (callback) => void (sent.menu = callback) },
        toolbar: { onClick: (callback) => void (sent.toolbar = callback), getCommandForItem: (id) => (id === 'grid-button' ? 'TOGGLE_GRID' : undefined) },
      },
    });
    await s.controller.initialize();
    sent.menu!('TOGGLE_GRID');
    expect(s.engine.sysvars.get('GRIDMODE')).toBe('0');
    sent.toolbar!('grid-button');
    expect(s.engine.sysvars.get('GRIDMODE')).toBe('1');
    const printed = s.outputs.length;
    sent.toolbar!('layer-current');
    expect(s.outputs.length).toBe(printed);
  });

  it('sends a chosen option to the active command as typed text and any other entry to the dispatcher', async () => {
    const typed: string[] = [];
    const s = setup({
      search: '?renderBackend=canvas',
      operations: {
        enter_text: (text: string) => (typed.push(text), '{"message":"已添加","status":"ok"}'),
        command_state: () => '{"status":"idle"}',
      },
    });
    await s.controller.initialize();
    const choose = (command: string) => s.documentTarget.dispatchEvent(new CustomEvent('contextmenu:command', { detail: { command, id: 'x' } }));
    choose('__OPTION__:A');
    expect(typed).toEqual(['A']);
    expect(s.outputs.at(-1)).toBe('已添加');
    choose('TOGGLE_GRID');
    expect(s.outputs.at(-1)).toBe('栅格 关');
    expect(typed).toEqual(['A']);
  });
});

describe('the attribute dialog from the command table', () => {
  /** A define-mode dialog holding two definitions, closed by the test. */
  function definingDialog() {
    let close: ((accepted: boolean) => void) | null = null;
    const shown: string[] = [];
    const dialog: AttributeDialogPort = {
      showDefine: () => void shown.push('define'),
      showEdit: (values) => void shown.push(`edit ${values.length}`),
      onClose: (callback) => void (close = callback),
      onSave: () => undefined,
      getDefinitions: () => [
        { tag: 'title', prompt: 'Title?', default: 'Plan' },
        { tag: 'No', prompt: 'Number?', default: '' },
      ],
      close: () => undefined,
    };
    return { dialog, shown, close: (accepted: boolean) => close?.(accepted) };
  }

  it.each([
    ['确定', true, [{ tag: 'TITLE', prompt: 'Title?', defaultValue: 'Plan' }, { tag: 'NO', prompt: 'Number?', defaultValue: '' }]],
    ['取消 or the backdrop', false, undefined],
  ])('ATTDEF closed by %s stores %j in the current block', async (_how, accepted, stored) => {
    const fake = definingDialog();
    const s = setup({ search: '?renderBackend=canvas', attributeDialog: fake.dialog });
    await s.controller.initialize();
    s.controller.execute('ATTDEF');
    expect(fake.shown).toEqual(['define']);
    expect(s.outputs.at(-1)).toBe('ATTDEF: 属性定义对话框已打开');
    fake.close(accepted);
    expect(s.controller.attributes.blocks.get(MODEL_SPACE_BLOCK)?.attributeDefs).toEqual(stored);
  });

  it('ATTEDIT opens the edit mode with no values and stores nothing on close', async () => {
    const fake = definingDialog();
    const s = setup({ search: '?renderBackend=canvas', attributeDialog: fake.dialog });
    await s.controller.initialize();
    s.controller.execute('ATTEDIT');
    expect(fake.shown).toEqual(['edit 0']);
    fake.close(true);
    expect(s.controller.attributes.blocks.get(MODEL_SPACE_BLOCK)).toBeUndefined();
  });
});
