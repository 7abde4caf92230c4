// The command table and the routing of entered lines over a recording
// context: which engine calls each line makes and what it prints.
import { describe, expect, it } from 'vitest';
import { newClientAttributes } from '../app/attributes/clientAttributes';
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import { COMMAND_AREAS, engineFallThrough } from './areas';
import type { CommandContext } from './commandContext';
import { handleCommandLine } from './commandLineRouter';
import { CommandDispatcher } from './dispatcher';
import { newCommandSession } from './session';

type Answers = Record<string, (...args: unknown[]) => unknown>;

/** Aliases of the engine's built-in table that stand for commands with page rows. */
const ENGINE_ALIASES = new Map(
  Object.entries({
    '-LA': '-LAYER', '3DO': '3DORBIT', AA: 'AREA', D: 'DIMSTYLE', DAN: 'DIMANGULAR', DED: 'DIMEDIT', DIV: 'DIVIDE', DO: 'DONUT',
    DOR: 'DIMORDINATE', G: 'GROUP', HE: 'HATCHEDIT', LI: 'LIST', MA: 'MATCHPROP', ME: 'MEASURE', MEA: 'MEASUREGEOM', MLD: 'MLEADER',
    PU: 'PURGE', REVCLOUD: 'REVISIONCLOUD', SPE: 'SPLINEDIT', U: 'UNDO', WPE: 'WIPEOUT', LA: 'LAYER', Z: 'ZOOM', RE: 'REGEN', DI: 'DIST',
  }),
);
/** Engine commands without page rows that the tests type. */
const ENGINE_NAMES = new Set(['LINE', 'CIRCLE', 'CHPROP', 'MOVE', 'COPY', 'ROTATE', 'SCALE', 'MIRROR', 'OFFSET', 'POLYLINE']);

const DEFAULTS: Answers = {
  commandState: () => ({ status: 'idle' }),
  selectionIds: () => [],
  layers: () => [{ name: '0' }],
  getSysvarValue: () => null,
  getSysvar: () => '',
  getTileMode: () => 1,
  extents: () => null,
  entityJson: () => null,
  zoomPrevious: () => ({ status: 'ok' }),
};

/** A context whose bridge records every call as "name(arg, ...)" and answers from the table, else {status "ok"}. */
function recording(answers: Answers = {}) {
  const calls: string[] = [];
  const printed: string[] = [];
  const prompts: string[] = [];
  const events: string[] = [];
  const table = { ...DEFAULTS, ...answers };
  const bridge = new Proxy(
    {},
    {
      get: (_target, name: string) =>
        (...args: unknown[]) => {
          if (!['commandState', 'selectionIds', 'layers'].includes(name)) calls.push(`${name}(${args.map((a) => (a === undefined ? "undefined" : JSON.stringify(a))).join(', ')})`);
          return table[name] ? table[name](...args) : { status: 'ok' };
        },
    },
  ) as unknown as EngineBridge;
  const session = newCommandSession();
  const pointer = { zoomWindowPending: false, panTool: false };
  const attributes = newClientAttributes();
  const context: CommandContext = {
    bridge,
    session,
    pointer,
    documents: {
      newDrawing: () => void events.push('new drawing'),
      arrangeWindows: (mode) => void events.push(`arrange ${mode}`),
      closeAll: () => void events.push('close all'),
    },
    files: {
      open: () => void events.push('open'),
      save: (saveAs) => void events.push(saveAs ? 'save as' : 'save'),
      checkConverter: () => void events.push('check converter'),
    },
    dialogs: {
      aliasEditor: () => void events.push('alias editor'),
      mlineStyles: () => void events.push('mline styles'),
      attributeDefine: () => void events.push('attribute define'),
      attributeEdit: () => void events.push('attribute edit'),
    },
    attributes,
    parts: {
      layoutTabs: () => null,
      viewports: () => null,
      plotting: () => null,
      syncViewportOverlays: () => void events.push('sync overlays'),
      syncLayersUi: () => void events.push('sync layers'),
      clearSelection: () => void events.push('clear selection'),
      revealPanel: (panel) => void events.push(`reveal ${panel}`),
    },
    isCommand: (word) => dispatcher.reaches(word) || ENGINE_NAMES.has(word.toUpperCase()),
    flash: (text) => void (text && printed.push(text)),
    printLines: (lines) => void printed.push(...lines),
    download: (name, type, data) => void events.push(`download ${name} ${type} ${String(data)}`),
    xrefPanel: {
      toggle: () => (events.push('xref panel toggled'), true),
      refresh: () => void events.push('xref panel refreshed'),
    },
    render: () => undefined,
    showResult: (result: EngineResult) => {
      if (typeof result.message === 'string' && result.message) printed.push(result.message);
      if (typeof result.prompt === 'string') prompts.push(result.prompt);
    },
    setPrompt: (text) => void prompts.push(text),
    setCursor: (cursor) => void events.push(`cursor ${cursor}`),
    applyFnToggle: (command) => void events.push(command),
    showViewScale: () => void events.push('status zoom'),
    showSpaceMode: (mode) => void events.push(`status ${mode}`),
    toggleAid: (command) => (events.push(command), true),
    startClientPick: (kind) => void events.push(`pick ${kind}`),
    pickPending: () => pointer.zoomWindowPending,
    takeTypedPoint: (point) => void events.push(`typed point ${point.engineText}`),
    handleEnter: () => void events.push('enter'),
    cancelActive: () => void events.push('cancel'),
    syncSelectionUi: () => void events.push('sync selection'),
    toggleTextWindow: () => void events.push('text window'),
    openStyleDialog: (kind) => void events.push(`dialog ${kind}`),
    dispatchWindowEvent: (type) => void events.push(`event ${type}`),
    locale: () => 'zh-CN',
    setLocale: (locale) => void events.push(`locale ${locale}`),
  };
  const dispatcher = new CommandDispatcher(COMMAND_AREAS, context, engineFallThrough, (word) => ENGINE_ALIASES.get(word) ?? null);
  const type = (line: string) => {
    const [first = '', ...rest] = line.trim() === '' ? [''] : line.trim().split(/\s+/);
    handleCommandLine(first.toUpperCase(), rest, context, (l) => dispatcher.execute(l));
  };
  return { calls, printed, prompts, events, session, pointer, attributes, execute: (line: string) => dispatcher.execute(line), type };
}

