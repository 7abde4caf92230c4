// What opening a large drawing costs on this machine before the page does any
// work of its own: the browser reading the chosen file, parsing the JSON
// section of the display list the engine writes for it, and the GPU taking
// and drawing as many one-pixel segments as the whole picture sends, in
// vertices of the page's line layer, on a context like the page's
// (antialiased, its picture kept) and, beside it, on one without
// antialiasing. Set beside run.ts's `engine.load` and list write of the same
// drawing, these give the least a first picture can take here.
// Run by hand:
//   cd web && npx vite-node ../bench/web-large/floor.ts [entities] [--segments=N] [--runs=N]
// `--segments` defaults to what run.ts reports the whole picture sends
// (its `gpuWork` vertices / 2): a circle of this drawing is four segments
// at 200,000 entities and one (a dot) at a million.
import type { Page } from 'playwright-core';
import { loadEngine } from '../../packages/cad-wasm/node.mjs';
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';
import { bigDxf } from '../bigDrawing';

const args = process.argv.slice(2);
const option = (name: string) => args.find((a) => a.startsWith(`--${name}=`))?.slice(name.length + 3);
const entities = Number(args.find((a) => /^\d+$/.test(a)) ?? 200_000);
/** Lines are one segment and circles (every fourth entity) four, or one once they are dots. */
const segments = Number(option('segments') ?? (entities >= 1_000_000 ? entities : 1.75 * entities));
const runs = Math.max(1, Number(option('runs') ?? 5));

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const round = (value: number) => Math.round(value);

/** What this bench asks of the engine module. */
interface NodeEngine {
  load_dxf(text: string): string;
  display_list_binary_fast(): Uint8Array;
  delete?(): void;
}

/** The JSON section of the engine's fast binary list of the drawing, as text. */
async function listJson(dxf: string): Promise<{ text: string; engineLoadMs: number; engineListMs: number }> {
  const module = (await loadEngine()) as { CadEngine: new () => NodeEngine };
  const engine = new module.CadEngine();
  let t = performance.now();
  engine.load_dxf(dxf);
  const engineLoadMs = performance.now() - t;
  t = performance.now();
  const bytes: Uint8Array = engine.display_list_binary_fast().slice();
  const engineListMs = performance.now() - t;
  engine.delete?.();
  const header = new DataView(bytes.buffer, bytes.byteOffset, 16);
  const numberBytes = header.getUint32(8, true);
  const jsonBytes = header.getUint32(12, true);
  const text = new TextDecoder().decode(bytes.subarray(16 + numberBytes, 16 + numberBytes + jsonBytes));
  return { text, engineLoadMs, engineListMs };
}

/** File.text() of the drawing chosen as a file, as the page reads it. */
function readFile(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const blob = await (await fetch('/big.dxf')).blob();
    const file = new File([blob], 'big.dxf');
    const t = performance.now();
    await file.text();
    return performance.now() - t;
  });
}

/** TextDecoder (failing on bad UTF-8) and JSON.parse of the list's JSON section, as the page's reader takes it. */
function parseList(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch('/list.json')).arrayBuffer());
    const t = performance.now();
    const entries = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)) as unknown[];
    const ms = performance.now() - t;
    if (!Array.isArray(entries)) throw new Error('the list did not parse');
    return ms;
  });
}

/**
 * Segments about two pixels long, one per grid cell over the whole canvas,
 * in vertices of the page's line layer (position, colour, distance along
 * the line), drawn in batches of the page's size and timed to a read of one
 * pixel (which waits for the picture): the first time with the upload of the
 * vertices, as a first picture pays it, then again from the kept buffer.
 */
