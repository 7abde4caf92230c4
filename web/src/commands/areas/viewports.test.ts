// MVIEW, VIEWPORT and VPORTS over the real viewport manager: the argument
// readers, what each command line prints and the viewports it leaves.
import { describe, expect, it } from 'vitest';
import { familyContext } from '../../testing/familyContext';
import { readViewportScale, viewportRectangle } from './viewports';

describe('the viewport argument readers', () => {
  it.each<[string, number | null]>([
    ['1/48XP', 1 / 48],
    ['1/48xp', 1 / 48],
    ['2', 2],
    ['0.5XP', 0.5],
    ['1/0XP', null],
    ['1/2/3XP', null],
    ['XP', null],
    ['/4XP', null],
    ['abc', null],
    ['1/48', null],
    ['0', null],
    ['-2', null],
    ['Infinity', null],
  ])('the scale %s reads as %s', (text, scale) => {
    expect(readViewportScale(text)).toBe(scale);
  });

  it.each<[(string | undefined)[], { x: number; y: number; width: number; height: number }]>([
    [[], { x: 0, y: 0, width: 100, height: 75 }],
    [['10', '20', '0', '0'], { x: 10, y: 20, width: 100, height: 75 }],
    [['1', '2', '30', '40'], { x: 1, y: 2, width: 30, height: 40 }],
    [['A', 'B', 'C', 'D'], { x: 0, y: 0, width: 100, height: 75 }],
    [['5'], { x: 5, y: 0, width: 100, height: 75 }],
    [['-5', '2.5', '12'], { x: -5, y: 2.5, width: 12, height: 75 }],
  ])('CREATE %j makes %j', (words, rectangle) => {
    expect(viewportRectangle(words)).toEqual(rectangle);
  });
});

