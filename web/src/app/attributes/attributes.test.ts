import { describe, expect, it } from 'vitest';
import { askAttributeValues, defineAttribute, syncAttributes } from './attributeActions';
import { AttributeVisibility } from './AttributeVisibility';
import { BlockStore, MODEL_SPACE_BLOCK } from './BlockStore';
import { InsertStore } from './InsertStore';

const def = (tag: string, defaultValue = '', prompt = tag) => ({ tag, prompt, defaultValue });

describe('BlockStore', () => {
  it('adds definitions to the current block, made when missing', () => {
    const blocks = new BlockStore();
    expect(blocks.getCurrentBlockName()).toBe(MODEL_SPACE_BLOCK);
    expect(blocks.get(MODEL_SPACE_BLOCK)).toBeUndefined();
    blocks.addAttributeDef(def('A'));
    blocks.setCurrentBlock('TITLE');
    blocks.addAttributeDef(def('B'));
    expect(blocks.get(MODEL_SPACE_BLOCK)!.attributeDefs).toEqual([def('A')]);
    expect(blocks.get('TITLE')).toEqual({ name: 'TITLE', entities: [], attributeDefs: [def('B')] });
    expect(blocks.getOrCreate('TITLE')).toBe(blocks.get('TITLE'));
  });

  it('stores a defined tag in upper case', () => {
    const blocks = new BlockStore();
    expect(defineAttribute(blocks, { tag: 'title', prompt: 'Enter title', default: 'Drawing Title' })).toEqual({
      tag: 'TITLE',
      prompt: 'Enter title',
      defaultValue: 'Drawing Title',
    });
    expect(blocks.get(MODEL_SPACE_BLOCK)!.attributeDefs.map((d) => d.tag)).toEqual(['TITLE']);
  });
});

describe('InsertStore', () => {
  it('numbers inserts from 1 and finds them by id and block', () => {
    const inserts = new InsertStore();
    const first = inserts.add('DOOR', 1, 2, { W: '900' });
    const second = inserts.add('WINDOW', 3, 4);
    const third = inserts.add('DOOR', 5, 6);
    expect([first.id, second.id, third.id]).toEqual(['INSERT_1', 'INSERT_2', 'INSERT_3']);
    expect(inserts.get('INSERT_1')).toEqual({ id: 'INSERT_1', blockName: 'DOOR', x: 1, y: 2, attributes: { W: '900' } });
    expect(inserts.getByBlockName('DOOR').map((i) => i.id)).toEqual(['INSERT_1', 'INSERT_3']);
    expect(inserts.getByBlockName('NONE')).toEqual([]);
    expect(inserts.getAll().map((i) => i.id)).toEqual(['INSERT_1', 'INSERT_2', 'INSERT_3']);
    expect(inserts.count()).toBe(3);
  });

  it('updates and removes only existing inserts; ids are not reused', () => {
    const inserts = new InsertStore();
    const attributes = { A: '1' };
    inserts.add('B', 0, 0, attributes);
    attributes.A = 'changed outside';
    expect(inserts.get('INSERT_1')!.attributes).toEqual({ A: '1' });
    expect(inserts.update('INSERT_1', { A: '2' })).toBe(true);
    expect(inserts.update('INSERT_9', { A: '2' })).toBe(false);
    expect(inserts.get('INSERT_1')!.attributes).toEqual({ A: '2' });
    expect(inserts.remove('INSERT_1')).toBe(true);
    expect(inserts.remove('INSERT_1')).toBe(false);
    expect(inserts.getByBlockName('B')).toEqual([]);
    expect(inserts.count()).toBe(0);
    expect(inserts.add('B', 0, 0).id).toBe('INSERT_2');
  });
});

