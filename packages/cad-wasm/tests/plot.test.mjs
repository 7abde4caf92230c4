// Checks the plot to SVG through the WebAssembly module; the document it
// answers is read back by xmllint, a real XML parser.
import test from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { loadEngine } from '../node.mjs';

function xmllint(svg) {
  const run = spawnSync('xmllint', ['--noout', '-'], { input: svg, encoding: 'utf8' });
  assert.equal(run.error, undefined, 'xmllint runs (scripts/setup.sh installs it)');
  return run;
}

test('plot_to_svg answers a document that parses, and changes nothing', async () => {
  const { CadEngine } = await loadEngine();
  const engine = new CadEngine();
  assert.equal(engine.plot_to_svg(), '{"message":"drawing is empty","status":"error"}');

  const dxf = `0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n0\nTEXT\n8\n0\n10\n20\n20\n10\n40\n5\n1\n<%%d & \u5899%%001\n0\nENDSEC\n0\nEOF\n`;
  assert.equal(JSON.parse(engine.load_dxf(dxf)).status, 'ok');
  assert.equal(JSON.parse(engine.set_layout_page_setup(0n, 'A4', 'portrait', 1, 10, 10, 10, 10)).status, 'ok');
  const version = engine.data_version();

  const answer = JSON.parse(engine.plot_to_svg());
  assert.deepEqual(Object.keys(answer), ['status', 'svg']);
  assert.equal(answer.status, 'ok');
  const lines = answer.svg.split('\n');
  assert.equal(lines[0], '<?xml version="1.0" encoding="UTF-8"?>');
  assert.equal(lines[1], '<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 210 297">');
  assert.equal(lines[2],
    '<line x1="10" y1="196" x2="200" y2="101" stroke="rgb(0,0,0)" stroke-width="0.25" stroke-dasharray="10,5"/>');
  assert.match(lines[3], /^<text x="48" y="177" font-size="9\.5" fill="rgb\(0,0,0\)">&lt;° &amp; 墙<\/text>$/);
  assert.equal(lines[4], '</svg>');
  const lint = xmllint(answer.svg);
  assert.equal(lint.status, 0, lint.stderr);
  assert.equal(engine.data_version(), version);

  assert.equal(JSON.parse(engine.set_layout_page_setup(0n, 'A4', 'portrait', 1, 150, 150, 10, 10)).status, 'ok');
  assert.equal(engine.plot_to_svg(), '{"message":"margins exceed paper size","status":"error"}');
  engine.delete();
});