/** Runs one line through the table and checks the engine calls it made, what it printed and, when given, the page events. */
function expectLine(line: string, answers: Answers, calls: string[], printed: string[], events?: string[]): void {
  const r = recording(answers);
  r.execute(line);
  expect(r.calls).toEqual(calls);
  expect(r.printed).toEqual(printed);
  if (events) expect(r.events).toEqual(events);
}

describe('ZOOM', () => {
  it.each<[string, string[], string[]]>([
    ['ZOOM E', ['zoomExtents()'], []],
    ['zoom extents', ['zoomExtents()'], []],
    ['ZOOM A', ['zoomExtents()'], []],
    ['ZOOM IN', ['zoomAt(1.25, 0, 0)'], []],
    ['ZOOM OUT', ['zoomAt(0.8, 0, 0)'], []],
    ['ZOOM P', ['zoomPrevious()'], []],
    ['ZOOM C 10 20 5', ['zoomCenter(10, 20, 5)'], []],
    ['ZOOM C', ['zoomCenter(0, 0, undefined)'], []],
    ['ZOOM S 2', ['zoomScale(2, true)'], []],
    ['ZOOM S 0.5 XP', ['zoomScale(0.5, false)'], []],
    ['ZOOM SCALE', ['zoomScale(1, true)'], []],
    ['ZOOM Q', [], ['未知 ZOOM 选项: Q。可用: E/W/P/C/S/IN/OUT']],
  ])('%s calls %j and prints %j', (line, calls, printed) => expectLine(line, {}, calls, printed));

  it('P without a previous view says so', () => {
    const r = recording({ zoomPrevious: () => ({ status: 'empty', message: 'no previous view' }) });
    r.execute('ZOOM P');
    expect(r.printed).toEqual(['没有上一个视图']);
  });

  it('W waits for the drag window', () => {
    const r = recording();
    r.execute('ZOOM W');
    expect(r.pointer.zoomWindowPending).toBe(true);
    expect(r.printed).toEqual(['拖拽框选缩放窗口…']);
  });

  it.each<[string, string[], string[]]>([
    ['2', ['zoomScale(2, true)'], []],
    ['e', ['zoomExtents()'], []],
    ['X', [], ['无效 ZOOM 选项: X']],
    ['', [], ['ZOOM: 已退出（实时缩放未实现，可用 ZOOM IN/OUT）']],
  ])('alone, then the line %j: %j', (line, calls, printed) => {
    const r = recording();
    r.type('ZOOM');
    expect(r.session.zoomOptionPending).toBe(true);
    expect(r.printed).toEqual(['ZOOM: 指定窗口角点或输入选项 [全部(A)/中心(C)/范围(E)/上一个(P)/比例(S)/窗口(W)] <实时>:']);
    r.printed.length = 0;
    r.type(line);
    expect(r.session.zoomOptionPending).toBe(false);
    expect(r.calls).toEqual(calls);
    expect(r.printed).toEqual(printed);
  });
});

describe('the setting commands', () => {
  it.each<[string, string[], string[]]>([
    ['TEXTSIZE 3.5', ['setSysvar("TEXTSIZE", "3.5")'], ['TEXTSIZE = 3.5']],
    ['TEXTSIZE', ['getSysvarValue("TEXTSIZE")'], ['当前文字高度: 2.5（用法: TEXTSIZE <值>）']],
    ['TEXTSIZE -1', ['getSysvarValue("TEXTSIZE")'], ['当前文字高度: 2.5（用法: TEXTSIZE <值>）']],
    ['LTSCALE 2', ['setSysvar("LTSCALE", "2")'], ['LTSCALE = 2']],
    ['LTSCALE 0', ['getSysvarValue("LTSCALE")'], ['当前线型比例: 1（用法: LTSCALE <值>）']],
    ['LTSCALE abc', ['getSysvarValue("LTSCALE")'], ['当前线型比例: 1（用法: LTSCALE <值>）']],
    ['PSLTSCALE 0', ['setSysvar("PSLTSCALE", "0")'], ['PSLTSCALE = 0']],
    ['PSLTSCALE 2', ['getSysvarValue("PSLTSCALE")'], ['当前 PSLTSCALE: 1（用法: PSLTSCALE <0|1>）']],
    ['PICKFIRST 1', ['setSysvar("PICKFIRST", "1")'], ['PICKFIRST = 1 (先选后命令)']],
    ['PICKFIRST 0', ['setSysvar("PICKFIRST", "0")'], ['PICKFIRST = 0 (先命令后选)']],
    ['PICKFIRST', ['getSysvarValue("PICKFIRST")'], ['当前 PICKFIRST: 1（用法: PICKFIRST <0|1>）']],
    ['PICKADD 2', ['setSysvar("PICKADD", "2")'], ['PICKADD = 2 (Shift切换)']],
    ['PICKADD 0', ['setSysvar("PICKADD", "0")'], ['PICKADD = 0 (替换)']],
    ['PICKADD 3', ['getSysvarValue("PICKADD")'], ['当前 PICKADD: 1（用法: PICKADD <0|1|2>）']],
  ])('%s', (line, calls, printed) => expectLine(line, {}, calls, printed));

  it('shows the value the engine holds in the usage', () => {
    const r = recording({ getSysvarValue: () => 4 });
    r.execute('LTSCALE 0');
    expect(r.printed).toEqual(['当前线型比例: 4（用法: LTSCALE <值>）']);
  });
});

