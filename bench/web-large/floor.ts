// What opening a large drawing costs on this machine before the page does any
// work of its own: the browser reading the chosen file, parsing the JSON
// section of the display list the engine writes for it, and the GPU drawing
// as many one-pixel segments as the whole picture sends, on a context like
// the page's (antialiased, its picture kept) and, beside it, on one without
// antialiasing. Set beside run.ts's `engine.load` (the same drawing), these
// give the least a first picture can take here.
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
 * drawn in batches of the page's size and timed to a read of one pixel
 * (which waits for the picture). Each run after a first, untimed one.
 */
function drawSegments(page: Page, count: number, antialias: boolean, times: number): Promise<number[]> {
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
      gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\nin vec2 a_position;\nin vec4 a_color;\nout vec4 v_color;\nvoid main() { gl_Position = vec4(a_position, 0.0, 1.0); v_color = a_color; }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\nprecision highp float;\nin vec4 v_color;\nout vec4 color;\nvoid main() { color = v_color; }'));
      gl.linkProgram(program);
      gl.useProgram(program);
      // Position and colour per vertex, as the page's line layer sends them.
      const stride = 6;
      const data = new Float32Array(count * 2 * stride);
      const columns = 500;
      const rows = Math.max(1, Math.ceil(count / columns));
      for (let i = 0; i < count; i++) {
        const x = ((i % columns) / columns) * 2 - 1;
        const y = (Math.floor(i / columns) / rows) * 2 - 1;
        const at = i * 2 * stride;
        data.set([x, y, 1, 1, 1, 1, x + 3 / canvas.width, y + 1 / canvas.height, 1, 1, 1, 1], at);
      }
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
      gl.bindVertexArray(gl.createVertexArray());
      const position = gl.getAttribLocation(program, 'a_position');
      const color = gl.getAttribLocation(program, 'a_color');
      gl.enableVertexAttribArray(position);
      gl.vertexAttribPointer(position, 2, gl.FLOAT, false, stride * 4, 0);
      gl.enableVertexAttribArray(color);
      gl.vertexAttribPointer(color, 4, gl.FLOAT, false, stride * 4, 8);
      const batch = 131_072;
      const pixel = new Uint8Array(4);
      const ms: number[] = [];
      for (let run = 0; run <= times; run++) {
        const t = performance.now();
        gl.clear(gl.COLOR_BUFFER_BIT);
        for (let first = 0; first < count * 2; first += batch) gl.drawArrays(gl.LINES, first, Math.min(batch, count * 2 - first));
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        if (run > 0) ms.push(performance.now() - t);
      }
      return ms;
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
  console.log(
    JSON.stringify(
      {
        entities,
        dxfMB: round(dxf.length / 1e6),
        listJsonMB: round(list.text.length / 1e6),
        segments,
        readMs: round(median(read)),
        parseListMs: round(median(parse)),
        drawAntialiasedMs: round(median(antialiased)),
        drawAliasedMs: round(median(aliased)),
        perSegmentUs: { antialiased: +((median(antialiased) * 1000) / segments).toFixed(2), aliased: +((median(aliased) * 1000) / segments).toFixed(2) },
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
