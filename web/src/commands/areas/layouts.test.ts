// LAYOUT over the real layout tabs (a stand-in engine and page): what each
// command line prints and what the tabs then hold; and the space commands,
// which switch the tabs' space with their own message only.
import { describe, expect, it } from 'vitest';
import { familyContext } from '../../testing/familyContext';

const LAYOUTS = [
  { id: 0, name: 'Model', is_model: true },
  { id: 1, name: 'Layout1', is_model: false },
];

describe('LAYOUT', () => {
  it.each<[string, string[], string]>([
    ['LAYOUT', ['LAYOUT [New/Delete/Set/List]'], 'Model *, Layout1'],
    ['layout new', ['已创建布局: Layout2'], 'Model *, Layout1, Layout2'],
    ['LAYOUT NEW Plan', ['已创建布局: Plan'], 'Model *, Layout1, Plan'],
    ['LAYOUT NEW Layout1', ['已创建布局: Layout2'], 'Model *, Layout1, Layout2'],
    ['LAYOUT DELETE', ['用法: LAYOUT DELETE <布局名>'], 'Model *, Layout1'],
    ['LAYOUT DEL Layout1', ['已删除布局: Layout1'], 'Model *'],
    ['LAYOUT DELETE layout1', ['无法删除布局: layout1'], 'Model *, Layout1'],
    ['LAYOUT DELETE Model', ['无法删除布局: Model'], 'Model *, Layout1'],
    ['LAYOUT SET', ['用法: LAYOUT SET <布局名>'], 'Model *, Layout1'],
    ['LAYOUT set Layout1', ['已切换到布局: Layout1'], 'Model, Layout1 *'],
    ['LAYOUT SET Nowhere', ['无法切换到布局: Nowhere'], 'Model *, Layout1'],
    ['LAYOUT LIST', ['布局: Model *, Layout1'], 'Model *, Layout1'],
    ['LAYOUT RENAME a b', ['未知子命令: RENAME'], 'Model *, Layout1'],
  ])('%s prints %j and leaves the tabs %s', (line, printed, after) => {
    const f = familyContext({ layouts: LAYOUTS });
    f.execute(line);
    expect(f.printed).toEqual(printed);
    expect(f.tabs!.getLayouts().map((tab) => tab.name + (tab.isActive ? ' *' : '')).join(', ')).toBe(after);
  });

  it('lists the layouts made and chosen from the command line, the active one marked', () => {
    const f = familyContext({ layouts: LAYOUTS });
    for (const line of ['LAYOUT NEW Plan', 'LAYOUT SET Plan', 'LAYOUT LIST']) f.execute(line);
    expect(f.printed.at(-1)).toBe('布局: Model, Layout1, Plan *');
  });

  it.each(['LAYOUT', 'LAYOUT NEW', 'LAYOUT LIST', 'LAYOUT SET Layout1', 'LAYOUT BOGUS'])('%s without layout tabs says they are not there', (line) => {
    const f = familyContext({ layouts: null });
    f.execute(line);
    expect(f.printed).toEqual(['LAYOUT: Layout 管理器未初始化']);
  });
});

describe('TILEMODE, MSPACE, PSPACE and SETVAR TILEMODE', () => {
  it.each<[string, 'mspace' | 'pspace', string[], string]>([
    ['TILEMODE 0', 'pspace', ['PSPACE - TILEMODE=0 图纸空间模式'], 'PSPACE'],
    ['TILEMODE 1', 'mspace', ['MSPACE - TILEMODE=1 模型空间模式'], 'MSPACE'],
    ['PSPACE', 'pspace', ['PSPACE: 返回图纸空间（TILEMODE=0）'], 'PSPACE'],
    ['MSPACE', 'mspace', ['MSPACE: 进入模型空间（TILEMODE=1）'], 'MSPACE'],
    ['SETVAR TILEMODE 0', 'pspace', ['SETVAR TILEMODE = 0'], 'PSPACE'],
  ])('%s puts the tabs in %s, prints %j and shows %s', (line, mode, printed, shown) => {
    const f = familyContext({ layouts: LAYOUTS });
    f.execute('LAYOUT SET Layout1');
    if (mode === 'pspace') f.tabs!.enterModelSpace();
    f.tabs!.onSpaceModeChange((reported) => f.printed.push(`tabs reported ${reported}`));
    f.printed.length = 0;
    f.events.length = 0;
    f.calls.length = 0;
    f.execute(line);
    expect(f.tabs!.getSpaceMode()).toBe(mode);
    expect(f.printed).toEqual(printed);
    expect(f.events).toEqual(expect.arrayContaining([`space ${shown}`, 'sync overlays']));
    expect(f.calls[0]).toBe(`tabs setTileMode(${mode === 'mspace' ? 1 : 0})`);
  });

  it('TILEMODE with another value prints its usage and leaves the space', () => {
    const f = familyContext({ layouts: LAYOUTS });
    f.execute('TILEMODE 2');
    expect(f.printed).toEqual(['TILEMODE 需要 0(图纸空间) 或 1(模型空间)']);
    expect(f.tabs!.getSpaceMode()).toBe('mspace');
  });
});
