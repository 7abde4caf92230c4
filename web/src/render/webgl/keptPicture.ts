// The GPU canvas's last picture, kept for pans. Showing the kept geometry
// with a new view makes the GPU rasterise every segment, fill and glyph
// again; where WebGL runs on the CPU (SwiftShader) that costs as much as the
// first frame. A pan by whole device pixels instead copies the picture into a
// texture, draws it back moved, and leaves the caller to draw only the
// strips that came into view, each under a scissor. Any other change (a
// zoom, part of a pixel, a new frame not yet shown, a resize) is drawn whole.
// The picture without the selection's highlight is kept the same way, so a
// change of selection puts it back with one copy instead of drawing every
// record again.
import type { Box } from '../../geometry/spaces';
import { panShift } from '../canvas/panShift';

export interface ShownView {
  scale: number;
  offsetX: number;
  offsetY: number;
}

const sameShown = (a: ShownView | null, b: ShownView): boolean => a !== null && a.scale === b.scale && a.offsetX === b.offsetX && a.offsetY === b.offsetY;

/** A rectangle of the drawing buffer in GL window coordinates (origin at the lower left). */
export interface BufferRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

const VERTEX = `#version 300 es
void main() {
  // One triangle over the whole buffer.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}`;

// Texels are fetched, not filtered: the picture moves by whole pixels and
// keeps its exact values (premultiplied, as the canvas holds them).
const FRAGMENT = `#version 300 es
precision highp float;
precision highp int;
uniform highp sampler2D u_picture;
uniform ivec2 u_shift;
out vec4 color;
void main() {
  ivec2 source = ivec2(gl_FragCoord.xy) - u_shift;
  ivec2 size = textureSize(u_picture, 0);
  if (any(lessThan(source, ivec2(0))) || any(greaterThanEqual(source, size))) color = vec4(0.0);
  else color = texelFetch(u_picture, source, 0);
}`;

function compile(gl: WebGL2RenderingContext, kind: number, source: string): WebGLShader | null {
  const shader = gl.createShader(kind);
  if (!shader) return null;
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  return shader;
}

export class KeptPicture {
  /** The view the drawing buffer shows, or null when what it shows is not known to be whole. */
  private shown: ShownView | null = null;
  private texture: WebGLTexture | null = null;
  private textureSize = { width: 0, height: 0 };
  /** The picture without highlight, and the view it was kept at (null: none kept). */
  private baseTexture: WebGLTexture | null = null;
  private baseTextureSize = { width: 0, height: 0 };
  private baseView: ShownView | null = null;
  private copyChecked = false;
  private copyFails = false;
  private readonly shiftAt: WebGLUniformLocation | null;

  private constructor(
    private readonly gl: WebGL2RenderingContext,
    private readonly program: WebGLProgram,
    private readonly vertexArray: WebGLVertexArrayObject,
  ) {
    this.shiftAt = gl.getUniformLocation(program, 'u_shift');
    gl.useProgram(program);
    gl.uniform1i(gl.getUniformLocation(program, 'u_picture'), 0);
    gl.useProgram(null);
  }

