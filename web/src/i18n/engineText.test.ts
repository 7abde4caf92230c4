import { afterEach, describe, expect, it } from 'vitest';
import { engineText, engineTexts, fillPattern, patternOf } from './engineText';
import { setLocale } from './locale';

describe("the engine's texts in English", () => {
  afterEach(() => setLocale('zh-CN', false));

  it('stay exactly as the engine wrote them in Chinese', () => {
    for (const text of ['指定起点', 'MOVE 完成: 1 个对象', 'LIST 3\n  类型: LINE\n  图层: 墙']) expect(engineText(text)).toBe(text);
  });

  it.each([
    ['a whole prompt', '指定起点', 'Specify start point'],
    ['a refusal', '半径必须为正数', 'The radius must be positive'],
    ['a pattern with the command name and a count', 'MOVE 完成: 1 个对象', 'MOVE done: 1 objects'],
    ['the longer of two patterns that both match', 'ERASE 完成: 删除 2 个对象', 'ERASE done: 2 objects deleted'],
    ['a pattern with an engine word in it', 'ERASE: 选择对象（点击添加，右键/Enter 删除）: ', 'ERASE: Select objects (click to add, right-click/Enter to Delete): '],
    ['a formatted number', '半径过小（两点距离 3.000，半径需 ≥ 1.500）', 'Radius too small (the points are 3.000 apart, the radius must be ≥ 1.500)'],
    ['an option label', '直径(D)', 'Diameter(D)'],
    ['what a click on a record kept as read says', '3DSOLID: 此处不可编辑', '3DSOLID: not editable here'],
    ['a text without Chinese', 'LINE', 'LINE'],
  ])('translates %s', (_name, source, english) => {
    setLocale('en', false);
    expect(engineText(source)).toBe(english);
  });

  it('reads a listing line by line, with the names and contents in it as they are', () => {
    setLocale('en', false);
    const listing = ['LIST 7', '  类型: TEXT', '  图层: 墙体', '  颜色: ByLayer', '  线型: ByLayer', '  内容: "开"  高度: 2.5000  插入: (1,2)'].join('\n');
    expect(engineText(listing).split('\n')).toEqual([
      'LIST 7',
      '  Type: TEXT',
      '  Layer: 墙体',
      '  Color: ByLayer',
      '  Linetype: ByLayer',
      '  Contents: "开"  Height: 2.5000  Insertion: (1,2)',
    ]);
  });

  it('translates the engine words of a pattern, and no value elsewhere', () => {
    setLocale('en', false);
    expect(engineText('  顶点数: 4  闭合: 是  长度: 40.0000  宽度数据: 无')).toBe('  Vertices: 4  Closed: Yes  Length: 40.0000  Width data: None');
    expect(engineText('图层不存在: 是')).toBe('No such layer: 是');
  });

  it('leaves a line it has no entry for as it came', () => {
    setLocale('en', false);
    expect(engineText('没有这个条目\n指定终点')).toBe('没有这个条目\nSpecify end point');
  });

  it('translates option labels one by one', () => {
    setLocale('en', false);
    expect(engineTexts(['圆心(C)', '端点(E)'])).toEqual(['Center(C)', 'End(E)']);
  });

  it('puts the values in the order the English asks for', () => {
    const pattern = patternOf('{} 的 {}', '{2} of {1}');
    const match = pattern.matcher.exec('甲 的 乙');
    expect(fillPattern(pattern, match!.slice(1))).toBe('乙 of 甲');
  });
});
