// Page script for the GPU layers' page tests and benchmark: loads the engine
// module from /engine/ and offers small helpers on window.webglFixture.
import type { EngineModule, WebGlLayerExports } from '../src/engine/engineModule';
import { loadEngineInPage } from '../src/engine/loadEngineInPage';

export type Rgba = [number, number, number, number];

export interface WebGlFixture {
  module(): Promise<EngineModule & WebGlLayerExports>;
  /** A fresh canvas of the given size in device pixels, added to the page. */
  canvas(width: number, height: number): HTMLCanvasElement;
  /** Whether a canvas of this browser gives a "webgl2" context at all. */
  webgl2Available(): boolean;
  /** The pixel at (x, y), y counted downwards from the top. */
  pixel(gl: WebGL2RenderingContext, x: number, y: number): Rgba;
  /** Every pixel of the drawing buffer, rows from the bottom. */
  pixels(gl: WebGL2RenderingContext): number[];
}

declare global {
  interface Window {
    webglFixture: WebGlFixture;
  }
}

window.webglFixture = {
  module: () => loadEngineInPage() as Promise<EngineModule & WebGlLayerExports>,
  canvas(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    document.body.appendChild(canvas);
    return canvas;
  },
  webgl2Available: () => document.createElement('canvas').getContext('webgl2') !== null,
  pixel(gl, x, y) {
    const out = new Uint8Array(4);
    gl.readPixels(x, gl.drawingBufferHeight - 1 - y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
    return [out[0] ?? 0, out[1] ?? 0, out[2] ?? 0, out[3] ?? 0];
  },
  pixels(gl) {
    const out = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
    gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, out);
    return Array.from(out);
  },
};
