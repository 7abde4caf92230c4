// The layout tabs over a stand-in engine and a stand-in page: what they ask
// the engine, what they report, and the tab bar they build. Clicking the
// real bar is tried in the page tests.
import { describe, expect, it } from 'vitest';
import type { EngineResult } from '../../bridge/types';
import { FakeDocument } from '../../testing/fakeElements';
import { LayoutTabs, type LayoutEngine } from './LayoutTabs';

type Answers = Partial<Record<keyof LayoutEngine, () => EngineResult | void>>;

const LISTED: EngineResult = {
  status: 'ok',
  layouts: [
    { id: 0, name: 'Model', tab_order: 0, is_model: true },
    { id: 1, name: 'Layout1', tab_order: 1, is_model: false },
  ],
  current_id: 0,
};

function setup(answers: Answers = {}) {
  const calls: string[] = [];
  const call =
    (name: keyof LayoutEngine, fallback: EngineResult | void) =>
    (...args: unknown[]) => {
      calls.push(`${name}(${args.join(', ')})`);
      const answer = answers[name];
      return answer ? answer() : fallback;
    };
  const engine = {
    layoutList: call('layoutList', LISTED),
    layoutCreate: call('layoutCreate', { status: 'ok', id: 7 }),
    layoutRemove: call('layoutRemove', { status: 'ok' }),
    layoutRename: call('layoutRename', { status: 'ok' }),
    layoutSetCurrent: call('layoutSetCurrent', { status: 'ok' }),
    setTileMode: call('setTileMode', undefined),
    setSysvar: call('setSysvar', { status: 'ok' }),
    clearLayoutPageSetup: call('clearLayoutPageSetup', undefined),
  } as unknown as LayoutEngine;
  const doc = new FakeDocument();
  const tabs = new LayoutTabs('layout-tabs-container', engine, () => 1_700_000_000_123, doc as unknown as Document);
  const reports: string[] = [];
  tabs.onLayoutChange((name, isModel) => reports.push(`layout ${name} ${isModel}`));
  tabs.onSpaceModeChange((mode) => reports.push(`space ${mode}`));
  calls.length = 0;
  const bar = () => doc.container.children[0]!;
  const button = (testid: string) => bar().children.find((b) => b.dataset.testid === testid)!;
  return { tabs, calls, reports, doc, bar, button };
}

const throwing = () => {
  throw new Error('CAD engine not initialized');
};

