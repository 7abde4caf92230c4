import { describe, expect, it } from 'vitest';
import type { EngineResult } from '../bridge/types';
import { parseCoord, parseTypedPoint, routeLine, type LineSituation, type Route } from './lineRouting';

describe('parseCoord', () => {
  it.each([
    ['10,20', { x: 10, y: 20 }, '10,20'],
    ['-3.5,4', { x: -3.5, y: 4 }, '-3.5,4'],
    ['3 4', { x: 3, y: 4 }, '3,4'],
    ['3\t4', { x: 3, y: 4 }, '3,4'],
    ['(3 4)', { x: 3, y: 4 }, '3,4'],
    ['(3,4)', { x: 3, y: 4 }, '3,4'],
    ['3，4', { x: 3, y: 4 }, '3,4'],
    ['@5,0', { x: 5, y: 0 }, '@5,0'],
    ['@3，4', { x: 3, y: 4 }, '@3,4'],
    ['@(3 4)', { x: 3, y: 4 }, '@3,4'],
  ])('%j is the point %j, sent to the engine as %j', (text, point, engineText) => {
    expect(parseCoord(text)).toEqual(point);
    expect(parseTypedPoint(text)?.engineText).toBe(engineText);
  });

  it.each(['1,2,3', '3  4', '3, 4', '(3 4', '3 4)', '1.,2', '.5,1', 'a,b', '@5<30', '12.5', '', '3,4 ', '+3,4'])('%j is not a point', (text) => {
    expect(parseCoord(text)).toBeNull();
  });
});

const IDLE: EngineResult = { status: 'idle' };
const LINE: EngineResult = { status: 'active', command: 'LINE', prompt: '指定下一点:' };
const PLINE: EngineResult = { status: 'active', command: 'POLYLINE', prompt: '指定下一个顶点（已 2 个点，双击完成）', requiresPoint: true, options: [] };
const BREAK: EngineResult = { status: 'active', command: 'BREAK', prompt: '指定打断点 或 [第一点(F)]: ', requiresPoint: true, requiresInput: true, options: ['第一点'] };
const TEXT_START: EngineResult = { status: 'active', command: 'TEXT', prompt: '指定文字插入点或 [对正(J)/样式(S)]:', requiresPoint: true, requiresInput: true, options: [] };
const situation = (fields: Partial<LineSituation> = {}): LineSituation => ({
  purgePending: false,
  lispMode: false,
  zoomOptionPending: false,
  pickPending: false,
  state: IDLE,
  ...fields,
});
const words = (line: string): [string, string[]] => {
  const [first = '', ...rest] = line === '' ? [''] : line.split(' ');
  return [first, rest];
};

