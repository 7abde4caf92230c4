// Checks the bindings of the WebAssembly engine; behaviour is tested natively.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';

const KINDS = ['Line', 'Circle', 'Arc', 'Polyline', 'Point', 'Text', 'Block', 'Ellipse', 'Spline', 'XLine',
  'Hatch', 'Ray', 'Dimension', 'Mline', 'Region', 'Wipeout', 'Tolerance', 'Underlay', 'Viewport', 'AttDef',
  'PolyFace', 'PolyMesh', 'Solid', 'MLeader', 'Table'];

test('a new CadEngine answers its initial state', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.data_version(), 1n, 'the data version crosses as a BigInt');
  assert.equal(engine.entity_count(), 0);
  assert.equal(engine.is_modified(), false);
  assert.equal(engine.filename(), undefined);
  assert.equal(engine.extents_json(), '{}');
  for (const kind of KINDS) assert.equal(engine.entities_by_type(kind), '[]', kind);
  engine.delete();
});

test('clear raises the data version by one and forgets the file name', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.set_filename('plan.dxf');
  assert.equal(engine.filename(), 'plan.dxf');
  engine.clear();
  assert.equal(engine.data_version(), 2n);
  assert.equal(engine.filename(), undefined);
  engine.delete();
});

test('answers are JSON with keys in byte order', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.set_entity_property('nope', 'color', 'FF0000'), '{"message":"bad id","status":"error"}');
  assert.equal(engine.get_sysvar('osmode'), '{"status":"ok","value":39}');
  assert.equal(engine.set_sysvar('FILLMODE', '0'), '{"status":"ok"}');
  assert.equal(engine.data_version(), 2n);
  assert.equal(engine.pickadd(), 1n, '64-bit answers cross as BigInt');
  engine.set_osmode(7n);
  assert.equal(engine.get_sysvar('OSMODE'), '{"status":"ok","value":7}');
  assert.equal(JSON.parse(engine.sysvar_names()).length, 69);
  assert.equal(engine.entity_json('00000000-0000-0000-0000-000000000000'), '{}');
  engine.delete();
});

test('layers, undo and the view cross the boundary', async () => {
  const { CadEngine, CoordinateConverter } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.create_layer('Walls'), '{"name":"Walls","status":"ok"}');
  assert.equal(engine.layer_count(), 2);
  assert.equal(engine.can_undo(), true);
  assert.equal(engine.undo(), '{"canRedo":true,"canUndo":false,"status":"ok"}');
  assert.equal(engine.layer_count(), 1);
  engine.set_canvas_size(800, 600);
  const view = JSON.parse(engine.view_json());
  assert.equal(view.width, 800);
  const frame = JSON.parse(engine.frame_settings('["LTSCALE","NOSUCHVAR"]'));
  assert.deepEqual(frame.view, view, 'a frame reads the view with its settings');
  assert.deepEqual(frame.sysvars, { LTSCALE: 1, NOSUCHVAR: null });
  assert.deepEqual(frame.layerLineweights, {});
  assert.equal(JSON.parse(engine.zoom_center(0, 0, null)).status !== undefined, true);
  const converter = new CoordinateConverter();
  converter.setTransform(2, 10, 20);
  assert.deepEqual(converter.worldToScreen(1, 1), { x: 12, y: 22 });
  converter.delete();
  engine.delete();
});

test('commands draw, display lists and DXF cross the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.begin_command('LINE');
  engine.click(0, 0, false);
  assert.equal(JSON.parse(engine.click(10, 0, false)).continued, true);
  engine.cancel_command();
  assert.equal(JSON.parse(engine.entities_by_type('line')).length, 1);
  const list = engine.display_list_binary();
  assert.ok(list instanceof Uint8Array);
  assert.equal(new DataView(list.buffer, list.byteOffset).getUint32(0, true), 0x31424443, 'CDB1 magic');
  assert.equal(JSON.parse(engine.display_list()).length, 1);
  assert.equal(engine.display_record_count(), 1);
  // A new drawing's first delta asks for the whole list, in either form.
  const delta = engine.display_list_delta_binary(0n);
  assert.ok(delta instanceof Uint8Array);
  const header = new DataView(delta.buffer, delta.byteOffset);
  assert.equal(header.getUint32(0, true), 0x31444443, 'CDD1 magic');
  assert.equal(header.getUint32(4, true), 1, 'full resync');
  assert.equal(header.getBigUint64(8, true), engine.data_version());
  const dxf = engine.save_dxf_to_string();
  assert.match(dxf, /AC1027/);
  const other = new CadEngine();
  assert.equal(JSON.parse(other.load_dxf(dxf)).status, 'ok');
  assert.equal(JSON.parse(other.entities_by_type('LINE')).length, 1);
  assert.throws(() => engine.executeCommandString('NOSUCHCOMMAND'), (e) => e instanceof Error && /NOSUCHCOMMAND/.test(e.message));
  other.delete();
  engine.delete();
});