  /** The kept picture on `gl`, or null when the context cannot give one (pans are then drawn whole). */
  static create(gl: WebGL2RenderingContext | null | undefined): KeptPicture | null {
    if (!gl || typeof gl.createProgram !== 'function' || typeof gl.copyTexSubImage2D !== 'function') return null;
    try {
      const vertex = compile(gl, gl.VERTEX_SHADER, VERTEX);
      const fragment = compile(gl, gl.FRAGMENT_SHADER, FRAGMENT);
      const program = gl.createProgram();
      const vertexArray = gl.createVertexArray();
      if (!vertex || !fragment || !program || !vertexArray) return null;
      gl.attachShader(program, vertex);
      gl.attachShader(program, fragment);
      gl.linkProgram(program);
      gl.deleteShader(vertex);
      gl.deleteShader(fragment);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        gl.deleteProgram(program);
        gl.deleteVertexArray(vertexArray);
        return null;
      }
      return new KeptPicture(gl, program, vertexArray);
    } catch {
      return null;
    }
  }

  /** The drawing buffer now shows `view` whole (a frame built, or shown whole or moved). */
  showing(view: ShownView): void {
    this.shown = { scale: view.scale, offsetX: view.offsetX, offsetY: view.offsetY };
  }

  /** Whether the drawing buffer is known to show the last picture whole with `view`. */
  isShowing(view: ShownView): boolean {
    return sameShown(this.shown, view);
  }

  /** What the buffer shows is no longer known (a resize emptied it). */
  forget(): void {
    this.shown = null;
  }

  /** Keeps what the buffer shows now as the picture without highlight at `view`; false when it cannot be copied. */
  keepBase(view: ShownView): boolean {
    const gl = this.gl;
    this.baseView = null;
    const width = gl.drawingBufferWidth;
    const height = gl.drawingBufferHeight;
    if (this.copyFails || width !== gl.canvas.width || height !== gl.canvas.height) return false;
    this.baseTexture ??= gl.createTexture();
    if (!this.baseTexture) return false;
    if (!this.copyInto(this.baseTexture, this.baseTextureSize, width, height)) return false;
    this.baseView = { scale: view.scale, offsetX: view.offsetX, offsetY: view.offsetY };
    return true;
  }

  /** Whether a picture without highlight is kept for `view`. */
  hasBase(view: ShownView): boolean {
    return sameShown(this.baseView, view);
  }

  /** Puts the kept picture without highlight back in the buffer, whole; false when none is kept for `view`. */
  restoreBase(view: ShownView): boolean {
    if (!this.hasBase(view) || !this.baseTexture) return false;
    const gl = this.gl;
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.baseTexture);
    this.drawTexture(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    return true;
  }

  /** The picture without highlight no longer matches (new geometry, another view, a resize). */
  forgetBase(): void {
    this.baseView = null;
  }

  /**
   * Draws the shown picture moved to `view` and answers the strips the
   * caller still has to draw (device pixels, y down, and the same as GL
   * window rectangles); null, with nothing
   * drawn, when the picture cannot be moved: the caller draws whole.
   */
  moveTo(view: ShownView): { strips: Box[]; rects: BufferRect[] } | null {
    const shown = this.shown;
    const gl = this.gl;
    if (!shown || this.copyFails || Math.abs(shown.scale - view.scale) >= 1e-9) return null;
    const width = gl.drawingBufferWidth;
    const height = gl.drawingBufferHeight;
    // A canvas larger than the GPU allows has a smaller buffer than the view expects.
    if (width !== gl.canvas.width || height !== gl.canvas.height) return null;
    const shift = panShift(shown, view, width, height);
    if (!shift) return null;
    this.shown = null;
    if (!this.copyBuffer(width, height)) return null;
    // The copy left the texture bound on unit 0, which the sampler reads (set once when made).
    // The buffer's rows run upwards: a move down the screen is a negative y.
    this.drawTexture(shift.sx, -shift.sy, width, height);
    const rects = shift.strips.map((s) => ({ x: s.minX, y: height - s.maxY, width: s.maxX - s.minX, height: s.maxY - s.minY }));
    return { strips: shift.strips, rects };
  }

  /** The texture bound on unit 0 drawn over the whole buffer, moved by (sx, sy) pixels, replacing what was there. */
  private drawTexture(sx: number, sy: number, width: number, height: number): void {
    const gl = this.gl;
    gl.useProgram(this.program);
    gl.bindVertexArray(this.vertexArray);
    gl.uniform2i(this.shiftAt, sx, sy);
    gl.viewport(0, 0, width, height);
    gl.disable(gl.SCISSOR_TEST);
    gl.disable(gl.BLEND);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    // The layers bind their own program, arrays and textures and set their viewport and blending for each draw.
    gl.enable(gl.BLEND);
  }

  /** Runs `draw` for each rectangle with drawing (clears included) kept inside it. */
  drawInside(rects: readonly BufferRect[], draw: (i: number) => void): void {
    const gl = this.gl;
    gl.enable(gl.SCISSOR_TEST);
    try {
      rects.forEach((r, i) => {
        gl.scissor(r.x, r.y, r.width, r.height);
        draw(i);
      });
    } finally {
      gl.disable(gl.SCISSOR_TEST);
    }
  }

  /** Clears each rectangle to transparent, as a frame's clear under that scissor does. */
  clearInside(rects: readonly BufferRect[]): void {
    const gl = this.gl;
    gl.clearColor(0, 0, 0, 0);
    this.drawInside(rects, () => gl.clear(gl.COLOR_BUFFER_BIT));
  }

  /** The drawing buffer into the pan texture (resolving its samples). */
  private copyBuffer(width: number, height: number): boolean {
    this.texture ??= this.gl.createTexture();
    return this.texture !== null && this.copyInto(this.texture, this.textureSize, width, height);
  }

  /** The drawing buffer into `texture`, left bound on unit 0 (`size` is what the texture was made for). */
  private copyInto(texture: WebGLTexture, size: { width: number; height: number }, width: number, height: number): boolean {
    const gl = this.gl;
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, texture);
    if (size.width !== width || size.height !== height) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      size.width = width;
      size.height = height;
    }
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    if (this.copyChecked) {
      gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
      return true;
    }
    // The first copy is checked once (an error query waits for the GPU): a
    // context that cannot copy its buffer pans by drawing whole from then on.
    for (let i = 0; i < 8 && gl.getError() !== gl.NO_ERROR; i++);
    gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    this.copyChecked = true;
    this.copyFails = gl.getError() !== gl.NO_ERROR;
    return !this.copyFails;
  }

  dispose(): void {
    const gl = this.gl;
    this.shown = null;
    try {
      if (this.texture) gl.deleteTexture(this.texture);
      if (this.baseTexture) gl.deleteTexture(this.baseTexture);
      gl.deleteVertexArray(this.vertexArray);
      gl.deleteProgram(this.program);
    } catch {
      // a lost context has nothing left to free
    }
    this.texture = null;
    this.baseTexture = null;
    this.baseView = null;
  }
}
