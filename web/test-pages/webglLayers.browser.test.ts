// The engine's GPU layers in headless Chromium, whose WebGL 2 runs on
// SwiftShader: the counts of the layers' documented cases, and chosen pixels
// of drawn segments, dashes, fills and glyphs read back from the canvas.
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { bundle, launch } from './browser';
import { serveDist, type ServedPage } from './staticServer';
import type { Rgba } from './webglLayersFixture';

let served: ServedPage;
let browser: Browser;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  served = await serveDist({
    '/webgl.html': {
      type: 'text/html; charset=utf-8',
      body: '<!doctype html><html><body style="margin:0"><script src="/webgl-fixture.js"></script></body></html>',
    },
    '/webgl-fixture.js': { type: 'text/javascript', body: await bundle(join(__dirname, 'webglLayersFixture.ts')) },
  });
  browser = await launch();
  page = await browser.newPage({ deviceScaleFactor: 1 });
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  await page.goto(`${served.url}/webgl.html`);
  await page.evaluate(() => window.webglFixture.module().then(() => undefined));
});

afterAll(async () => {
  await browser?.close();
  await served?.close();
});

beforeEach(async () => {
  const available = await page.evaluate(() => window.webglFixture.webgl2Available());
  if (!available) {
    throw new Error('WebGL2 context unavailable: headless Chromium needs --use-angle=swiftshader --enable-unsafe-swiftshader');
  }
  expect(pageErrors).toEqual([]);
});

const TRANSPARENT: Rgba = [0, 0, 0, 0];
const near = (actual: Rgba, expected: Rgba, tolerance = 40) =>
  actual.every((v, i) => Math.abs(v - (expected[i] ?? 0)) <= tolerance);

function expectColour(actual: Rgba, expected: Rgba, what: string) {
  expect(near(actual, expected), `${what}: ${actual.join(',')} should be ${expected.join(',')}`).toBe(true);
}

describe('the layers count what they are given', () => {
  it('follows the documented cases', async () => {
    const counts = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(64, 64));
      const frame = () => layer.begin_frame(1, 32, 32, 0.07, 0.07, 0.1);
      frame();
      layer.add_segment(-10, 0, 10, 0, 1, 0, 0, 0, 0, 1.5, 0);
      const width15 = layer.vertex_count();
      frame();
      layer.add_segment(-10, 0, 10, 0, 1, 0, 0, 0, 0, 1.6, 0);
      const width16 = layer.vertex_count();
      frame();
      layer.add_segment(-10, 0, 10, 0, 1, 0, 0, 2, 1, 1, 0);
      layer.add_segment(-10, 5, 10, 5, 1, 0, 0, 3, 1, 1, 0);
      const dashBuckets = layer.bucket_count();
      const dashDraws = layer.end_frame();
      layer.add_segment(-10, 5, 10, 5, 1, 0, 0, 3, 1, 1, 0);
      const afterEnd = layer.vertex_count();
      frame();
      layer.add_segment(5, 5, 5, 5, 1, 0, 0, 0, 0, 4, 0);
      const zeroLength = layer.has_geometry();
      const text = new m.WebGlTextLayer(layer.context(), 64, 64);
      text.upload_atlas(new Uint8Array(3), 2, 2);
      text.begin_frame(1, 32, 32);
      text.add_glyph(0, 0, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1, 1);
      const shortAtlas = [text.glyph_count(), text.end_frame()];
      const unsupported = JSON.parse(m.unsupported_types()) as string[];
      text.delete();
      layer.delete();
      return { width15, width16, dashBuckets, dashDraws, afterEnd, zeroLength, shortAtlas, unsupported: unsupported.length };
    });
    expect(counts).toEqual({
      width15: 2,
      width16: 54,
      dashBuckets: 2,
      dashDraws: 2,
      afterEnd: 4,
      zeroLength: false,
      shortAtlas: [0, 0],
      unsupported: 13,
    });
  });

  it('keeps a 1 × 1 buffer when resized to 0 × 0', async () => {
    const viewport = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(64, 64));
      layer.resize(0, 0);
      layer.begin_frame(1, 0, 0, 0, 0, 0);
      layer.add_segment(0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0);
      layer.end_frame();
      const gl = layer.context();
      const answer = Array.from(gl.getParameter(gl.VIEWPORT) as Int32Array);
      layer.delete();
      return answer;
    });
    expect(viewport).toEqual([0, 0, 1, 1]);
  });

  it('fails with the documented texts where WebGL 2 cannot be had', async () => {
    const messages = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const messageOf = (make: () => unknown) => {
        try {
          make();
          return 'no error';
        } catch (error) {
          return error instanceof Error ? error.message : String(error);
        }
      };
      const flat = f.canvas(10, 10);
      flat.getContext('2d');
      return [messageOf(() => new m.WebGlEntityLayer(flat)), messageOf(() => new m.WebGlRenderer(flat))];
    });
    expect(messages).toEqual(['WebGL2 context unavailable', '无法获取 WebGL2 上下文']);
  });

  it('takes nothing and throws nothing once the context is lost', async () => {
    const answers = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(32, 32));
      const fill = new m.WebGlFillLayer(layer.context(), 32, 32);
      layer.context().getExtension('WEBGL_lose_context')?.loseContext();
      layer.begin_frame(1, 0, 0, 0, 0, 0);
      layer.add_segment(0, 0, 10, 10, 1, 1, 1, 0, 0, 3, 0);
      fill.begin_frame(1, 0, 0);
      fill.add_triangle(0, 0, 1, 0, 0, 1, 1, 1, 1, 1);
      const answer = [layer.is_context_lost(), fill.is_context_lost(), layer.has_geometry(), fill.has_geometry(),
        layer.end_frame(), layer.present(), fill.end_frame()];
      layer.free_resources();
      fill.free_resources();
      fill.delete();
      layer.delete();
      return answer;
    });
    expect(answers).toEqual([true, true, false, false, 0, 0, 0]);
  });
});