test('a curve named after DIVIDE is divided in one undoable step', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  const line = JSON.parse(engine.executeCommandString('LINE 0 0 10 0')).entity_id;
  assert.equal(JSON.parse(engine.begin_command(`DIVIDE ${line}`)).prompt, '输入线段数目:');
  const divided = JSON.parse(engine.enter_text('5'));
  assert.equal(divided.action, 'completed');
  const points = JSON.parse(engine.entities_by_type('POINT'));
  assert.equal(points.length, 4);
  assert.equal(divided.entityId, points[3]);
  engine.undo();
  assert.equal(JSON.parse(engine.entities_by_type('POINT')).length, 0);
  engine.delete();
});

test('DXF text with characters beyond ASCII arrives intact', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  // Names longer in UTF-8 than in UTF-16 units, one outside the BMP: the
  // text is encoded into the module's memory in more than one round.
  const names = ['墙体', 'Ölleitung', '\u{1F3D7}Bau', 'A'];
  const layers = names.map((n) => `0\nLAYER\n2\n${n}\n70\n0\n62\n1\n`).join('');
  const dxf = `0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n${layers}0\nENDTAB\n0\nENDSEC\n0\nEOF\n`;
  assert.equal(JSON.parse(engine.load_dxf(dxf)).status, 'ok');
  const loaded = JSON.parse(engine.layers_json()).map((layer) => layer.name);
  for (const name of names) assert.ok(loaded.includes(name), `${name} in ${loaded}`);
  // And back out through a saved text into another engine.
  const other = new CadEngine();
  assert.equal(JSON.parse(other.load_dxf(engine.save_dxf_to_string())).status, 'ok');
  const reloaded = JSON.parse(other.layers_json()).map((layer) => layer.name);
  for (const name of names) assert.ok(reloaded.includes(name), `${name} in ${reloaded}`);
  other.delete();
  assert.throws(() => engine.load_dxf(42));
  engine.delete();
});

test('run_lisp answers, and deep or long runs fit the WebAssembly stack', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.run_lisp('(line 0,0 10,10)').replace(/"ids":\["[0-9a-f-]{36}"\]/, '"ids":[ID]'),
    '{"created":1,"ids":[ID],"status":"ok"}');
  const down = '(defun down (n) (if (= n 0) 0 (+ 1 (down (- n 1))))) ';
  assert.equal(engine.run_lisp(`${down}(down 9900)`), '{"created":0,"ids":[],"status":"ok"}',
    'nearly the whole evaluation depth fits');
  assert.equal(engine.run_lisp(`${down}(down 100000)`), '{"message":"Stack overflow","status":"error"}');
  assert.equal(engine.run_lisp('('.repeat(100000)), '{"message":"Stack overflow","status":"error"}');
  assert.equal(engine.run_lisp('(defun loop (n) (if (= n 0) 0 (loop (- n 1)))) (loop 100000)'),
    '{"created":0,"ids":[],"status":"ok"}', 'a tail recursion of 100,000 calls');
  assert.equal(JSON.parse(engine.run_lisp('(point 1 1)')).created, 1, 'the engine answers normally afterwards');
  assert.equal(engine.entity_count(), 2);
  engine.delete();
});