describe('GETVAR and SETVAR', () => {
  it.each<[string, Answers, string[], string[]]>([
    ['GETVAR', {}, [], ['GETVAR <变量名>']],
    ['getvar osmode', { getSysvarValue: () => 33 }, ['getSysvarValue("OSMODE")'], ['OSMODE = 33']],
    ['GETVAR TILEMODE', {}, ['getTileMode()'], ['TILEMODE = 1']],
    [
      'GETVAR FOO',
      { getSysvar: () => '{"message":"unknown system variable","status":"error"}' },
      ['getSysvarValue("FOO")', 'getSysvar("FOO")'],
      ['FOO = {"message":"unknown system variable","status":"error"}'],
    ],
    ['GETVAR BAR', {}, ['getSysvarValue("BAR")', 'getSysvar("BAR")'], ['BAR = (undefined)']],
    ['SETVAR', {}, [], ['SETVAR <变量名> <值>']],
    ['SETVAR OSMODE', {}, [], ['SETVAR <变量名> <值>']],
    ['setvar osmode 0', {}, ['setSysvar("OSMODE", "0")'], ['SETVAR OSMODE = 0']],
    ['SETVAR clayer wall', { layers: () => [{ name: '0' }, { name: 'wall' }, { name: 'WALL' }] }, ['setSysvar("CLAYER", "wall")'], ['SETVAR CLAYER = wall']],
    ['SETVAR clayer wall', { layers: () => [{ name: '0' }, { name: 'Wall' }] }, ['setSysvar("CLAYER", "Wall")'], ['SETVAR CLAYER = Wall']],
    ['SETVAR clayer wall', { layers: () => [{ name: '0' }] }, ['setSysvar("CLAYER", "wall")'], ['SETVAR CLAYER = wall']],
    ['SETVAR TILEMODE 0', {}, ['setTileMode(0)', 'setSysvar("TILEMODE", "0")'], ['SETVAR TILEMODE = 0']],
  ])('%s', expectLine);
});