describe('the layout tabs', () => {
  it('refuse a container id the page does not have', () => {
    const engine = {} as LayoutEngine;
    expect(() => new LayoutTabs('nope', engine, Date.now, new FakeDocument() as unknown as Document)).toThrow('Container nope not found');
  });

  it('take the engine layouts and current layout at creation', () => {
    const { tabs } = setup();
    expect(tabs.getLayouts()).toEqual([
      { id: 0, name: 'Model', isModel: true, isActive: true },
      { id: 1, name: 'Layout1', isModel: false, isActive: false },
    ]);
    expect(tabs.getSpaceMode()).toBe('mspace');
  });

  it('follow a drawing whose current layout is a paper layout into paper space', () => {
    let answer: EngineResult = LISTED;
    const { tabs } = setup({ layoutList: () => answer });
    answer = { ...LISTED, layouts: [...(LISTED.layouts as object[]), { id: 4, name: 'Plan', tab_order: 2, is_model: false }], current_id: 4 };
    tabs.syncFromWasm();
    expect(tabs.getActiveLayout()).toEqual({ id: 4, name: 'Plan', isModel: false, isActive: true });
    expect(tabs.getSpaceMode()).toBe('pspace');
  });

  it.each([
    ['an error', () => ({ status: 'error', layouts: [], current_id: 0 })],
    ['an empty list', () => ({ status: 'ok', layouts: [], current_id: 0 })],
    ['no list', () => ({ status: 'ok' })],
    ['a throw', throwing],
  ])('keep their entries when the engine answers %s', (_what, failure) => {
    let fail = false;
    const { tabs } = setup({ layoutList: () => (fail ? failure() : LISTED) });
    const before = tabs.getLayouts();
    fail = true;
    tabs.syncFromWasm();
    expect(tabs.getLayouts()).toEqual(before);
  });

  it('activate a paper layout: engine current layout, TILEMODE 0, paper space, then the reports', () => {
    const { tabs, calls, reports } = setup();
    expect(tabs.activateLayout('Layout1')).toBe(true);
    expect(calls).toEqual(['layoutSetCurrent(1)', 'setTileMode(0)']);
    expect(reports).toEqual(['layout Layout1 false', 'space pspace']);
    expect(tabs.getActiveLayout()?.name).toBe('Layout1');
    expect(tabs.getLayouts().filter((tab) => tab.isActive)).toHaveLength(1);

    calls.length = 0;
    reports.length = 0;
    expect(tabs.activateLayout('Model')).toBe(true);
    expect(calls).toEqual(['layoutSetCurrent(0)', 'setTileMode(1)']);
    expect(reports).toEqual(['layout Model true']);
    expect(tabs.getSpaceMode()).toBe('mspace');
  });

  it('refuse to activate a name they do not hold, asking and reporting nothing', () => {
    const { tabs, calls, reports } = setup();
    expect(tabs.activateLayout('layout1')).toBe(false);
    expect(calls).toEqual([]);
    expect(reports).toEqual([]);
    expect(tabs.getActiveLayout()?.name).toBe('Model');
  });

  it('activate the layout even when the engine calls throw', () => {
    const { tabs, reports } = setup({ layoutSetCurrent: throwing, setTileMode: throwing });
    expect(tabs.activateLayout('Layout1')).toBe(true);
    expect(tabs.getActiveLayout()?.name).toBe('Layout1');
    expect(reports).toEqual(['layout Layout1 false', 'space pspace']);
  });

  it('add layouts under the naming rule, with the engine id, inactive, and report each', () => {
    const { tabs, calls, reports } = setup();
    expect(tabs.addLayout()).toBe('Layout2');
    expect(tabs.addLayout('Layout2')).toBe('Layout3');
    expect(calls).toEqual(['layoutCreate(Layout2)', 'layoutCreate(Layout3)']);
    expect(reports).toEqual(['layout Layout2 false', 'layout Layout3 false']);
    expect(tabs.getLayouts().slice(2)).toEqual([
      { id: 7, name: 'Layout2', isModel: false, isActive: false },
      { id: 7, name: 'Layout3', isModel: false, isActive: false },
    ]);
  });

  it.each([
    ['refuses', () => ({ status: 'error', message: 'duplicate layout name: Layout2' })],
    ['answers no id', () => ({ status: 'ok' })],
    ['throws', throwing],
  ])('give a new layout a time-stamp id when the engine %s', (_what, answer) => {
    const { tabs } = setup({ layoutCreate: answer });
    tabs.addLayout();
    expect(tabs.getLayouts().at(-1)).toEqual({ id: 1_700_000_000_123, name: 'Layout2', isModel: false, isActive: false });
  });

  it('remove a paper layout with its page setup', () => {
    const { tabs, calls, reports } = setup();
    expect(tabs.removeLayout('Layout1')).toBe(true);
    expect(calls).toEqual(['clearLayoutPageSetup(1)', 'layoutRemove(1)']);
    expect(reports).toEqual([]);
    expect(tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model']);
  });

  it('on removing the active paper layout return to Model in model space and report it', () => {
    const { tabs, calls, reports } = setup();
    tabs.activateLayout('Layout1');
    calls.length = 0;
    reports.length = 0;
    expect(tabs.removeLayout('Layout1')).toBe(true);
    expect(calls).toEqual(['clearLayoutPageSetup(1)', 'layoutRemove(1)', 'setTileMode(1)']);
    expect(tabs.getActiveLayout()?.name).toBe('Model');
    expect(tabs.getSpaceMode()).toBe('mspace');
    expect(reports).toEqual(['layout Model true']);
  });

  it('remove the layout even when the engine throws', () => {
    const { tabs } = setup({ layoutRemove: throwing, clearLayoutPageSetup: throwing });
    expect(tabs.removeLayout('Layout1')).toBe(true);
    expect(tabs.getLayouts()).toHaveLength(1);
  });

  it.each([['Model'], ['Layout9'], ['layout1']])('refuse to remove %s', (name) => {
    const { tabs, calls } = setup();
    expect(tabs.removeLayout(name)).toBe(false);
    expect(calls).toEqual([]);
    expect(tabs.getLayouts()).toHaveLength(2);
  });

  it('rename a paper layout in the engine and the tab', () => {
    const { tabs, calls } = setup();
    expect(tabs.renameLayout('Layout1', 'Plan')).toBe(true);
    expect(calls).toEqual(['layoutRename(1, Plan)']);
    expect(tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model', 'Plan']);
  });

  it.each([
    ['Model', 'Sheet'],
    ['Layout9', 'Sheet'],
    ['Layout1', 'Model'],
    ['Layout1', 'Layout1'],
    ['Layout1', '  '],
  ])('refuse to rename %s to %j', (from, to) => {
    const { tabs, calls } = setup();
    expect(tabs.renameLayout(from, to)).toBe(false);
    expect(calls).toEqual([]);
    expect(tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model', 'Layout1']);
  });

  it('set TILEMODE as text and report the active layout', () => {
    const { tabs, calls, reports } = setup();
    tabs.setTileMode(0);
    expect(calls).toEqual(['setSysvar(TILEMODE, 0)']);
    expect(reports).toEqual(['layout Model true']);
  });

  it('switch spaces through TILEMODE and report the mode', () => {
    const { tabs, calls, reports } = setup();
    tabs.enterPaperSpace();
    expect(tabs.getSpaceMode()).toBe('pspace');
    tabs.enterModelSpace();
    expect(calls).toEqual(['setTileMode(0)', 'setTileMode(1)']);
    expect(reports).toEqual(['space pspace', 'space mspace']);
  });

  it('reset to Model alone, in model space', () => {
    const { tabs } = setup();
    tabs.addLayout();
    tabs.activateLayout('Layout2');
    tabs.reset();
    expect(tabs.getLayouts()).toEqual([{ id: 0, name: 'Model', isModel: true, isActive: true }]);
    expect(tabs.getSpaceMode()).toBe('mspace');
  });

  it('build one button per layout, the active one marked, and the add button last', () => {
    const { tabs, bar } = setup();
    tabs.activateLayout('Layout1');
    expect(bar().className).toBe('layout-tabs');
    expect(
      bar().children.map((b) => ({ className: b.className, text: b.textContent, data: b.dataset, title: b.title, label: b.attributes['aria-label'] })),
    ).toEqual([
      { className: 'layout-tab', text: 'Model', data: { layoutName: 'Model', isModel: 'true', testid: 'layout-tab-model' }, title: '', label: undefined },
      { className: 'layout-tab active', text: 'Layout1', data: { layoutName: 'Layout1', isModel: 'false', testid: 'layout-tab-layout1' }, title: '', label: undefined },
      { className: 'layout-tab-add', text: '+', data: { testid: 'layout-tab-add' }, title: '新建布局', label: '新建布局' },
    ]);
  });

  it('activate on a click, enter model space on a double click of a paper tab, add with the + button', () => {
    const { tabs, button, reports } = setup();
    button('layout-tab-layout1').fire('click');
    expect(tabs.getActiveLayout()?.name).toBe('Layout1');
    button('layout-tab-layout1').fire('dblclick');
    expect(tabs.getSpaceMode()).toBe('mspace');
    button('layout-tab-model').fire('dblclick');
    button('layout-tab-add').fire('click');
    expect(reports).toEqual(['layout Layout1 false', 'space pspace', 'space mspace', 'layout Layout2 false']);
    expect(tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model', 'Layout1', 'Layout2']);
  });

  it('on destroy remove the bar and report nothing more', () => {
    const { tabs, doc, reports } = setup();
    tabs.destroy();
    tabs.activateLayout('Layout1');
    expect(doc.container.children).toEqual([]);
    expect(reports).toEqual([]);
  });
});
