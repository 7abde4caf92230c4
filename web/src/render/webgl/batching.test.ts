import { describe, expect, it } from 'vitest';
import { RUN_NUMBERS, SegmentBatch, TriangleBatch } from './batching';

function recorder() {
  const calls: string[] = [];
  const layer = {
    add_segments: (data: Float64Array, ...style: number[]) => calls.push(`segments ${style.join(' ')}: ${[...data].join(' ')}`),
    add_join: (...args: unknown[]) => calls.push(`join ${args[6]}`),
    add_triangles: (data: Float64Array, ...colour: number[]) => calls.push(`triangles ${colour.join(' ')}: ${data.length / 6}`),
  };
  return { layer, calls };
}

describe('batches', () => {
  it('one call per style, in the order the styles were first seen, and nothing held after a flush', () => {
    const { layer, calls } = recorder();
    const batch = new SegmentBatch(layer);
    batch.add_segment(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0);
    batch.add_segment(0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0);
    batch.add_segment(1, 0, 2, 0, 1, 0, 0, 0, 0, 1, 1);
    batch.flush();
    batch.flush();
    expect(calls).toEqual(['segments 1 0 0 0 0 1: 0 0 1 0 0 1 0 2 0 1', 'segments 0 1 0 0 0 1: 0 0 0 1 0']);
  });

  it('a full run sends every run on, in the order their styles were first seen, and starts again', () => {
    const sent: string[] = [];
    const layer = {
      add_segments: (data: Float64Array, r: number) => sent.push(`${r}: ${data.length / 5} from ${data[0]}`),
      add_join: () => undefined,
    };
    const batch = new SegmentBatch(layer);
    const full = RUN_NUMBERS / 5;
    batch.add_segment(-1, 0, 0, 0, 0.5, 0, 0, 0, 0, 1, 0);
    for (let i = 0; i < full + 3; i++) batch.add_segment(i, 0, i + 1, 0, 1, 0, 0, 0, 0, 1, 0);
    batch.flush();
    expect(sent).toEqual([`0.5: 1 from -1`, `1: ${full} from 0`, `1: 3 from ${full}`]);
  });

  it('a join sends what is held first', () => {
    const { layer, calls } = recorder();
    const batch = new SegmentBatch(layer);
    batch.add_segment(0, 0, 1, 0, 0.5, 0, 0, 0, 0, 4, 0);
    batch.add_join(1, 0, 1, 0, 0, 1, 0.5, 0, 0, 0, 0, 4, 1, false);
    batch.add_segment(1, 0, 1, 1, 0.5, 0, 0, 0, 0, 4, 1);
    batch.flush();
    expect(calls).toEqual(['segments 0.5 0 0 0 0 4: 0 0 1 0 0', 'join 0.5', 'segments 0.5 0 0 0 0 4: 1 0 1 1 1']);
  });

  it('triangles by colour, growing past the first buffer, a short group cut', () => {
    const { layer, calls } = recorder();
    const batch = new TriangleBatch(layer);
    for (let i = 0; i < 500; i++) batch.add_list(Float64Array.of(i, 0, i + 1, 0, i, 1, 5), i % 2, 0, 0, 1);
    batch.flush();
    expect(calls).toEqual(['triangles 0 0 0 1: 250', 'triangles 1 0 0 1: 250']);
  });
});
