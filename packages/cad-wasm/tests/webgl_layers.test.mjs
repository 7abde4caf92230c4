// Checks the bindings of the GPU layers against stand-in WebGL contexts:
// the texts of construction failures, and that calls reach the context.
// Drawing itself is checked in Chromium (web/test-pages); behaviour natively.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';

/** A WebGL 2 stand-in that records calls; `overrides` replaces methods. */
function fakeGl(overrides = {}) {
  const calls = [];
  const answers = {
    getShaderParameter: () => true,
    getProgramParameter: () => true,
    isContextLost: () => false,
    getShaderInfoLog: () => '',
    getProgramInfoLog: () => '',
    ...overrides,
  };
  const gl = new Proxy(
    {},
    {
      get(_target, name) {
        if (name === 'calls') return calls;
        return (...args) => {
          // WebGL copies what views into the module's memory hold; so does this.
          calls.push([name, ...args.map((arg) => (ArrayBuffer.isView(arg) ? arg.slice() : arg))]);
          if (name in answers) return answers[name](...args);
          return String(name).startsWith('create') || name === 'getUniformLocation' ? { name } : undefined;
        };
      },
    },
  );
  return gl;
}

function canvasWith(gl, width = 300, height = 200) {
  const asked = [];
  return { width, height, asked, getContext: (kind, attributes) => (asked.push([kind, attributes]), gl) };
}

test('the entity layer asks for a webgl2 context that keeps its buffer and is antialiased', async () => {
  const { WebGlEntityLayer } = await loadEngine();
  const gl = fakeGl();
  const canvas = canvasWith(gl);
  const layer = new WebGlEntityLayer(canvas);
  assert.deepEqual(canvas.asked, [['webgl2', { preserveDrawingBuffer: true, antialias: true }]]);
  assert.equal(layer.context(), gl, 'the other layers share this context');
  layer.delete();
});

test('construction failures raise the texts the page shows', async () => {
  const { WebGlEntityLayer, WebGlFillLayer, WebGlTextLayer } = await loadEngine();
  const cases = [
    ['no context', null, 'WebGL2 context unavailable'],
    ['createShader', fakeGl({ createShader: () => null }), 'createShader failed'],
    ['compile', fakeGl({ getShaderParameter: () => false, getShaderInfoLog: () => "ERROR: 0:1: 'x' : syntax error" }),
      "compile failed: ERROR: 0:1: 'x' : syntax error"],
    ['compile without a log', fakeGl({ getShaderParameter: () => false, getShaderInfoLog: () => null }), 'compile failed: '],
    ['createProgram', fakeGl({ createProgram: () => null }), 'createProgram failed'],
    ['link', fakeGl({ getProgramParameter: () => false, getProgramInfoLog: () => 'no main' }), 'link failed: no main'],
    ['createVertexArray', fakeGl({ createVertexArray: () => null }), 'createVertexArray failed'],
    ['createBuffer', fakeGl({ createBuffer: () => null }), 'createBuffer failed'],
  ];
  for (const [name, gl, message] of cases) {
    assert.throws(() => new WebGlEntityLayer(canvasWith(gl)), { name: 'Error', message }, `entity layer: ${name}`);
    if (gl) {
      assert.throws(() => new WebGlFillLayer(gl, 10, 10), { message }, `fill layer: ${name}`);
      assert.throws(() => new WebGlTextLayer(gl, 10, 10), { message }, `text layer: ${name}`);
    }
  }
  assert.throws(() => new WebGlTextLayer(fakeGl({ createTexture: () => null }), 10, 10), {
    message: 'createTexture failed',
  });
});

test('the test renderer needs its own webgl2 context', async () => {
  const { WebGlRenderer } = await loadEngine();
  assert.throws(() => new WebGlRenderer(canvasWith(null)), { name: 'Error', message: '无法获取 WebGL2 上下文' });
  const renderer = new WebGlRenderer(canvasWith(fakeGl(), 800, 600));
  assert.equal(renderer.world_to_screen_x(0, 0), 400);
  renderer.zoom_at(2, 100, 100);
  assert.ok(Math.abs(renderer.screen_to_world_x(100, 100) - -300) < 1e-9);
  renderer.draw_test_scene();
  assert.equal(renderer.draw_call_count(), 2);
  assert.ok(renderer.total_vertex_count() > 0);
  renderer.reset_stats();
  assert.equal(renderer.draw_call_count(), 0);
  renderer.delete();
});