test('run_lisp turns COMMAND records into entities at the end of the run', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  const answer = JSON.parse(engine.run_lisp(
    '(command "LINE" \'(0 0) \'(10 10) "") (command "CIRCLE" \'(5 5) 2) (ssget "X" \'((0 . "CIRCLE")))'));
  assert.equal(answer.status, 'ok');
  assert.equal(answer.created, 2);
  assert.equal(engine.entity_count(), 2);
  assert.deepEqual(JSON.parse(engine.run_lisp('(command "POINT")')),
    { status: 'error', message: 'Evaluation error: POINT requires command, point' });
  assert.equal(engine.entity_count(), 2);
  engine.delete();
});

test('each one-call edit crosses the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 10, 0]');
  engine.execute_command('LINE', '[5, -5, 5, 5]');
  const [line, edge] = JSON.parse(engine.entities_by_type('LINE'));
  const ids = JSON.stringify([line]);
  const calls = [
    ['MOVE', () => engine.modify_move(ids, 0, 0, 1, 0)],
    ['COPY', () => engine.modify_copy(ids, 0, 0, 0, 20)],
    ['ROTATE', () => engine.modify_rotate(ids, 0, 0, 360)],
    ['SCALE', () => engine.modify_scale(ids, 0, 0, 1)],
    ['MIRROR', () => engine.modify_mirror(ids, 0, 0, 1, 0, true)],
    ['STRETCH', () => engine.modify_stretch(ids, -1, -1, 2, 1, 0, 0)],
    ['ALIGN', () => engine.modify_align(ids, 0, 0, 1, 0, 0, 0, 1, 0)],
  ];
  for (const [command, call] of calls) assert.deepEqual(JSON.parse(call()), { command, count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_extend('[]', 'not an id', false)), { message: 'bad id', status: 'error' });
  assert.deepEqual(JSON.parse(engine.modify_trim(JSON.stringify([edge]), ids, 9, 0)),
    { command: 'TRIM', count: 1, status: 'ok' });
  engine.delete();
});

test('offset, fillet and chamfer cross the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 10, 0]');
  engine.execute_command('LINE', '[0, 0, 0, 10]');
  const [a, b] = JSON.parse(engine.entities_by_type('LINE'));
  assert.deepEqual(JSON.parse(engine.modify_offset(JSON.stringify([a]), 2, 5, 5)),
    { command: 'OFFSET', count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_chamfer(a, b, 1, 1)), { command: 'CHAMFER', count: 3, status: 'ok' });
  engine.undo();
  assert.deepEqual(JSON.parse(engine.modify_fillet(a, b, 2, 10, 0, 0, 10)),
    { command: 'FILLET', count: 3, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_fillet(a, 'not an id', 2, 0, 0, 0, 0)),
    { message: 'bad id', status: 'error' });
  engine.delete();
});

test('break, join, polyline edit and lengthen cross the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 10, 0]');
  const [line] = JSON.parse(engine.entities_by_type('LINE'));
  // Without a second point (left out, undefined or null) the line breaks at the first.
  assert.deepEqual(JSON.parse(engine.modify_break(line, 4, 0)), { command: 'BREAK', count: 2, status: 'ok' });
  engine.undo();
  assert.deepEqual(JSON.parse(engine.modify_break(line, 4, 0, undefined, undefined)),
    { command: 'BREAK', count: 2, status: 'ok' });
  engine.undo();
  assert.deepEqual(JSON.parse(engine.modify_break(line, 4, 0, null, null)), { command: 'BREAK', count: 2, status: 'ok' });
  engine.undo();
  assert.deepEqual(JSON.parse(engine.modify_break(line, 2, 0, 6, 0)), { command: 'BREAK', count: 2, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_break('not an id', 0, 0)), { message: 'bad id', status: 'error' });
  const pieces = engine.entities_by_type('LINE');
  assert.deepEqual(JSON.parse(engine.modify_join(pieces)),
    { command: 'JOIN', message: '无可合并的对象', status: 'error' });
  engine.undo();
  engine.execute_command('LINE', '[10, 0, 10, 10]');
  assert.deepEqual(JSON.parse(engine.modify_join(engine.entities_by_type('LINE'))),
    { command: 'JOIN', count: 1, status: 'ok' });
  const polylines = engine.entities_by_type('POLYLINE');
  assert.deepEqual(JSON.parse(engine.modify_pedit(polylines, '{"action":"close"}')),
    { command: 'PEDIT', count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_pedit(polylines, '{"action":"explode"}')),
    { command: 'PEDIT', message: '未知操作: explode', status: 'error' });
  assert.deepEqual(JSON.parse(engine.modify_pedit(polylines, '{"action":"remove_vertex","index":9}')),
    { command: 'PEDIT', message: '顶点索引 9 超出范围 (共 3 个)', status: 'error' });
  engine.execute_command('LINE', '[0, 20, 10, 20]');
  const [other] = JSON.parse(engine.entities_by_type('LINE'));
  assert.deepEqual(JSON.parse(engine.modify_lengthen(JSON.stringify([other]), 'percent', 50, true)),
    { command: 'LENGTHEN', count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_lengthen(JSON.stringify([other]), 'grow', 1, true)),
    { command: 'LENGTHEN', message: '未知模式: grow', status: 'error' });
  engine.delete();
});

