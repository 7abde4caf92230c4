// Checks the DWG bindings: the bytes of a Uint8Array reach load_dwg_bytes,
// the merge flag crosses, and the nine free functions answer their texts.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';
import { cutShortDwgFile, oneLineDwgFile as oneLineFile } from './dwgFiles.mjs';

test('load_dwg_bytes reads a Uint8Array, replacing or merging', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.load_dwg_bytes(oneLineFile(), false),
    '{"entities":1,"entities_ok":1,"handles_mapped":1,"layers":1,"layers_ok":0,"merge":false,' +
    '"skipped":0,"status":"ok","succeeded":true,"version":"AC1015"}');
  assert.equal(JSON.parse(engine.load_dwg_bytes(oneLineFile(), 1)).merge, true, 'a non-zero flag merges');
  assert.equal(engine.entity_count(), 2);
  assert.equal(engine.data_version(), 3n);
  assert.equal(engine.load_dwg_bytes(new Uint8Array(5), false),
    '{"message":"Invalid file format","status":"error"}');
  assert.equal(engine.load_dwg_bytes(new TextEncoder().encode('AC1009'.padEnd(40, ' ')), false),
    '{"message":"Unsupported DWG version: AC1009","status":"error"}');
  assert.equal(engine.entity_count(), 2, 'a refused file changes nothing');
  engine.delete();
});

test('a DWG cut short loads what it holds and its answer says that it ended early', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  const answer = JSON.parse(engine.load_dwg_bytes(cutShortDwgFile(), false));
  assert.equal(answer.status, 'ok');
  assert.equal(answer.entities_ok, 1);
  assert.equal(answer.skipped, 1);
  assert.deepEqual(answer.warnings, ['File ended early: 1 of its objects lie past its end']);
  engine.delete();
});

test('the nine DWG free functions answer their tables and reports', async () => {
  const m = await loadEngine();
  assert.equal(JSON.parse(m.dwgVersionMatrixJson()).length, 7);
  assert.equal(JSON.parse(m.dwgEntityMatrixJson()).length, 21);
  assert.equal(JSON.parse(m.dwgImportPathsJson()).length, 4);
  assert.equal(JSON.parse(m.dwgLimitationsJson()).length, 10);
  const matrix = JSON.parse(m.dwgHonestyMatrixJson());
  assert.deepEqual(matrix.version_matrix, JSON.parse(m.dwgVersionMatrixJson()));
  assert.equal(matrix.overall_confidence, 0.45);
  assert.match(m.dwgVersionMatrixJson(), /^\[\n {2}\{\n {4}"version_name": /);
  assert.match(m.dwgVersionMatrixJson(), /完整支持/, 'UTF-8 written as it is');
  assert.equal(JSON.parse(m.dwgImportOptionsDefault()).scale_factor, 1);
  assert.match(m.dwgImportOptionsDefault(), /"scale_factor": 1\.0,/);
  assert.equal(m.isDwgEntitySupported('POLYLINE'), true);
  assert.equal(m.isDwgEntitySupported('line'), false);
  assert.equal(m.isDwgEntitySupported('CIRCLE '), false);
  const report = m.simulateDwgImportReport('a.dwg', 'AC1015', 'LINE:10, CIRCLE:+5, HATCH:x, SPLINE', 7);
  const parsed = JSON.parse(report);
  assert.deepEqual(parsed.entities.map((e) => [e.entity_type, e.count_success]), [['LINE', 10], ['CIRCLE', 5]]);
  assert.equal(parsed.import_duration_ms, 7);
  assert.match(report, /"success_rate": 1\.0,/);
  assert.equal(m.dwgImportRecommendation(report), 'Success');
  assert.equal(m.dwgImportRecommendation(m.simulateDwgImportReport('', 'ac1015', '', 0)), 'Failed');
  assert.equal(m.dwgImportRecommendation('{}'), 'Failed');
});