describe('the layers draw', () => {
  // A 200 × 100 canvas at scale 1 with the world origin at its bottom-left
  // corner: world (x, y) is device pixel (x, 100 − y).
  it('draws thin and thick segments, round caps and world-space dashes', async () => {
    const pixels = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(200, 100));
      layer.begin_frame(1, 0, 100, 0, 0, 0);
      layer.add_segment(10, 79.5, 190, 79.5, 1, 0, 0, 0, 0, 1, 0);
      layer.add_segment(20, 50, 100, 50, 0, 0, 1, 0, 0, 9, 0);
      layer.add_segment(110, 30, 150, 30, 0, 1, 0, 10, 10, 6, 0);
      layer.add_segment(150, 30, 190, 30, 0, 1, 0, 10, 10, 6, 40);
      layer.end_frame();
      const gl = layer.context();
      const at = (x: number, y: number) => f.pixel(gl, x, y);
      const answer = {
        thinOn: at(100, 20), thinOff: at(100, 24),
        thickInside: at(60, 47), thickOutside: at(60, 56), capInside: at(17, 50), capOutside: at(14, 50),
        dash: at(115, 70), gap: at(125, 70), dashAfterVertex: at(155, 70), gapAfterVertex: at(165, 70),
      };
      layer.delete();
      return answer;
    });
    expectColour(pixels.thinOn, [255, 0, 0, 255], 'thin line');
    expectColour(pixels.thinOff, TRANSPARENT, 'beside the thin line');
    expectColour(pixels.thickInside, [0, 0, 255, 255], 'inside a 9 px line');
    expectColour(pixels.thickOutside, TRANSPARENT, 'outside a 9 px line');
    expectColour(pixels.capInside, [0, 0, 255, 255], 'inside the round cap');
    expectColour(pixels.capOutside, TRANSPARENT, 'beyond the round cap');
    expectColour(pixels.dash, [0, 255, 0, 255], 'a dash');
    expectColour(pixels.gap, TRANSPARENT, 'a gap');
    expectColour(pixels.dashAfterVertex, [0, 255, 0, 255], 'a dash carried across a vertex');
    expectColour(pixels.gapAfterVertex, TRANSPARENT, 'a gap carried across a vertex');
  });

  it('draws fills and glyphs, and the three layers again after a pan', async () => {
    const pixels = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(200, 100));
      const gl = layer.context();
      const fill = new m.WebGlFillLayer(gl, 200, 100);
      const text = new m.WebGlTextLayer(gl, 200, 100);
      layer.begin_frame(1, 0, 100, 0, 0, 0);
      fill.begin_frame(1, 0, 100);
      text.begin_frame(1, 0, 100);
      fill.add_triangle(10, 10, 90, 10, 50, 90, 1, 1, 0, 1);
      // A distance field whose left half is outside the glyph and right half inside.
      text.upload_atlas(new Uint8Array([0, 255]), 2, 1);
      text.add_glyph(110, 10, 190, 90, 0, 0, 1, 1, 1, 0, 1, 1, 0.1);
      layer.add_segment(0, 95.5, 200, 95.5, 0, 1, 1, 0, 0, 1, 0);
      fill.end_frame();
      layer.end_frame();
      text.end_frame();
      const at = (x: number, y: number) => f.pixel(gl, x, y);
      const built = { fill: at(50, 50), outsideFill: at(5, 50), glyphOutside: at(120, 50), glyphInside: at(180, 50), line: at(100, 4) };
      for (const l of [layer, fill, text]) l.set_view(1, 10, 100);
      layer.present();
      fill.present();
      text.present();
      const panned = { fill: at(60, 50), line: at(100, 4), glyphInside: at(189, 50), leftOfFill: at(15, 88) };
      text.upload_atlas(new Uint8Array(1), 2, 1);
      text.begin_frame(1, 0, 100);
      text.add_glyph(110, 10, 190, 90, 0, 0, 1, 1, 1, 0, 1, 1, 0.1);
      const glyphsWithShortAtlas = text.glyph_count();
      for (const l of [text, fill, layer]) l.delete();
      return { built, panned, glyphsWithShortAtlas };
    });
    expectColour(pixels.built.fill, [255, 255, 0, 255], 'inside the fill');
    expectColour(pixels.built.outsideFill, TRANSPARENT, 'outside the fill');
    expectColour(pixels.built.glyphOutside, TRANSPARENT, 'the outside half of the glyph');
    expectColour(pixels.built.glyphInside, [255, 0, 255, 255], 'the inside half of the glyph');
    expectColour(pixels.built.line, [0, 255, 255, 255], 'the line over the fills');
    expectColour(pixels.panned.fill, [255, 255, 0, 255], 'the fill after the pan');
    expectColour(pixels.panned.line, [0, 255, 255, 255], 'the line after the pan');
    expectColour(pixels.panned.glyphInside, [255, 0, 255, 255], 'the glyph after the pan');
    expectColour(pixels.panned.leftOfFill, TRANSPARENT, 'where the fill was before the pan');
    expect(pixels.glyphsWithShortAtlas).toBe(0);
  });

  it('draws millimetre detail near survey coordinates as it does near the origin', async () => {
    const result = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const scale = 1000; // device pixels per unit
      const draw = (x0: number, y0: number) => {
        const layer = new m.WebGlEntityLayer(f.canvas(100, 100));
        // Centre the view on (x0, y0); lines fall on pixel centres.
        layer.begin_frame(scale, 50 - x0 * scale, 50 + y0 * scale, 0, 0, 0);
        for (let i = -9; i <= 9; i++) {
          const x = x0 + 0.0005 + 0.005 * i;
          layer.add_segment(x, y0 - 0.03, x, y0 + 0.03, 1, 1, 1, 0, 0, 1, 0);
          layer.add_segment(x + 0.002, y0 - 0.04, x + 0.002, y0 - 0.035, 1, 0.5, 0, 0, 0, 3, 0);
        }
        layer.end_frame();
        const pixels = f.pixels(layer.context());
        layer.delete();
        return pixels;
      };
      const nearOrigin = draw(0.25, 0.5);
      const survey = draw(1_000_000.25, 1_000_000.5);
      let differing = 0;
      for (let i = 0; i < nearOrigin.length; i++) if (nearOrigin[i] !== survey[i]) differing++;
      let lit = 0;
      for (let i = 3; i < nearOrigin.length; i += 4) if ((nearOrigin[i] ?? 0) > 0) lit++;
      return { differing, lit };
    });
    expect(result.lit).toBeGreaterThan(19 * 50);
    expect(result.differing).toBe(0);
  });

  it('presents every segment of one big style after a pan', async () => {
    const result = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const layer = new m.WebGlEntityLayer(f.canvas(200, 100));
      layer.begin_frame(1, 0, 100, 0, 0, 0);
      // 300,000 segments, 1,500 on each of 200 pixel columns.
      for (let i = 0; i < 300_000; i++) {
        const x = Math.floor(i / 1500) + 0.5;
        layer.add_segment(x, 0, x, 100, 1, 0, 0, 0, 0, 1, 0);
      }
      const built = layer.end_frame();
      layer.set_view(1, 10, 100);
      const presented = layer.present();
      const gl = layer.context();
      const answer = {
        buckets: layer.bucket_count(),
        built,
        presented,
        firstChunk: f.pixel(gl, 15, 50),
        middle: f.pixel(gl, 100, 50),
        lastChunk: f.pixel(gl, 195, 50),
        uncovered: f.pixel(gl, 5, 50),
      };
      layer.delete();
      return answer;
    });
    expect(result.buckets).toBe(1);
    expect(result.built).toBe(5);
    expect(result.presented).toBe(5);
    expectColour(result.firstChunk, [255, 0, 0, 255], 'a column from the first chunk');
    expectColour(result.middle, [255, 0, 0, 255], 'a column from a middle chunk');
    expectColour(result.lastChunk, [255, 0, 0, 255], 'a column from the last chunk');
    expectColour(result.uncovered, TRANSPARENT, 'left of the panned drawing');
  });

  it('runs the test renderer on a canvas of its own', async () => {
    const result = await page.evaluate(async () => {
      const f = window.webglFixture;
      const m = await f.module();
      const canvas = f.canvas(200, 100);
      const renderer = new m.WebGlRenderer(canvas);
      renderer.draw_test_scene();
      const gl = canvas.getContext('webgl2') as WebGL2RenderingContext;
      const answer = { draws: renderer.draw_call_count(), redTriangle: f.pixel(gl, 55, 20) };
      renderer.delete();
      return answer;
    });
    expect(result.draws).toBe(2);
    expectColour(result.redTriangle, [255, 0, 0, 255], 'the scene\'s red triangle');
  });
});
