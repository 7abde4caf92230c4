// Collects a frame's segments and triangles by style on the page and hands
// each style's run to the GPU layer in one call: a call into the engine per
// segment costs more than the segment itself. Runs go out in the order their
// styles were first seen, so the layers' buckets keep that order. Segments
// go out whenever a run is full, so the runs keep their buffers at a
// bounded size instead of growing with the drawing (a million records made
// buffers of hundreds of megabytes, copied at every doubling).
import type { WebGlEntityLayer, WebGlFillLayer } from '../../engine/engineModule';
import type { TriangleSink } from './annotations';
import type { SegmentSink } from './tessellate';

/** Numbers a run of segments holds before every run is sent on. */
export const RUN_NUMBERS = 5 * 65_536;

class Run {
  data = new Float64Array(1024);
  length = 0;
  constructor(readonly style: readonly number[]) {}

  reserve(n: number): Float64Array {
    if (this.length + n > this.data.length) {
      const grown = new Float64Array(Math.max(this.data.length * 2, this.length + n));
      grown.set(this.data.subarray(0, this.length));
      this.data = grown;
    }
    return this.data;
  }
}

class Runs {
  private readonly runs = new Map<string, Run>();
  private current: Run | null = null;

  /** The run of a style (`style` may be reused by the caller); the last one is kept so a record's segments skip the lookup. */
  of(style: readonly number[]): Run {
    const c = this.current;
    if (c && c.style.length === style.length && c.style.every((v, i) => Object.is(v, style[i]))) return c;
    const key = style.join(',');
    let run = this.runs.get(key);
    if (!run) {
      run = new Run(style.slice());
      this.runs.set(key, run);
    }
    this.current = run;
    return run;
  }

  /** Whether no run holds anything. */
  get empty(): boolean {
    for (const run of this.runs.values()) if (run.length > 0) return false;
    return true;
  }

  drain(send: (data: Float64Array, style: readonly number[]) => void): void {
    for (const run of this.runs.values()) {
      if (run.length === 0) continue;
      send(run.data.subarray(0, run.length), run.style);
      run.length = 0;
    }
  }
}

export class SegmentBatch implements SegmentSink {
  private readonly runs = new Runs();
  private readonly style = [0, 0, 0, 0, 0, 0];

  constructor(private readonly layer: Pick<WebGlEntityLayer, 'add_segments' | 'add_join'>) {}

  add_segment(x1: number, y1: number, x2: number, y2: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number): void {
    const s = this.style;
    s[0] = r;
    s[1] = g;
    s[2] = b;
    s[3] = dash;
    s[4] = gap;
    s[5] = width;
    let run = this.runs.of(s);
    if (run.length + 5 > RUN_NUMBERS) {
      this.flush();
      run = this.runs.of(s);
    }
    const data = run.reserve(5);
    const i = run.length;
    data[i] = x1;
    data[i + 1] = y1;
    data[i + 2] = x2;
    data[i + 3] = y2;
    data[i + 4] = dist;
    run.length += 5;
  }

  add_join(x: number, y: number, inDx: number, inDy: number, outDx: number, outDy: number, r: number, g: number, b: number, dash: number, gap: number, width: number, dist: number, miter: boolean): void {
    // Joins are few (thick lines only); sending what is held first keeps the order of the buckets.
    this.flush();
    this.layer.add_join(x, y, inDx, inDy, outDx, outDy, r, g, b, dash, gap, width, dist, miter);
  }

  flush(): void {
    this.runs.drain((data, [r, g, b, dash, gap, width]) => this.layer.add_segments(data, r!, g!, b!, dash!, gap!, width!));
  }
}

export class TriangleBatch implements TriangleSink {
  private readonly runs = new Runs();
  private readonly style = [0, 0, 0, 0];

  constructor(private readonly layer: Pick<WebGlFillLayer, 'add_triangles'>) {}

  add_list(triangles: Float64Array, r: number, g: number, b: number, a: number): void {
    const s = this.style;
    s[0] = r;
    s[1] = g;
    s[2] = b;
    s[3] = a;
    const run = this.runs.of(s);
    const n = triangles.length - (triangles.length % 6);
    run.reserve(n).set(n === triangles.length ? triangles : triangles.subarray(0, n), run.length);
    run.length += n;
  }

  get empty(): boolean {
    return this.runs.empty;
  }

  flush(): void {
    this.runs.drain((data, [r, g, b, a]) => this.layer.add_triangles(data, r!, g!, b!, a!));
  }
}