test('a frame reaches the context as uploads and draw calls', async () => {
  const { WebGlEntityLayer } = await loadEngine();
  const gl = fakeGl();
  const layer = new WebGlEntityLayer(canvasWith(gl));
  layer.begin_frame(1, 150, 100, 0.1, 0.1, 0.1);
  layer.add_segment(0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0);
  layer.add_segment(0, 0, 10, 0, 1, 0, 0, 0, 0, 1.6, 0);
  assert.equal(layer.vertex_count(), 56);
  assert.equal(layer.bucket_count(), 2);
  gl.calls.length = 0;
  assert.equal(layer.end_frame(), 2);
  const uploads = gl.calls.filter(([name]) => name === 'bufferData').map((call) => call[2].length);
  assert.deepEqual(uploads, [2 * 7, 54 * 7]);
  const draws = gl.calls.filter(([name]) => name === 'drawArrays').map((call) => call.slice(1));
  assert.deepEqual(draws, [[1, 0, 2], [4, 0, 54]]);
  gl.calls.length = 0;
  assert.equal(layer.present(), 2);
  assert.equal(gl.calls.filter(([name]) => name === 'bufferData').length, 0, 'present reuses the buffers');
  layer.delete();
});

test('bad input is ignored, never thrown', async () => {
  const { WebGlEntityLayer, WebGlTextLayer } = await loadEngine();
  const gl = fakeGl();
  const layer = new WebGlEntityLayer(canvasWith(gl));
  layer.resize(undefined, 'wide');
  layer.resize(0, 0);
  layer.begin_frame(1, 0, 0, 0, 0, 0);
  layer.add_segment(NaN, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0);
  layer.add_segment(0, 0, 1, 1, 1, 1, 1, 0, 0, Infinity, 0);
  assert.equal(layer.has_geometry(), false);
  assert.equal(layer.end_frame(), 0);
  layer.free_resources();
  layer.begin_frame(1, 0, 0, 0, 0, 0);
  layer.add_segment(0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0);
  assert.equal(layer.has_geometry(), false);
  assert.equal(layer.present(), 0);
  layer.delete();

  const text = new WebGlTextLayer(gl, 10, 10);
  text.upload_atlas(null, 2, 2);
  text.upload_atlas(new Uint8Array(3), 2, 2);
  text.upload_atlas(new Uint8Array(4), undefined, 2);
  text.begin_frame(1, 0, 0);
  text.add_glyph(0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1);
  assert.equal(text.glyph_count(), 0, 'no glyph without a good atlas');
  text.upload_atlas([9, 9, 9, 9], 2, 2);
  text.add_glyph(0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1);
  assert.equal(text.glyph_count(), 1);
  const image = gl.calls.filter(([name]) => name === 'texImage2D').at(-1);
  assert.deepEqual([...image.slice(1, 9)], [0x0de1, 0, 0x8229, 2, 2, 0, 0x1903, 0x1401]);
  assert.deepEqual([...image[9]], [9, 9, 9, 9]);
  text.delete();
});

test('glyphs reach the context in texels, divided by the atlas size of the pass; rows go up alone', async () => {
  const { WebGlTextLayer } = await loadEngine();
  const gl = fakeGl();
  const text = new WebGlTextLayer(gl, 10, 10);
  text.upload_atlas(new Uint8Array(16 * 8), 16, 8);
  text.begin_frame(1, 5, 5);
  // Two glyphs; the second has a corner that is not a number and is skipped.
  const quad = [0, 0, 1, 0, 1, 1, 0, 1, 2, 6, 4, 2, 1, 1, 1, 1, 0.5];
  text.add_glyph_quads(new Float64Array([...quad, NaN, ...quad.slice(1), 7]));
  assert.equal(text.glyph_count(), 1);
  gl.calls.length = 0;
  text.update_atlas_rows(new Uint8Array(32).fill(3), 2, 2);
  text.update_atlas_rows(new Uint8Array(32), 7, 2);
  const rows = gl.calls.filter(([name]) => name === 'texSubImage2D');
  assert.equal(rows.length, 1, 'rows past the bottom are not sent');
  assert.deepEqual(rows[0].slice(1, 9), [0x0de1, 0, 0, 2, 16, 2, 0x1903, 0x1401]);
  assert.equal(text.end_frame(), 1);
  const uploaded = gl.calls.find(([name]) => name === 'bufferData')[2];
  assert.deepEqual([...uploaded.slice(2, 4)], [2, 6], 'atlas coordinates in texels');
  const size = gl.calls.filter(([name]) => name === 'uniform2f').at(-1);
  assert.deepEqual(size.slice(2), [16, 8]);
  // The atlas doubles: the kept glyph is drawn with the new size, its texels unchanged.
  text.upload_atlas(new Uint8Array(16 * 16), 16, 16);
  gl.calls.length = 0;
  text.present();
  assert.deepEqual(gl.calls.filter(([name]) => name === 'uniform2f').at(-1).slice(2), [16, 16]);
  text.delete();
});

test('unsupported_types names the thirteen kinds left to the 2D renderer', async () => {
  const { unsupported_types } = await loadEngine();
  assert.deepEqual(JSON.parse(unsupported_types()), ['Text', 'MText', 'Dimension', 'Hatch', 'Solid', 'Wipeout',
    'Tolerance', 'Underlay', 'ViewportRect', 'Leader', 'MLeader', 'Table', 'Field']);
});