describe('engine commands under fixed names', () => {
  it.each<[string, Answers, string[], string[]]>([
    ['TRIM all of it', {}, ['beginCommand("TRIM")'], []],
    ['MA', {}, ['beginCommand("MATCHPROP")'], []],
    ['-la', {}, ['beginCommand("-LAYER")'], []],
    ['DIMALIGNED', {}, ['beginCommand("DIMALIGNED")'], []],
    ['TRIM', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("TRIM")'], ['TRIM 启动失败']],
    ['FILLET', { beginCommand: () => ({ status: 'error', message: 'no' }) }, ['beginCommand("FILLET")'], ['no']],
    ['ARRAYPOLAR', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("ARRAY POLAR")'], ['ARRAYPOLAR 启动失败']],
    ['ARRAY', {}, ['beginCommand("ARRAY")'], []],
    ['ARRAY', { selectionIds: () => ['a', 'b'] }, ['beginCommand("ARRAY sel:a,b")'], []],
    ['ERASE', { beginCommand: () => ({ status: 'completed' }) }, ['beginCommand("ERASE")'], ['ERASE 启动失败']],
    ['EXPLODE', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("EXPLODE")'], ['诚实: XCLIP/clip_boundary 仅作用于显示；EXPLODE 不 bake 裁剪，子实体保留完整定义范围。详见 EXPLODEMATRIX。', 'EXPLODE 启动失败']],
    ['DRAWORDERFRONT', { selectionIds: () => ['a'] }, ['beginCommand("DRAWORDER FRONT")', 'enterText("")'], ['置于顶层']],
    ['DRAWORDERBACK', {}, ['beginCommand("DRAWORDER BACK")'], []],
    ['LIST', { selectionIds: () => ['a'], enterText: () => ({ status: 'completed', message: 'LINE …' }) }, ['beginCommand("LIST")', 'enterText("")'], ['LINE …']],
    ['SPE', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("SPLINEDIT")'], ['SPLINEDIT: 无法启动']],
    ['REGION', {}, ['beginCommand("REGION")'], ['REGION: 面域命令已启动']],
    ['XCLIP ON', {}, [], ['XCLIP ON: 使用 XCLIP NEW 设置剪裁边界']],
    ['XCLIP off', {}, ['beginCommand("XCLIP OFF")', 'enterText("OFF")'], []],
    ['XCLIP N', {}, ['beginCommand("XCLIP NEW")'], []],
    ['XCLIP', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("XCLIP")'], ['XCLIP 启动失败']],
    ['DIMRADIUS', {}, ['beginCommand("DIMRADIUS")'], []],
    ['DIMDIAMETER', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("DIMDIAMETER")'], ['DIMDIAMETER 启动失败']],
    ['DIMRADIUS', { selectionIds: () => ['c'], entityJson: () => ({ cx: 1, cy: 2, r: 3 }) }, ['entityJson("c")', 'dimRadius(1, 2, 3)'], ['标注完成']],
    ['DIMDIAMETER', { selectionIds: () => ['c'], entityJson: () => ({ cx: 1, cy: 2, r: 3 }) }, ['entityJson("c")', 'dimDiameter(1, 2, 3)'], ['标注完成']],
  ])('%s', expectLine);
});

describe('the fall-through', () => {
  const unknown = (name: unknown) =>
    name === 'FOO' || String(name).startsWith('FOO ') ? { status: 'error', message: 'Unknown command' } : { status: 'ok' };
  it.each<[string, Answers, string[], string[]]>([
    ['MOVE 5', {}, ['beginCommand("MOVE")'], []],
    ['CHPROP X', {}, ['beginCommand("CHPROP X")'], []],
    ['line', {}, ['beginCommand("LINE")'], []],
    ['FOO', { beginCommand: unknown, executeCommandString: () => ({ status: 'error' }) }, ['beginCommand("FOO")', 'executeCommandString("FOO")'], ['未知命令: FOO（输入 HELP 查看帮助）']],
    ['foo bar', { beginCommand: unknown, executeCommandString: () => ({ status: 'ok' }) }, ['beginCommand("FOO BAR")', 'executeCommandString("FOO BAR")'], []],
    ['NEWPAGECMD', { beginCommand: () => ({ status: 'ui_only', command: 'NEWPAGECMD', message: '页面执行' }) }, ['beginCommand("NEWPAGECMD")'], ['页面执行']],
    // During a command a word that starts nothing is reported and the command is left alone.
    ['abc', { commandState: () => ({ status: 'active', command: 'LINE', prompt: '指定起点:' }) }, [], ['未知命令: ABC（输入 HELP 查看帮助）']],
    ['circle', { commandState: () => ({ status: 'active', command: 'LINE', prompt: '指定起点:' }) }, ['beginCommand("CIRCLE")'], []],
    ['ROTATE', { beginCommand: () => ({ status: 'error' }) }, ['beginCommand("ROTATE")'], ['ROTATE 启动失败']],
    ['(+ 1 2)', { runLisp: () => ({ status: 'ok', created: 2 }) }, ['runLisp("(+ 1 2)")'], ['LISP 执行成功，创建 2 个对象']],
    ['(car 1)', { runLisp: () => ({ status: 'error', message: 'bad argument' }) }, ['runLisp("(car 1)")'], ['LISP 错误: bad argument']],
    ['(x)', { runLisp: () => ({ status: 'error' }) }, ['runLisp("(x)")'], ['LISP 错误: 未知']],
  ])('%s', expectLine);

  it('MOVE puts only the prompt on the command line', () => {
    const r = recording({ beginCommand: () => ({ status: 'ok', prompt: '选择对象:', message: 'ignored' }) });
    r.execute('MOVE');
    expect(r.prompts).toEqual(['选择对象:']);
    expect(r.printed).toEqual([]);
  });
});

describe('the client cases', () => {
  it.each<[string, string[], string[]]>([
    ['HELP', [], ['命令: LINE CIRCLE ARC RECTANGLE POLYLINE | MOVE COPY ROTATE SCALE MIRROR OFFSET | ERASE TRIM EXTEND FILLET | UNDO REDO | ZOOM E/P/W | OPEN SAVE | F3 捕捉 F7 栅格 F8 正交 F10 极轴 F11 追踪 F12 动态输入 | QSELECT | GRIPINFO | EXPLODEMATRIX | XREFMATRIX | XREFNEST | SPLINEDITMATRIX | LIMITATIONS']],
    ['QSELECT', [], ['QSELECT: 面板未初始化']],
    ['U', ['undo()'], ['撤销']],
    ['REDO', ['redo()'], ['重做']],
    ['REGEN', ['regenDimensions()'], []],
    ['hidden', ['setVisualStyle("hidden")'], ['视觉样式: HIDDEN']],
    ['TILEMODE 2', [], ['TILEMODE 需要 0(图纸空间) 或 1(模型空间)']],
    ['TILEMODE 0', ['setTileMode(0)'], ['PSPACE - TILEMODE=0 图纸空间模式']],
    ['MSPACE', ['setTileMode(1)'], ['MSPACE: 进入模型空间（TILEMODE=1）']],
    ['TEXTSTYLE Notes', ['setSysvar("TEXTSTYLE", "Notes")'], ['TEXTSTYLE = Notes']],
    ['CLOSE', [], ['CLOSE：桌面版暂未实现']],
    ['QUIT', [], ['EXIT: Web 端请关闭浏览器标签；桌面版请用窗口关闭', 'EXIT']],
    ['OPTIONS', [], ['选项：使用状态栏开关与捕捉设置面板']],
    ['LA', [], ['LAYER: 已打开图层管理面板（命令行用 -LAYER）', '图层管理']],
    ['PROPERTIES', [], ['PROPERTIES: 已打开属性面板', '属性面板']],
    ['LIMITS', ['getSysvarValue("LIMMIN")', 'getSysvarValue("LIMMAX")'], ['LIMMIN = (undefined)', 'LIMMAX = (undefined)']],
  ])('%s', (line, calls, printed) => expectLine(line, {}, calls, printed));

  it.each<[string, string[]]>([
    ['CANCEL', ['cancel']],
    ['__enter__', ['enter']],
    ['__LANG_ZH__', []],
    ['__LANG_EN__', ['locale en']],
    ['TOGGLE_TEXT', ['text window']],
    ['IMPORTDWG', ['event vantrel:importdwg']],
    ['new', ['new drawing']],
    ['WINDOW_TILE', ['arrange tile']],
    ['WINDOW_CASCADE', ['arrange cascade']],
    ['WINDOW_ARRANGE_ICONS', ['arrange icons']],
    ['WINDOW_CLOSE_ALL', ['close all']],
    ['OPEN', ['open']],
    ['import', ['open']],
    ['SAVE', ['save']],
    ['SAVEAS', ['save as']],
    ['EXPORT', ['save as']],
    ['DWGCONVERTER', ['check converter']],
    ['DWGSETUP', ['check converter']],
    ['DIST', ['pick DIST']],
    ['PAN', ['cursor grab']],
    ['OSNAP', ['TOGGLE_OSNAP']],
    ['grid', ['TOGGLE_GRID']],
  ])('%s', (line, events) => {
    const r = recording();
    r.execute(line);
    expect(r.events).toEqual(events);
  });

  it.each<[string, string, string[]]>([
    ['DIMSTYLE', 'dimstyle', []],
    ['ddim', 'dimstyle', []],
    ['D', 'dimstyle', []],
    ['TEXTSTYLE', 'textstyle', []],
    ['COLOR', 'color', ['COLOR: 打开颜色选择对话框']],
    ['LINETYPE', 'linetype', ['LINETYPE: 打开线型管理器']],
    ['LWEIGHT', 'lineweight', ['LWEIGHT: 打开线宽设置对话框']],
  ])('%s opens the %s dialog without the engine', (line, kind, printed) => {
    const r = recording();
    r.execute(line);
    expect(r.events).toEqual([`dialog ${kind}`]);
    expect(r.calls).toEqual([]);
    expect(r.printed).toEqual(printed);
  });

  it('SNAP prints the word and the new state', () => {
    const r = recording();
    r.execute('SNAP');
    expect(r.printed).toEqual(['SNAP 开']);
  });

  it('LISP toggles LISP mode, in which every line runs as LISP until LISP again', () => {
    const r = recording({ runLisp: () => ({ status: 'ok' }) });
    r.type('LISP');
    expect(r.session.lispMode).toBe(true);
    expect(r.prompts).toEqual(['LISP> ']);
    r.type('1');
    expect(r.calls).toEqual(['runLisp("1")']);
    r.type('lisp');
    expect(r.session.lispMode).toBe(false);
    expect(r.prompts.at(-1)).toBe('命令: ');
    expect(r.printed.at(-1)).toBe('退出 LISP 模式');
  });

  it('SELECT_ALL takes a crossing window over the extents', () => {
    const r = recording({ extents: () => ({ minX: 0, minY: 1, maxX: 2, maxY: 3 }), selectWindow: () => ['a', 'b'] });
    r.execute('SELECT_ALL');
    expect(r.calls).toEqual(['extents()', 'selectWindow(0, 1, 2, 3, "crossing")']);
    expect(r.events).toEqual(['sync selection']);
    expect(r.printed).toEqual(['全选 2 个对象']);
  });
});

describe('the dialog and attribute commands', () => {
  it.each<[string, string[], string[]]>([
    ['CUI', ['alias editor'], []],
    ['aliasedit', ['alias editor'], []],
    ['MLSTYLE', ['mline styles'], []],
    ['ATTDEF', ['attribute define'], ['ATTDEF: 属性定义对话框已打开']],
    ['ATTEDIT', ['attribute edit'], ['ATTEDIT: 属性编辑对话框已打开']],
  ])('%s opens %j and prints %j', (line, events, printed) => {
    const r = recording();
    r.execute(line);
    expect(r.events).toEqual(events);
    expect(r.printed).toEqual(printed);
    expect(r.calls).toEqual([]);
  });

  it.each<[string, boolean, string]>([
    ['ATTVISIBLE 0', false, 'ATTVISIBLE: 属性已隐藏'],
    ['ATTVISIBLE off', false, 'ATTVISIBLE: 属性已隐藏'],
    ['ATTVISIBLE ON', true, 'ATTVISIBLE: 属性已显示'],
    ['ATTVISIBLE', false, 'ATTVISIBLE: 已切换为 隐藏'],
    ['ATTVISIBLE 2', false, 'ATTVISIBLE: 已切换为 隐藏'],
  ])('%s leaves the flag %s and prints %j', (line, visible, printed) => {
    const r = recording();
    r.execute(line);
    expect(r.attributes.visibility.isVisible()).toBe(visible);
    expect(r.printed).toEqual([printed]);
  });

  it.each<[string, string]>([
    ['ATTSYNC', 'ATTSYNC: 已同步 2 个块参照，新增 2 个属性，移除 1 个属性'],
    ['ATTSYNC Door', 'ATTSYNC: 已同步 1 个块参照，新增 1 个属性，移除 1 个属性'],
    ['ATTSYNC DOOR', 'ATTSYNC: 已同步 0 个块参照，新增 0 个属性，移除 0 个属性'],
  ])('%s synchronises the named block (its name as typed) and prints %j', (line, printed) => {
    const r = recording();
    r.attributes.blocks.getOrCreate('Door').attributeDefs.push({ tag: 'A', prompt: 'A', defaultValue: 'a' });
    r.attributes.blocks.getOrCreate('Pane').attributeDefs.push({ tag: 'B', prompt: 'B', defaultValue: 'b' });
    r.attributes.inserts.add('Door', 0, 0, { Z: '1' });
    r.attributes.inserts.add('Pane', 0, 0);
    r.execute(line);
    expect(r.printed).toEqual([printed]);
  });
});

describe('PURGE', () => {
  it.each<[string, string, string[]]>([
    ['PURGE', '所有未使用项（图层/线型/块定义）', []],
    ['PU layers', '未使用的 LAYERS', []],
  ])('%s asks first', (line, target) => {
    const r = recording();
    r.type(line);
    expect(r.printed).toEqual([`⚠️ 即将清理: ${target}`, '输入 Y 确认，或按 ESC 取消']);
    expect(r.calls).toEqual([]);
    expect(r.session.awaitingPurgeConfirm).toBe(true);
  });

  it('N cancels and purges nothing; the next line is a command again', () => {
    const r = recording();
    r.type('PURGE');
    r.type('N');
    expect(r.printed.at(-1)).toBe('❌ 已取消清理操作');
    expect(r.calls).toEqual([]);
    r.type('LINE');
    expect(r.calls).toEqual(['beginCommand("LINE")']);
  });

  it('Y begins the engine PURGE and sends the remembered word', () => {
    const r = recording({ enterText: () => ({ status: 'completed', message: '已清理 2 项' }) });
    r.type('PU blocks');
    r.type('y');
    expect(r.calls).toEqual(['beginCommand("PURGE")', 'enterText("BLOCKS")']);
    expect(r.printed.at(-1)).toBe('已清理 2 项');
    expect(r.session.awaitingPurgeConfirm).toBe(false);
  });

  it('Y prints what the engine answers when it has no PURGE command', () => {
    const r = recording({ beginCommand: () => ({ status: 'error', message: 'Unknown command: PURGE' }) });
    r.type('PURGE');
    r.type('YES');
    expect(r.calls).toEqual(['beginCommand("PURGE")']);
    expect(r.printed.at(-1)).toBe('Unknown command: PURGE');
  });
});

describe('the information commands', () => {
  it.each<[string, number, string]>([
    ['LIMITATIONS', 11, '═══ Quillmar 能力与限制（H.3）═══'],
    ['limitsinfo', 11, '═══ Quillmar 能力与限制（H.3）═══'],
    ['PRODUCTLIMITS', 11, '═══ Quillmar 能力与限制（H.3）═══'],
    ['DWGIMPORT', 12, '═══ DWG 导入支持矩阵（诚实标注）═══'],
    ['XREFMATRIX', 24, '═══ XREF 行为矩阵（C.1 · 诚实标注）═══'],
    ['XREFINFO', 24, '═══ XREF 行为矩阵（C.1 · 诚实标注）═══'],
    ['XREF MATRIX', 24, '═══ XREF 行为矩阵（C.1 · 诚实标注）═══'],
    ['xref help', 24, '═══ XREF 行为矩阵（C.1 · 诚实标注）═══'],
    ['XREFNEST', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['XREFDEPTH', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['XREFNESTINFO', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['XREF NEST', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['XREF DEPTH', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['XREF NESTINFO', 9, '═══ XREF 嵌套深度策略（C.4） ═══'],
    ['EXPLODEMATRIX', 45, '═══ EXPLODE ↔ 显示语义对照（D.3）═══'],
    ['EXPLODEINFO', 45, '═══ EXPLODE ↔ 显示语义对照（D.3）═══'],
    ['GRIPINFO', 7, '═══ 多选夹点策略（D.4） ═══'],
    ['GRIPPOLICY', 7, '═══ 多选夹点策略（D.4） ═══'],
    ['GRIPMATRIX', 7, '═══ 多选夹点策略（D.4） ═══'],
    ['SPLINEDITMATRIX', 14, '═══ SPLINEDIT 选项矩阵（D.5）═══'],
    ['SPEMATRIX', 14, '═══ SPLINEDIT 选项矩阵（D.5）═══'],
    ['SPLINEDITINFO', 14, '═══ SPLINEDIT 选项矩阵（D.5）═══'],
  ])('%s prints %i lines from %j, without the engine', (line, count, first) => {
    const r = recording();
    r.execute(line);
    expect(r.printed).toHaveLength(count);
    expect(r.printed[0]).toBe(first);
    expect(r.calls).toEqual([]);
  });

  it.each<[string, string, string]>([
    ['OPEN', '交换提示: 打开 DXF/DWG（DWG=AC1015 子集）。不支持的版本/实体会失败或静默跳过 — 详见 LIMITATIONS / DWGIMPORT。', 'open'],
    ['IMPORT', 'IMPORT 限制: DXF 优先；DWG 为 AC1015 子集。矩阵见 DWGIMPORT / LIMITATIONS。', 'open'],
    ['SAVE', '保存提示: SAVE 只写出 DXF R2013（AC1027），不写任何 DWG 版本；复杂实体往返后可能丢失细节。', 'save'],
    ['SAVEAS', '另存提示: SAVEAS 写出 DXF R2013（AC1027）。交换首选 DXF；DWG 请先另存为 R2000 再导入。', 'save as'],
  ])('%s prints its exchange note before it runs', (line, note, event) => {
    const r = recording();
    r.execute(line);
    expect(r.printed).toEqual([note]);
    expect(r.events).toEqual([event]);
  });

  it('EXPORT saves without a note', () => {
    const r = recording();
    r.execute('EXPORT');
    expect(r.printed).toEqual([]);
  });
});

describe('WBLOCK', () => {
  const dxf = (count: number) => JSON.stringify({ status: 'ok', dxf: '0\nEOF\n', count });
  const selected = { selectionIds: () => ['a', 'b'] };
  it.each<[string, Answers, string[], string[], string[]]>([
    ['WBLOCK', {}, [], ['Usage: 先选择对象后 WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]'], []],
    ['WBLOCK', { ...selected, wblockToDxfString: () => dxf(2) }, ['wblockToDxfString(["a","b"])'], ['已写出 2 个对象 → wblock.dxf'], ['download wblock.dxf application/dxf 0\nEOF\n']],
    ['WBLOCK part', { ...selected, wblockToDxfString: () => dxf(2) }, ['wblockToDxfString(["a","b"])'], ['已写出 2 个对象 → part.dxf'], ['download part.dxf application/dxf 0\nEOF\n']],
    ['wblock My Part', { ...selected, wblockToDxfString: () => dxf(2) }, ['wblockToDxfString(["a","b"])'], ['已写出 2 个对象 → My Part.dxf'], ['download My Part.dxf application/dxf 0\nEOF\n']],
    [
      'WBLOCK FILE=a.dxf NAME=B',
      { ...selected, registerBlockDefinition: () => ({ status: 'ok', name: 'B', count: 2 }), wblockToDxfString: () => dxf(2) },
      ['registerBlockDefinition("B", ["a","b"])', 'wblockToDxfString(["a","b"])'],
      ['已注册块定义: B（2）', '已写出 2 个对象 → a.dxf（并注册块 B）'],
      ['download a.dxf application/dxf 0\nEOF\n'],
    ],
    ['WBLOCK NAME=B', {}, [], ['WBLOCK NAME=: 请先选择要写入块定义的对象'], []],
    ['WBLOCK NAME=B', { ...selected, registerBlockDefinition: () => ({ status: 'error', message: 'no selection' }) }, ['registerBlockDefinition("B", ["a","b"])'], ['注册块失败: no selection'], []],
    [
      'WBLOCK BLOCK=Frame',
      { wblockBlockToDxfString: () => JSON.stringify({ status: 'ok', dxf: 'X', block: 'Frame', count: 4 }) },
      ['wblockBlockToDxfString("Frame")'],
      ['已写出块 Frame → Frame.dxf（4）'],
      ['download Frame.dxf application/dxf X'],
    ],
    [
      'WBLOCK block=Frame file=f',
      { wblockBlockToDxfString: () => JSON.stringify({ status: 'ok', dxf: 'X' }) },
      ['wblockBlockToDxfString("Frame")'],
      ['已写出块 Frame → f.dxf（?）'],
      ['download f.dxf application/dxf X'],
    ],
    ['WBLOCK BLOCK=Nope', { wblockBlockToDxfString: () => JSON.stringify({ status: 'error', message: 'block not found: Nope' }) }, ['wblockBlockToDxfString("Nope")'], ['写块失败: block not found: Nope'], []],
    ['WBLOCK', { ...selected, wblockToDxfString: () => '' }, ['wblockToDxfString(["a","b"])'], ['写块失败: 未知错误'], []],
    ['WBLOCK', { ...selected, wblockToDxfString: () => JSON.stringify({ status: 'ok', dxf: '' }) }, ['wblockToDxfString(["a","b"])'], ['写块失败: 未知错误'], []],
    ['WBLOCK FILE=', selected, [], ['Usage: 先选择对象后 WBLOCK [FILE=out.dxf] | WBLOCK NAME=blk [FILE=…] | WBLOCK BLOCK=existing [FILE=…]'], []],
  ])('%s', expectLine);
});

describe('XREF', () => {
  const ok = (extra: Record<string, unknown> = {}) => () => ({ status: 'ok', ...extra });
  const refused = (message?: string) => () => (message === undefined ? { status: 'error' } : { status: 'error', message });
  const refreshed = ['xref panel refreshed'];
  const xc = (op: string, args: Record<string, string>) => `xrefCommand(${JSON.stringify(op)}, ${JSON.stringify(JSON.stringify(args))})`;
  it.each<[string, Answers, string[], string[], string[]]>([
    ['XREF', {}, [], ['XREF 面板已显示'], ['xref panel toggled']],
    ['XREF NESTPROBE', {}, [], ['XREF 嵌套深度超限（当前 17，上限 16）— 见 XREFNEST / XREFMATRIX'], []],
    ['XREF NESTPROBE 17', {}, [], ['XREF 嵌套深度超限（当前 17，上限 16）— 见 XREFNEST / XREFMATRIX'], []],
    ['XREF NESTPROBE 16', {}, [], ['XREF NESTPROBE: 深度 16 ≤ 上限 16（未超限；内核在 depth>16 时报错，试 17）'], []],
    ['XREF NESTPROBE 0', {}, [], ['XREF NESTPROBE: 深度 0 ≤ 上限 16（未超限；内核在 depth>16 时报错，试 17）'], []],
    ['XREF NESTPROBE -1', {}, [], ['Usage: XREF NESTPROBE [depth]  （非负整数；默认 17）'], []],
    ['XREF LIST', { listXrefs: () => [] }, ['listXrefs()'], ['无外部参照'], []],
    [
      'XREF LIST',
      {
        listXrefs: () => [
          { name: 'Base', path: 'plans/base.dxf', state: 'loaded', isOverlay: false },
          { name: 'Site', path: 'site.dxf', state: 'unloaded', isOverlay: true },
        ],
      },
      ['listXrefs()'],
      ['已附加 2 个外部参照:', '  Base = plans/base.dxf [loaded]', '  Site = site.dxf [unloaded overlay]'],
      [],
    ],
    [
      'XREF RELOAD',
      { xrefCommand: ok({ reloaded: ['A', 'B'], note: 'WASM: state→Loaded' }) },
      [xc('reload', {})],
      ['XREF RELOAD: A, B（WASM: state→Loaded）', '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。'],
      refreshed,
    ],
    ['XREF RELOAD Base', { xrefCommand: ok() }, [xc('reload', { name: 'Base' })], ['XREF RELOAD: Base', '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。'], refreshed],
    ['XREF RELOAD', { xrefCommand: ok() }, [xc('reload', {})], ['XREF RELOAD: 全部', '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。'], refreshed],
    ['XREF RELOAD', { xrefCommand: ok({ reloaded: [], note: 'no xrefs' }) }, [xc('reload', {})], ['XREF RELOAD: （无参照）（no xrefs）', '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。'], refreshed],
    ['XREF RELOAD Nope', { xrefCommand: refused('XREF not found: Nope') }, [xc('reload', { name: 'Nope' })], ['XREF RELOAD 失败: XREF not found: Nope'], []],
    ['XREF RELOAD Nope', { xrefCommand: refused() }, [xc('reload', { name: 'Nope' })], ['XREF RELOAD 失败: 未找到 "Nope"'], []],
    ['XREF RELOAD', { xrefCommand: refused() }, [xc('reload', {})], ['XREF RELOAD 失败: 未知错误'], []],
    ['XREF BIND', {}, [], ['Usage: XREF BIND <name>'], []],
    ['XREF bind Base', { xrefCommand: ok({ blockName: 'Base$0' }) }, [xc('bind', { name: 'Base' })], ['XREF BIND: Base → 块 Base$0'], refreshed],
    ['XREF INSERT Base', { xrefCommand: ok() }, [xc('insert', { name: 'Base' })], ['XREF INSERT: Base → 块 Base'], refreshed],
    ['XREF INSERT Nope', { xrefCommand: refused("XREF 'Nope' not found") }, [xc('insert', { name: 'Nope' })], ["XREF INSERT 失败: XREF 'Nope' not found"], []],
    ['XREF ATTACH Base=plans/Base.dxf', { xrefCommand: ok() }, [xc('attach', { name: 'Base', path: 'plans/Base.dxf' })], ['XREF ATTACH: Base = plans/Base.dxf'], refreshed],
    ['xref overlay  Site = a b/site.dxf ', { xrefCommand: ok() }, [xc('overlay', { name: 'Site', path: 'a b/site.dxf' })], ['XREF OVERLAY: Site = a b/site.dxf [overlay，不加载嵌套]'], refreshed],
    ['XREF ATTACH Base', {}, [], ['Usage: XREF ATTACH name=path'], []],
    ['XREF OVERLAY =x', {}, [], ['Usage: XREF OVERLAY name=path'], []],
    ['XREF ATTACH Base=b.dxf', { xrefCommand: refused("XREF load failed: XREF 'Base' is already attached") }, [xc('attach', { name: 'Base', path: 'b.dxf' })], ["XREF ATTACH 失败: XREF load failed: XREF 'Base' is already attached"], []],
    ['XREF DETACH', {}, [], ['Usage: XREF DETACH name'], []],
    ['XREF DETACH Base', { xrefCommand: ok() }, [xc('detach', { name: 'Base' })], ['XREF DETACH: Base'], refreshed],
    ['XREF DETACH Nope', { xrefCommand: refused("XREF 'Nope' not found") }, [xc('detach', { name: 'Nope' })], ["XREF DETACH 失败: XREF 'Nope' not found"], []],
    ['XREF UNLOAD Base', {}, [], ['Usage: XREF [ATTACH name=path | OVERLAY name=path | LIST | DETACH name | RELOAD [name] | BIND name | INSERT name | MATRIX]'], []],
  ])('%s', expectLine);
});

describe('input for the running command', () => {
  const line = { commandState: () => ({ status: 'active', command: 'LINE', prompt: '指定下一点:' }) };
  it.each<[string, string]>([
    ['3 4', '3,4'],
    ['(3 4)', '3,4'],
    ['@3，4', '@3,4'],
    ['1,2,3', '1,2,3'],
  ])('%s goes to the engine as %s', (typed, sent) => {
    const r = recording(line);
    r.type(typed);
    expect(r.calls).toEqual([`enterText(${JSON.stringify(sent)})`]);
  });

  it('a refused line prints "无效输入: " with the line, and the command stays', () => {
    const r = recording({ ...line, enterText: () => ({ status: 'ignored' }) });
    r.type('@abc');
    // Then what the prompt takes, and that Escape leaves the command.
    expect(r.printed).toEqual(['无效输入: @ABC', '可输入: 回车；按 Esc 退出 LINE']);
    expect(r.calls).toEqual(['enterText("@ABC")']);
  });
});