describe('synchronising inserts', () => {
  function setUp() {
    const blocks = new BlockStore();
    const inserts = new InsertStore();
    blocks.getOrCreate('TAG').attributeDefs.push(def('A', 'a'), def('B', 'x'));
    return { blocks, inserts };
  }

  it('keeps known values, adds missing defaults and drops the rest, in the definition order', () => {
    const { blocks, inserts } = setUp();
    const insert = inserts.add('TAG', 0, 0, { Z: 'z', A: 'old' });
    expect(syncAttributes(blocks, inserts)).toEqual({ synced: 1, added: 1, removed: 1 });
    expect(Object.entries(inserts.get(insert.id)!.attributes)).toEqual([
      ['A', 'old'],
      ['B', 'x'],
    ]);
  });

  it.each([
    // [definitions of the block, values before, values after in order, added, removed]
    ['already in line', ['A', 'B'], { A: '1', B: '2' }, [['A', '1'], ['B', '2']], 0, 0],
    ['the same tags out of order', ['A', 'B'], { B: '2', A: '1' }, [['A', '1'], ['B', '2']], 0, 0],
    ['a tag defined twice', ['A', 'B', 'A'], { A: '1' }, [['A', '1'], ['B', 'x']], 1, 0],
    ['a value more than defined', ['A'], { A: '1', B: '2' }, [['A', '1']], 0, 1],
    ['no definitions', [], { A: '1' }, [], 0, 1],
  ] as const)('an insert with %s', (_name, tags, before, after, added, removed) => {
    const blocks = new BlockStore();
    const inserts = new InsertStore();
    blocks.getOrCreate('TAG').attributeDefs.push(...tags.map((tag) => def(tag, tag === 'A' ? 'a' : 'x')));
    const insert = inserts.add('TAG', 0, 0, before);
    expect(syncAttributes(blocks, inserts)).toEqual({ synced: 1, added, removed });
    expect(Object.entries(insert.attributes)).toEqual(after);
  });

  it('a second synchronisation changes nothing and leaves each insert its values', () => {
    const { blocks, inserts } = setUp();
    inserts.add('TAG', 0, 0, { Z: 'z' });
    inserts.add('TAG', 1, 1, { B: 'b', A: 'a2' });
    syncAttributes(blocks, inserts);
    const held = inserts.getAll().map((insert) => insert.attributes);
    expect(syncAttributes(blocks, inserts)).toEqual({ synced: 2, added: 0, removed: 0 });
    expect(inserts.getAll().map((insert) => insert.attributes)).toEqual(held);
    expect(held.map((values) => Object.entries(values))).toEqual([
      [['A', 'a'], ['B', 'x']],
      [['A', 'a2'], ['B', 'b']],
    ]);
  });

  it.each([
    // [inserted block, name given to sync, current block has defs, expected counts]
    ['TAG', 'TAG', false, { synced: 1, added: 1, removed: 0 }],
    ['TAG', 'OTHER', false, { synced: 0, added: 0, removed: 0 }],
    ['UNKNOWN', undefined, false, { synced: 0, added: 0, removed: 0 }],
    ['UNKNOWN', undefined, true, { synced: 1, added: 1, removed: 0 }],
  ] as const)('an insert of %s synchronised as %s (fallback %s)', (block, name, fallback, counts) => {
    const { blocks, inserts } = setUp();
    if (fallback) blocks.addAttributeDef(def('F', 'f'));
    inserts.add(block, 0, 0, { A: '1' });
    expect(syncAttributes(blocks, inserts, name)).toEqual(fallback ? { ...counts, removed: 1 } : counts);
  });
});

describe('asking for attribute values', () => {
  it('asks each definition in order and answers by tag', async () => {
    const blocks = new BlockStore();
    blocks.getOrCreate('TB').attributeDefs.push(def('TITLE', 'Untitled', 'Title?'), def('NO', '1', 'Number?'));
    const asked: string[] = [];
    const answer = await askAttributeValues(blocks, 'TB', async (prompt, fallback) => {
      asked.push(`${prompt}[${fallback}]`);
      return prompt === 'Title?' ? 'Plan' : fallback;
    });
    expect(asked).toEqual(['Title?[Untitled]', 'Number?[1]']);
    expect(answer).toEqual({ blockName: 'TB', attributes: { TITLE: 'Plan', NO: '1' } });
  });

  it('gives nothing for an unknown block', async () => {
    expect(await askAttributeValues(new BlockStore(), 'NONE', () => 'x')).toBeNull();
  });
});

it('attribute visibility starts on, is set and toggled', () => {
  const flag = new AttributeVisibility();
  expect(flag.isVisible()).toBe(true);
  flag.set(false);
  expect(flag.isVisible()).toBe(false);
  expect(flag.toggle()).toBe(true);
  expect(flag.isVisible()).toBe(true);
});