function drawSegments(page: Page, count: number, antialias: boolean, times: number): Promise<{ first: number; again: number[] }> {
  return page.evaluate(
    ({ count, antialias, times }) => {
      const canvas = document.createElement('canvas');
      canvas.width = 1260;
      canvas.height = 700;
      document.body.replaceChildren(canvas);
      const gl = canvas.getContext('webgl2', { antialias, preserveDrawingBuffer: true });
      if (!gl) throw new Error('no WebGL 2');
      const shader = (type: number, source: string) => {
        const s = gl.createShader(type)!;
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
      };
      const program = gl.createProgram()!;
      gl.attachShader(
        program,
        shader(gl.VERTEX_SHADER, '#version 300 es\nin vec2 a_position;\nin vec4 a_color;\nin float a_dist;\nout vec4 v_color;\nout float v_dist;\nvoid main() { gl_Position = vec4(a_position, 0.0, 1.0); v_color = a_color; v_dist = a_dist; }'),
      );
      gl.attachShader(
        program,
        shader(gl.FRAGMENT_SHADER, '#version 300 es\nprecision highp float;\nuniform vec2 u_dash;\nin vec4 v_color;\nin float v_dist;\nout vec4 color;\nvoid main() { if (u_dash.x > 0.0 && mod(v_dist, u_dash.x + u_dash.y) > u_dash.x) discard; color = v_color; }'),
      );
      gl.linkProgram(program);
      gl.useProgram(program);
      const stride = 7;
      const data = new Float32Array(count * 2 * stride);
      const columns = 500;
      const rows = Math.max(1, Math.ceil(count / columns));
      for (let i = 0; i < count; i++) {
        const x = ((i % columns) / columns) * 2 - 1;
        const y = (Math.floor(i / columns) / rows) * 2 - 1;
        data.set([x, y, 1, 1, 1, 1, 0, x + 3 / canvas.width, y + 1 / canvas.height, 1, 1, 1, 1, 3], i * 2 * stride);
      }
      gl.bindVertexArray(gl.createVertexArray());
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      const attribute = (name: string, size: number, offset: number) => {
        const at = gl.getAttribLocation(program, name);
        gl.enableVertexAttribArray(at);
        gl.vertexAttribPointer(at, size, gl.FLOAT, false, stride * 4, offset * 4);
      };
      attribute('a_position', 2, 0);
      attribute('a_color', 4, 2);
      attribute('a_dist', 1, 6);
      const batch = 131_072;
      const pixel = new Uint8Array(4);
      const draw = () => {
        gl.clear(gl.COLOR_BUFFER_BIT);
        for (let first = 0; first < count * 2; first += batch) gl.drawArrays(gl.LINES, first, Math.min(batch, count * 2 - first));
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      };
      let t = performance.now();
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      draw();
      const first = performance.now() - t;
      const again: number[] = [];
      for (let run = 0; run < times; run++) {
        t = performance.now();
        draw();
        again.push(performance.now() - t);
      }
      return { first, again };
    },
    { count, antialias, times },
  );
}

const dxf = bigDxf(entities);
const list = await listJson(dxf);
const served = await serveDist({
  '/big.dxf': { type: 'application/dxf', body: dxf },
  '/list.json': { type: 'application/json', body: list.text },
  '/blank.html': { type: 'text/html', body: '<!doctype html><title>floor</title><body></body>' },
});
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  await page.goto(`${served.url}/blank.html`);
  const read: number[] = [];
  const parse: number[] = [];
  for (let i = 0; i < runs; i++) {
    read.push(await readFile(page));
    parse.push(await parseList(page));
  }
  const antialiased = await drawSegments(page, segments, true, runs);
  const aliased = await drawSegments(page, segments, false, runs);
  const us = (ms: number) => +((ms * 1000) / segments).toFixed(2);
  console.log(
    JSON.stringify(
      {
        entities,
        dxfMB: round(dxf.length / 1e6),
        listJsonMB: round(list.text.length / 1e6),
        segments,
        readMs: round(median(read)),
        parseListMs: round(median(parse)),
        // Uploaded and drawn once, as a first picture; then drawn again from the kept buffer.
        firstDrawMs: { antialiased: round(antialiased.first), aliased: round(aliased.first) },
        drawAgainMs: { antialiased: round(median(antialiased.again)), aliased: round(median(aliased.again)) },
        perSegmentUs: { antialiased: us(median(antialiased.again)), aliased: us(median(aliased.again)) },
        nodeEngine: { loadMs: round(list.engineLoadMs), listMs: round(list.engineListMs) },
      },
      null,
      2,
    ),
  );
} finally {
  await browser.close();
  await served.close();
}
