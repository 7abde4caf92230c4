// Checks the bindings of the command-line parser and the engine's alias
// operations; their behaviour is tested natively.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';

async function newParser() {
  const { WasmCommandParser } = await loadEngine();
  return new WasmCommandParser();
}

test('parse answers plain objects with null for what a kind does not carry', async () => {
  const parser = await newParser();
  assert.deepEqual(parser.parse('   '), { kind: 'repeat_last', command: null, point: null, number: null });
  assert.deepEqual(parser.parse('10, 20'), { kind: 'point', command: null, point: { x: 10, y: 20 }, number: null });
  assert.deepEqual(parser.parse('5'), { kind: 'number', command: null, point: null, number: 5 });
  assert.deepEqual(parser.parse('@10<45'), { kind: 'polar', command: null, point: { x: 10, y: 45 }, number: null });
  assert.deepEqual(parser.parse('l 0,0 on x'), {
    kind: 'command',
    command: { name: 'LINE', args: [{ Point: { x: 0, y: 0 } }, { Bool: true }, { String: 'x' }], category: 'Draw' },
    point: null,
    number: null,
  });
  assert.deepEqual(parser.parse("'zoom 2").command, { name: 'ZOOM', args: [{ Number: 2 }], category: 'View' });
  assert.deepEqual(parser.parse('10,20,30').command, { name: '10,20,30', args: [], category: null });
  parser.delete();
});

test('completions are plain objects; a missing common prefix is undefined', async () => {
  const parser = await newParser();
  const li = parser.get_completions('li');
  const list = li.find((c) => c.name === 'LIST');
  assert.deepEqual(list, { name: 'LIST', aliases: ['LI'], description: '列表信息', category: 'Modify', score: 0.5 });
  assert.deepEqual(parser.get_completions(''), []);
  assert.equal(parser.get_common_completion_prefix('li'), 'LI');
  assert.equal(parser.get_common_completion_prefix('zzz'), undefined);
  parser.delete();
});

test('the prompt is null until set, and a non-text option raises without changing it', async () => {
  const parser = await newParser();
  assert.equal(parser.get_current_prompt(), null);
  assert.equal(parser.has_active_prompt(), false);
  parser.set_prompt_with_options('指定点:', 'select', 1, 3, ['A', 'B']);
  const prompt = { message: '指定点:', expected: 'SelectObjects', step: 1, total_steps: 3, options: ['A', 'B'] };
  assert.deepEqual(parser.get_current_prompt(), prompt);
  assert.throws(() => parser.set_prompt_with_options('x', 'point', 2, 2, ['A', 7]), {
    message: 'array contains a value of the wrong type',
  });
  assert.deepEqual(parser.get_current_prompt(), prompt);
  parser.set_prompt('y', 'Point', 0, 0);
  assert.deepEqual(parser.get_current_prompt(), { message: 'y', expected: 'AnyText', step: 0, total_steps: 0, options: [] });
  parser.clear_prompt();
  assert.equal(parser.get_current_prompt(), null);
  parser.delete();
});

test('history is newest first and an index past it is undefined', async () => {
  const parser = await newParser();
  parser.add_history('line');
  parser.add_history('line');
  parser.add_history(' circle ');
  assert.deepEqual(parser.get_history(), [' circle ', 'line']);
  assert.equal(parser.get_history_entry(0), ' circle ');
  assert.equal(parser.get_history_entry(2), undefined);
  parser.delete();
});

test('an alias added through the engine starts its command; the parser never sees it', async () => {
  const { CadEngine, WasmCommandParser } = await loadEngine();
  const engine = new CadEngine();
  assert.deepEqual(JSON.parse(engine.alias_add(' ll ', 'line')), { alias: 'LL', command: 'LINE', status: 'ok' });
  const other = new CadEngine();
  const lineStart = other.begin_command('LINE');
  other.delete();
  assert.equal(engine.begin_command('ll'), lineStart);
  engine.cancel_command();
  assert.deepEqual(JSON.parse(engine.alias_import_pgp('C2,*CIRCLE\r\nBAD')), { imported: 1, skipped: 1, status: 'ok' });
  assert.ok(engine.alias_export_pgp().includes('\nLL,  *LINE\n'));
  assert.ok(JSON.parse(engine.alias_list()).aliases.some((a) => a.alias === 'C2' && a.command === 'CIRCLE'));
  assert.equal(JSON.parse(engine.alias_remove('ll')).status, 'ok');
  const parser = new WasmCommandParser();
  assert.equal(parser.parse('c2').command.category, null);
  parser.delete();
  engine.delete();
});
