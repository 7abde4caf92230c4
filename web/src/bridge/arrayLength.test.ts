import { describe, expect, it } from 'vitest';
import { arrayLength } from './arrayLength';

describe('arrayLength', () => {
  it.each([
    ['[]', 0],
    [' [ ] \n', 0],
    ['[1]', 1],
    ['[null,true,false]', 3],
    ['[{"Line":{"a":[1,2,{"b":[]}],"c":{}}},{"Circle":{}}]', 2],
    // Brackets, commas and escaped quotes inside strings are text, not structure.
    ['["a,b","[{","}]","say \\"x,y\\"",""]', 5],
    ['["ends in a backslash \\\\",2]', 2],
    ['[[],[[]],{}]', 3],
  ])('%s holds %i', (text, count) => {
    expect(arrayLength(text)).toBe(count);
  });

  it('counts as JSON.parse does on an interchange-like text', () => {
    const entity = (i: number) =>
      `{"Polyline":{"props":{"id":"${i}","xdata":{"apps":{"A,B":[{"String":"}\\"]"}]}}},"vertices":[{"x":${i}.5,"y":-1.0},{"x":2.0,"y":3.0}]}}`;
    const text = `[${Array.from({ length: 250 }, (_, i) => entity(i)).join(',')}]`;
    expect(arrayLength(text)).toBe((JSON.parse(text) as unknown[]).length);
  });

  it.each([
    '',
    '{}',
    '"[1]"',
    'null',
    '[1,2',
    '[{"a":1]',
    '["open]',
    '[1]]',
    '[1] x',
    '[{"a":1}}',
  ])('refuses %j', (text) => {
    expect(arrayLength(text)).toBeNull();
  });
});
