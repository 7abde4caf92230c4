import { describe, expect, it } from 'vitest';
import { ThinStrokes } from './highlightStrokes';

/** What reaches the line layer: each segment as x1 y1 x2 y2 width, and each join's width. */
function strokes(worldPerPixel: number) {
  const seen: string[] = [];
  const sink = {
    add_segment: (x1: number, y1: number, x2: number, y2: number, _r: number, _g: number, _b: number, _dash: number, _gap: number, width: number) =>
      seen.push(`${x1} ${y1} ${x2} ${y2} w${width}`),
    add_join: (..._args: unknown[]) => seen.push(`join w${_args[11]}`),
  };
  return { thin: new ThinStrokes(sink, worldPerPixel), seen };
}

describe('ThinStrokes', () => {
  it.each<[string, number, [number, number, number, number], string[]]>([
    ['a thin line passes as it is', 1, [0, 0, 10, 0], ['0 0 10 0 w1']],
    ['2 px: two one-pixel lines half a pixel either side', 2, [0, 0, 10, 0], ['0 -0.5 10 -0.5 w1', '0 0.5 10 0.5 w1']],
    ['3 px: three, the middle one on the line', 3, [0, 0, 0, 10], ['1 0 1 10 w1', '0 0 0 10 w1', '-1 0 -1 10 w1']],
    ['wider than 4 px stays one thick stroke', 5, [0, 0, 10, 0], ['0 0 10 0 w5']],
    ['a segment of no length draws nothing', 2, [3, 3, 3, 3], []],
  ])('%s', (_name, width, [x1, y1, x2, y2], expected) => {
    const { thin, seen } = strokes(1);
    thin.add_segment(x1, y1, x2, y2, 0, 1, 1, 0, 0, width, 0);
    expect(seen).toEqual(expected);
  });

  it('offsets are device pixels in drawing units of the view', () => {
    const { thin, seen } = strokes(0.25);
    thin.add_segment(0, 0, 8, 0, 0, 1, 1, 0, 0, 2, 0);
    expect(seen).toEqual(['0 -0.125 8 -0.125 w1', '0 0.125 8 0.125 w1']);
  });

  it.each([
    [2, []],
    [6, ['join w6']],
  ])('a join of a %s px stroke: %j', (width, expected) => {
    const { thin, seen } = strokes(1);
    thin.add_join(0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, width, 0, false);
    expect(seen).toEqual(expected);
  });
});