test('TEXT takes every typed line as text and makes one text entity', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.begin_command('TEXT');
  for (const line of ['J', 'mc', '10,20', '5', '90']) engine.enter_text(line);
  const done = JSON.parse(engine.enter_text('Hello 2'));
  assert.equal(done.action, 'completed');
  const text = JSON.parse(engine.entity_json(done.entityId));
  assert.equal(text.text, 'Hello 2');
  assert.equal(text.height, 5);
  assert.equal(text.rotation, Math.PI / 2);
  assert.deepEqual([text.x, text.y, text.alignmentH, text.alignmentV], [10, 20, 1, 2]);
  engine.delete();
});

test('array, explode, match properties, draw order and erase cross the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 10, 0]');
  engine.execute_command('LINE', '[0, 5, 10, 5]');
  const [a, b] = JSON.parse(engine.entities_by_type('LINE'));
  const one = JSON.stringify([a]);
  assert.deepEqual(JSON.parse(engine.modify_array_rect(one, 2, 3, 10, 20)), { command: 'ARRAY', count: 5, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_array_polar(one, 0, 0, 4, 180)), { command: 'ARRAY', count: 3, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_array_rect(one, 4294967295, 4294967295, 1, 1)),
    { command: 'ARRAY', message: 'Array too large: at most 100000 copies', status: 'error' });
  assert.deepEqual(JSON.parse(engine.modify_explode(one)), { command: 'EXPLODE', count: 0, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_matchprop(JSON.stringify([b]), one)),
    { command: 'MATCHPROP', count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_draworder(one, 'front', '[]')), { command: 'DRAWORDER', count: 1, status: 'ok' });
  assert.deepEqual(JSON.parse(engine.modify_draworder(one, 'top', '[]')),
    { command: 'DRAWORDER', message: '未知操作: top', status: 'error' });
  assert.deepEqual(JSON.parse(engine.modify_erase(JSON.stringify([a, b]))), { command: 'ERASE', count: 2, status: 'ok' });
  assert.equal(engine.entity_count(), 8);
  engine.delete();
});

test('each one-call dimension operation crosses the boundary', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  const calls = [
    () => engine.dim_linear(0, 0, 3, 4, 1, 5),
    () => engine.dim_aligned(0, 0, 3, 4, 1, 5),
    () => engine.dim_angular(0, 0, 1, 0, 0, 1, 3),
    () => engine.dim_radius(0, 0, 5),
    () => engine.dim_diameter(0, 0, 5),
  ];
  for (const call of calls) {
    const answer = JSON.parse(call());
    assert.equal(answer.status, 'ok');
    assert.match(answer.id, /^[0-9a-f]{8}-[0-9a-f]{4}-4/);
  }
  assert.equal(JSON.parse(engine.entity_json(JSON.parse(engine.dim_linear(0, 0, 3, 4, 1, 5)).id)).measurement, 5);
  assert.deepEqual(JSON.parse(engine.dim_radius(0, 0, NaN)), { message: 'invalid number', status: 'error' });
  assert.deepEqual(JSON.parse(engine.regen_dimensions()), { status: 'ok', updated: 0 });
  assert.equal(engine.entity_count(), 6);
  engine.delete();
});