describe('routeLine', () => {
  it.each<[string, string, Partial<LineSituation>, Route]>([
    ['purge Y', 'Y', { purgePending: true }, { kind: 'purge', confirmed: true }],
    ['purge yes', 'yes', { purgePending: true }, { kind: 'purge', confirmed: true }],
    ['purge N', 'N', { purgePending: true }, { kind: 'purge', confirmed: false }],
    ['purge anything, even a command', 'LINE', { purgePending: true, state: LINE }, { kind: 'purge', confirmed: false }],
    ['LISP form while idle', '(+ 1 2)', {}, { kind: 'lisp', text: '(+ 1 2)' }],
    ['LISP mode takes any line', 'LINE', { lispMode: true }, { kind: 'lisp', text: 'LINE' }],
    ['LISP mode: the word LISP leaves it', 'LISP', { lispMode: true }, { kind: 'dispatch', line: 'LISP' }],
    ['empty line: Enter', '', {}, { kind: 'enter' }],
    ['empty line with a ZOOM option pending', '', { zoomOptionPending: true }, { kind: 'zoom-exit' }],
    ['ZOOM option', 'e', { zoomOptionPending: true }, { kind: 'zoom', line: 'ZOOM E' }],
    ['ZOOM option with words', 'C 1 2', { zoomOptionPending: true }, { kind: 'zoom', line: 'ZOOM C 1 2' }],
    ['ZOOM number is a scale', '2', { zoomOptionPending: true }, { kind: 'zoom', line: 'ZOOM S 2' }],
    ['ZOOM anything else', 'X', { zoomOptionPending: true }, { kind: 'zoom-invalid', word: 'X' }],
    ['during LINE: x,y', '10,20', { state: LINE }, { kind: 'input', text: '10,20' }],
    ['during LINE: @5,0', '@5,0', { state: LINE }, { kind: 'input', text: '@5,0' }],
    ['during LINE: (3 4) is a point, not LISP', '(3 4)', { state: LINE }, { kind: 'input', text: '3,4' }],
    ['during LINE: full-width comma', '3，4', { state: LINE }, { kind: 'input', text: '3,4' }],
    ['during LINE: 3 4', '3 4', { state: LINE }, { kind: 'input', text: '3,4' }],
    ['during LINE: a number', '12.5', { state: LINE }, { kind: 'input', text: '12.5' }],
    ['during LINE: 1,2,3 as typed', '1,2,3', { state: LINE }, { kind: 'input', text: '1,2,3' }],
    ['during LINE: 1, 2 ,3 as typed', '1, 2 ,3', { state: LINE }, { kind: 'input', text: '1, 2 ,3' }],
    ['during LINE: @ polar as typed', '@5<30', { state: LINE }, { kind: 'input', text: '@5<30' }],
    // Another command's name, alias or option is refused: LINE and its points stay.
    ['during LINE: CIRCLE is refused', 'CIRCLE', { state: LINE }, { kind: 'refuse', line: 'CIRCLE' }],
    ['during POLYLINE: A (the ARC alias) is refused', 'A', { state: PLINE }, { kind: 'refuse', line: 'A' }],
    ['during POLYLINE: ZOOM E is refused', 'ZOOM E', { state: PLINE }, { kind: 'refuse', line: 'ZOOM E' }],
    ["during BREAK: F, the option its prompt shows, is BREAK's", 'F', { state: BREAK }, { kind: 'input', text: 'F' }],
    ["during BREAK: the option's label goes as its key", '第一点', { state: BREAK }, { kind: 'input', text: 'F' }],
    ['a key shown only in the prompt is taken', 'F', { state: { ...BREAK, options: [] } }, { kind: 'input', text: 'F' }],
    ['a state with requiresInput takes its option label as the key', '样式', { state: TEXT_START }, { kind: 'input', text: 'S' }],
    ['during LINE: a LISP form is still LISP', '(setq a 1)', { state: LINE }, { kind: 'lisp', text: '(setq a 1)' }],
    ['a state with requiresInput takes LINE as text', 'LINE', { state: { status: 'needs_input', requiresInput: true } }, { kind: 'input', text: 'LINE' }],
    ['during TEXT any line is text', 'LINE', { state: { status: 'active', command: 'TEXT' } }, { kind: 'input', text: 'LINE' }],
    ['during MTEXT any line is text', 'hello world', { state: { status: 'active', command: 'MTEXT' } }, { kind: 'input', text: 'hello world' }],
    ['options shown: a keyword goes to the command', 'D', { state: { status: 'active', command: 'CIRCLE', options: ['直径(D)'] } }, { kind: 'input', text: 'D' }],
    ['idle: a point is a command word', '10,20', {}, { kind: 'dispatch', line: '10,20' }],
    ['idle: a command', 'MOVE 5', {}, { kind: 'dispatch', line: 'MOVE 5' }],
    ['a page pick waits: x,y is its point', '10,10', { pickPending: true }, { kind: 'pick', point: { x: 10, y: 10, relative: false, engineText: '10,10' } }],
    ['a page pick waits: @3,4 is relative', '@3,4', { pickPending: true }, { kind: 'pick', point: { x: 3, y: 4, relative: true, engineText: '@3,4' } }],
    ['a page pick waits: a command word still starts it', 'LINE', { pickPending: true }, { kind: 'dispatch', line: 'LINE' }],
  ])('%s', (_name, line, fields, route) => {
    const [first, rest] = words(line);
    expect(routeLine(first, rest, situation(fields))).toEqual(route);
  });
});
