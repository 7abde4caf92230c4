// The highlight's strokes as thin lines. A selected record is drawn at least
// 2 CSS pixels wide, which the line layer builds as triangles with round
// caps: 54 vertices a segment, all kept in the engine's memory and sent to
// the GPU, for a highlight of tens of thousands of records hundreds of
// megabytes. Up to a few device pixels the same band is covered by one-pixel
// lines side by side, a device pixel apart, at 2 vertices each; the caps
// and joins such a narrow stroke would get cannot be told apart from none.
import type { SegmentSink } from './tessellate';

/** The widest stroke (device pixels) drawn as one-pixel lines. */
export const MOST_THIN_LINES = 4;

const split = (width: number) => width > 1.5 && Math.round(width) <= MOST_THIN_LINES;

export class ThinStrokes implements SegmentSink {
  /** `worldPerPixel`: drawing units per device pixel of the view the strokes are built for. */
  constructor(
    private readonly sink: SegmentSink,
    private readonly worldPerPixel: number,
  ) {}

  add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number): void {
    if (!split(width)) {
      this.sink.add_segment(x1, y1, x2, y2, r, g, b, dash, gap, width, dist);
      return;
    }
    const length = Math.hypot(x2 - x1, y2 - y1);
    // As a thick segment, one of no length draws nothing.
    if (!(length >= 1e-12)) return;
    const nx = (-(y2 - y1) / length) * this.worldPerPixel;
    const ny = ((x2 - x1) / length) * this.worldPerPixel;
    const lines = Math.round(width);
    for (let i = 0; i < lines; i++) {
      const k = i - (lines - 1) / 2;
      this.sink.add_segment(x1 + nx * k, y1 + ny * k, x2 + nx * k, y2 + ny * k, r, g, b, dash, gap, 1, dist);
    }
  }

  add_join(x: number, y: number, inDx: number, inDy: number, outDx: number, outDy: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number, miter: boolean): void {
    if (!split(width)) this.sink.add_join(x, y, inDx, inDy, outDx, outDy, r, g, b, dash, gap, width, dist, miter);
  }

  drawsJoins(width: number): boolean {
    return !split(width) && (this.sink.drawsJoins?.(width) ?? true);
  }
}