// An engine holding one line, its id and its interchange text.
async function engineWithExportedLine() {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  engine.execute_command('LINE', '[0, 0, 10, 0]');
  const [id] = JSON.parse(engine.entities_by_type('Line'));
  return { engine, id, text: engine.export_entities_json(JSON.stringify([id])) };
}

test('entities export as interchange text and import back moved, text beyond ASCII intact', async () => {
  const { engine, id, text } = await engineWithExportedLine();
  assert.match(text, /^\[\{"Line":\{"props":\{"id":"[0-9a-f-]{36}","layer":"00000000-0000-0000-0000-000000000000"/);
  assert.equal(engine.export_entities_json('not json'), '[]');

  const pasted = JSON.parse(engine.import_entities_json(text.replace('"plot_style_name":"ByLayer"', '"plot_style_name":"样式"'), 5, -2));
  assert.equal(pasted.status, 'ok');
  assert.equal(pasted.count, 1);
  const copy = JSON.parse(engine.export_entities_json(JSON.stringify(pasted.ids)));
  assert.deepEqual(copy[0].Line.start, { x: 5, y: -2, z: 0 });
  assert.equal(copy[0].Line.props.plot_style_name, '样式');
  assert.deepEqual(JSON.parse(engine.import_entities_json('[{"Line":{}}]', 0, 0)).status, 'error');
  engine.delete();
});

test('interchange text is imported exactly as given or refused: a lone surrogate is not turned into U+FFFD', async () => {
  const { engine, id, text } = await engineWithExportedLine();
  const named = (name) => text.replace('"plot_style_name":"ByLayer"', `"plot_style_name":"${name}"`);
  const withId = (value) => text.replace(`"id":"${id}"`, `"id":"${value}"`);
  const refused = (bad) => {
    const before = [engine.entity_count(), engine.data_version()];
    const answer = JSON.parse(engine.import_entities_json(bad, 0, 0));
    assert.equal(answer.status, 'error');
    assert.deepEqual([engine.entity_count(), engine.data_version()], before, 'nothing imported');
    return answer.message;
  };
  for (const [name, bad, unit] of [
    ['a lone high surrogate in a text', named('By\uD800Layer'), '\uD800'],
    ['a lone low surrogate after a pair', named('\u{1D538}\uDC00'), '\uDC00'],
    ['a lone surrogate in an id', withId(`${id.slice(0, 35)}\uDBFF`), '\uDBFF'],
  ]) {
    // The reader stops at the surrogate: its byte column, counted from 1.
    const column = Buffer.byteLength(bad.slice(0, bad.indexOf(unit))) + 1;
    const code = unit.charCodeAt(0).toString(16).toUpperCase();
    assert.equal(refused(bad), `invalid JSON: unpaired surrogate U+${code} in a string at line 1 column ${column}`, name);
  }
  // Escaped, the same text was refused before.
  assert.match(refused(named('\\ud800')), /^invalid JSON: unpaired surrogate in a \\u escape at line 1 column \d+$/);
  // A character outside the basic plane (a surrogate pair) goes through exactly.
  const pasted = JSON.parse(engine.import_entities_json(named('\u{1D538}样'), 0, 0));
  assert.equal(pasted.status, 'ok');
  const copy = JSON.parse(engine.export_entities_json(JSON.stringify(pasted.ids)));
  assert.equal(copy[0].Line.props.plot_style_name, '\u{1D538}样');
  engine.delete();
});

test('the grips and entity JSON of many ids cross in one call each', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  const drawn = JSON.parse(engine.executeCommandString('LINE 0 0 10 0'));
  const line = drawn.entityId ?? drawn.entity_id;
  const ids = JSON.stringify([line, 'nonsense']);
  const grips = engine.grips_for_ids(ids);
  assert.ok(grips instanceof Float64Array, 'a copy of the numbers, not a view of the module memory');
  assert.deepEqual([...grips], [0, 0, 0, 0, 0, 10, 0, 1, 0, 0, 5, 0, 2, 1, 0]);
  assert.equal(engine.entities_json(ids), `[${engine.entity_json(line)}]`);
  engine.delete();
});