describe('MVIEW, VIEWPORT and VPORTS', () => {
  it.each<[string, { x: number; y: number; width: number; height: number }]>([
    ['MVIEW', { x: 0, y: 0, width: 100, height: 75 }],
    ['MVIEW CREATE 10 20 0 0', { x: 10, y: 20, width: 100, height: 75 }],
    ['viewport new 1 2 30 40', { x: 1, y: 2, width: 30, height: 40 }],
    ['VPORTS CREATE a b c d', { x: 0, y: 0, width: 100, height: 75 }],
  ])('%s creates %j in the active layout, prints its id, shows it', (line, rectangle) => {
    const f = familyContext();
    f.execute(line);
    const [made] = f.viewports!.getAllViewports();
    expect(made).toMatchObject({ ...rectangle, layoutId: 'Model' });
    expect(f.printed).toEqual([`已创建视口: ${made!.id}`]);
    expect(f.events).toEqual(['sync overlays', 'render']);
  });

  it('creates in the active paper layout', () => {
    const f = familyContext({ layouts: [{ id: 0, name: 'Model', is_model: true }, { id: 1, name: 'Sheet A', is_model: false }] });
    f.tabs!.activateLayout('Sheet A');
    f.execute('MVIEW');
    expect(f.viewports!.getViewportsForLayout('Sheet A')).toHaveLength(1);
  });

  /** A context holding two viewports of Model, the first active; answers it with their ids. */
  function twoViewports() {
    const f = familyContext();
    const a = f.viewports!.createViewport('Model', 0, 0, 100, 75).id;
    const b = f.viewports!.createViewport('Model', 12.34, -5, 40.6, 30.2).id;
    f.viewports!.createViewport('Layout1', 0, 0, 1, 1);
    return { f, a, b };
  }

  it('LIST prints one line per viewport of the layout, the active one marked', () => {
    const { f, a, b } = twoViewports();
    f.execute('VIEWPORT LIST');
    expect(f.printed).toEqual([`视口列表:\n${a} (0.0,0.0) 100x75 *\n${b} (12.3,-5.0) 41x30`]);
    const empty = familyContext();
    empty.execute('MVIEW LIST');
    expect(empty.printed).toEqual(['无活动视口']);
  });

  it.each<[string, (ids: { a: string; b: string }) => string[]]>([
    ['VIEWPORT DELETE', () => ['用法: VIEWPORT DELETE <视口ID>']],
    ['VIEWPORT DEL $b', ({ b }) => [`已删除视口: ${b}`]],
    ['VIEWPORT DELETE nope', () => ['无法删除视口: nope']],
    ['VIEWPORT SELECT', () => ['用法: VIEWPORT SELECT <视口ID>']],
    ['VIEWPORT SEL nope', () => ['无法选择视口: nope']],
    ['VIEWPORT SCALE', () => ['用法: VIEWPORT SCALE <视口ID> <比例|XPSyntax>']],
    ['VIEWPORT SCALE $a', () => ['用法: VIEWPORT SCALE <视口ID> <比例>']],
    ['VIEWPORT SCALE $a 1/48XP', ({ a }) => [`视口 ${a} 比例设为 ${1 / 48}`]],
    ['VIEWPORT SCALE $a 1/0XP', () => ['无效的比例: 1/0XP']],
    ['VIEWPORT SCALE $a half', () => ['无效的比例: half']],
    ['VIEWPORT SCALE nope 2', () => ['无法设置视口比例: nope']],
    ['VIEWPORT LOCK', () => ['用法: VIEWPORT LOCK <视口ID> <ON|OFF>']],
    ['VIEWPORT LOCK $a', () => ['用法: VIEWPORT LOCK <视口ID> <ON|OFF>']],
    ['VIEWPORT LOCK $a on', ({ a }) => [`视口 ${a} 已锁定`]],
    ['VIEWPORT LOCK $a OFF', ({ a }) => [`视口 ${a} 已解锁`]],
    ['VIEWPORT LOCK nope ON', () => ['无法设置视口锁定: nope']],
    ['VIEWPORT MOVE', () => ['未知子命令: MOVE']],
  ])('%s prints %s', (line, expected) => {
    const { f, a, b } = twoViewports();
    f.execute(line.replace('$a', a).replace('$b', b));
    expect(f.printed).toEqual(expected({ a, b }));
  });

  it('SCALE and LOCK change the viewport; refusals leave it as it was', () => {
    const { f, a } = twoViewports();
    for (const line of ['VIEWPORT SCALE $a 1/48XP', 'VIEWPORT LOCK $a ON', 'VIEWPORT SCALE $a 1/0XP', 'VIEWPORT SCALE $a']) f.execute(line.replace('$a', a));
    expect(f.viewports!.getViewport(a)).toMatchObject({ scale: 1 / 48, locked: true });
    expect(f.viewports!.getViewport(a)!.scale).toBeCloseTo(0.0208333, 6);
  });

  it('SELECT makes the viewport active; DELETE removes it', () => {
    const { f, b } = twoViewports();
    f.execute(`VIEWPORT SELECT ${b}`);
    expect(f.printed).toEqual([`已选择视口: ${b}`]);
    expect(f.viewports!.getActiveViewportId()).toBe(b);
    f.execute(`MVIEW DELETE ${b}`);
    expect(f.viewports!.getViewport(b)).toBeNull();
  });

  it.each(['MVIEW', 'VIEWPORT LIST', 'VPORTS CREATE 1 2 3 4', 'VIEWPORT BOGUS'])('%s without the viewport manager says it is not there', (line) => {
    const f = familyContext({ viewports: false });
    f.execute(line);
    expect(f.printed).toEqual(['VIEWPORT: 视口管理器未初始化']);
  });

  it('PAN refuses while the active viewport of the paper layout is locked', () => {
    const f = familyContext({ layouts: [{ id: 0, name: 'Model', is_model: true }, { id: 1, name: 'Layout1', is_model: false }] });
    f.tabs!.activateLayout('Layout1');
    f.execute('MVIEW');
    const [id] = f.viewports!.getViewportsForLayout('Layout1').map((v) => v.id);
    f.execute(`MVIEW LOCK ${id} ON`);
    f.execute('PAN');
    expect(f.printed.at(-1)).toBe('视口已锁定，无法平移。使用 MVIEW LOCK 解锁。');
    expect(f.context.pointer.panTool).toBe(false);
  });
});
