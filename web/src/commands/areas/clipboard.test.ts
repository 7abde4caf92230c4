// The page's clipboard over a stand-in engine: what CLIPCOPY keeps, what
// CUT erases, what PASTE imports and at which offset, and every refusal.
import { describe, expect, it } from 'vitest';
import { familyContext, type Answers } from '../../testing/familyContext';

const TEXT = '[{"Line":{}}]';

function clipboard(selection: string[], answers: Answers = {}) {
  return familyContext({
    answers: {
      selectionIds: () => selection,
      exportEntitiesJson: (ids) => ({ status: 'ok', entities: TEXT, count: (ids as string[]).length }),
      importEntitiesJson: () => ({ status: 'ok', ids: ['n1'], count: 1 }),
      modifyErase: () => ({ status: 'ok' }),
      ...answers,
    },
  });
}

describe('the clipboard', () => {
  it.each<[string, string[], Answers, string[], string[], string]>([
    ['CLIPCOPY', [], {}, [], ['未选择对象'], ''],
    ['CLIPCOPY', ['a'], {}, ['exportEntitiesJson(["a"])'], ['已复制 1 个对象'], TEXT],
    ['CLIPCOPY', ['a'], { exportEntitiesJson: () => ({ status: 'error', message: 'engine busy' }) }, ['exportEntitiesJson(["a"])'], ['复制失败: engine busy'], ''],
    ['CUT', [], {}, [], ['未选择对象'], ''],
    ['CUT', ['a', 'b'], {}, ['exportEntitiesJson(["a","b"])', 'modifyErase(["a","b"])'], ['剪切 2 个对象'], TEXT],
    ['CLIPCUT', ['a'], { exportEntitiesJson: () => ({ status: 'error' }) }, ['exportEntitiesJson(["a"])'], ['剪切失败: '], ''],
    ['CLIPCUT', ['a'], { modifyErase: () => ({ status: 'error', message: 'nothing erased' }) }, ['exportEntitiesJson(["a"])', 'modifyErase(["a"])'], ['剪切失败: nothing erased'], ''],
    ['PASTE', ['a'], {}, [], ['剪贴板为空'], ''],
    ['CLIPPASTE', [], {}, [], ['剪贴板为空'], ''],
  ])('%s with the selection %j calls %j and prints %j', (line, selection, answers, calls, printed, kept) => {
    const f = clipboard(selection, answers);
    f.execute(line);
    expect(f.calls).toEqual(calls);
    expect(f.printed).toEqual(printed);
    expect(f.session.clipboardJson).toBe(kept);
  });

  it('CUT clears the selection and its grips and redraws', () => {
    const f = clipboard(['a']);
    f.execute('CUT');
    expect(f.events).toEqual(['clear selection', 'render']);
  });

  it('PASTE imports the kept text at 10, 10 each time: twice gives two copies at the same offset', () => {
    const f = clipboard(['a']);
    f.execute('CLIPCOPY');
    f.calls.length = 0;
    f.printed.length = 0;
    f.execute('PASTE');
    f.execute('clippaste');
    expect(f.calls).toEqual([`importEntitiesJson(${JSON.stringify(TEXT)}, 10, 10)`, `importEntitiesJson(${JSON.stringify(TEXT)}, 10, 10)`]);
    expect(f.printed).toEqual(['粘贴 1 个对象', '粘贴 1 个对象']);
    expect(f.events).toContain('sync layers');
  });

  it('PASTE prints a refusal with the engine\'s message, and 0 when the answer has no count', () => {
    const refused = clipboard(['a'], { importEntitiesJson: () => ({ status: 'error', message: 'missing field `end` at line 1 column 9' }) });
    refused.session.clipboardJson = TEXT;
    refused.execute('PASTE');
    expect(refused.printed).toEqual(['粘贴失败: missing field `end` at line 1 column 9']);
    const uncounted = clipboard(['a'], { importEntitiesJson: () => ({ status: 'ok' }) });
    uncounted.session.clipboardJson = TEXT;
    uncounted.execute('PASTE');
    expect(uncounted.printed).toEqual(['粘贴 0 个对象']);
  });
});
