// load_dxf takes the page's text into the module a slice at a time: a text of
// several megabytes must read exactly as its lines say, wherever the slices
// end (before or after a character of two or three UTF-8 bytes or of two
// UTF-16 units, between a CR and its LF, inside a line longer than a slice),
// an error far into it must name the code it found, and a text cut short
// must load what it holds and say that it ended early.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';

const LAYERS = ['墙体', 'Ölleitung', '\u{1F3D7}Bau', 'A'];

function largeDxf() {
  const values = [];
  for (let i = 0; i < 16000; i += 1) {
    // Values of many lengths move the slice ends over every kind of character.
    const unit = ['a', 'ü', '墙', '\u{1F3D7}'][i % 4];
    values.push(`${i}:${unit.repeat(50 + ((i * 37) % 400))}`);
  }
  // One line longer than any slice.
  values.push('\u{1F3D7}墙'.repeat(400_000));
  const layers = LAYERS.map((name) => `0\r\nLAYER\r\n2\r\n${name}\r\n70\r\n0\r\n62\r\n1\r\n`).join('');
  const texts = values.map((value, i) => `0\r\nTEXT\r\n8\r\n${LAYERS[i % LAYERS.length]}\r\n10\r\n${i}\r\n20\r\n0\r\n`
    + `40\r\n1\r\n1\r\n${value}\r\n`).join('');
  const dxf = `0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n${layers}0\r\nENDTAB\r\n0\r\nENDSEC\r\n`
    + `0\r\nSECTION\r\n2\r\nENTITIES\r\n${texts}0\r\nENDSEC\r\n0\r\nEOF\r\n`;
  return { dxf, values };
}

test('a large text reads whole across the slices the module takes it in', async () => {
  const { CadEngine } = await loadEngine();
  const { dxf, values } = largeDxf();
  const engine = new CadEngine();
  assert.deepEqual(JSON.parse(engine.load_dxf(dxf)), { entities: values.length, layers: 5, status: 'ok' });
  // Each text stands at x = its place in the file.
  const texts = [];
  for (const id of JSON.parse(engine.entities_by_type('TEXT'))) {
    const text = JSON.parse(engine.entity_json(id));
    texts[text.x] = text.text;
  }
  assert.equal(texts.length, values.length);
  assert.ok(values.every((value, i) => texts[i] === value), 'every value as written');
  const layers = JSON.parse(engine.layers_json()).map((layer) => layer.name);
  for (const name of LAYERS) assert.ok(layers.includes(name), `${name} in ${layers}`);

  // Cut short after many slices: what it holds loads, and the answer says so.
  const cut = dxf.slice(0, dxf.indexOf('0\r\nENDSEC\r\n0\r\nEOF'));
  assert.deepEqual(JSON.parse(engine.load_dxf(cut)),
    { entities: values.length, layers: 5, status: 'ok', warnings: ['File ended early: no end-of-file marker'] });
  assert.deepEqual(JSON.parse(engine.load_dxf(dxf)), { entities: values.length, layers: 5, status: 'ok' });

  // An invalid code past many slices: the load is refused and the drawing kept.
  const bad = dxf.replace('0\r\nENDSEC\r\n0\r\nEOF', '墙\u{1F3D7}\r\nx\r\n0\r\nENDSEC\r\n0\r\nEOF');
  assert.deepEqual(JSON.parse(engine.load_dxf(bad)),
    { message: `Parse error: line ${bad.slice(0, bad.lastIndexOf('墙\u{1F3D7}')).split('\n').length}: '墙\u{1F3D7}' is not a group code`,
      status: 'error' });
  assert.equal(engine.entity_count(), values.length);
  engine.delete();
});
