import { describe, expect, it } from 'vitest';
import { plotElements } from './plotElements';
import { pdfOperators } from './pdfPlot';
import type { PlotEntity } from './plotEntity';

const AREA = { minX: 0, minY: 0, maxX: 100, maxY: 100 };
const DIM = {} as Parameters<typeof plotElements>[2];
const line = (id: string, clip?: object, insert?: string): PlotEntity =>
  ({ id, type: 'Line', layer: '0', geometry: { x1: 0, y1: 10, x2: 100, y2: 10 }, ...(clip ? { clip_boundary: clip, insert_id: insert } : {}) }) as PlotEntity;
const FRAME = { type: 'polygonal', inverted: false, vertices: [{ x: 20, y: 0 }, { x: 60, y: 0 }, { x: 60, y: 50 }, { x: 20, y: 50 }] };

describe('the page plot of clipped records (a sheet viewport\'s model, a clipped reference)', () => {
  it('prints them inside their clip, after the unclipped records, as the screen does', () => {
    const kinds = plotElements([line('m', FRAME, 'vp'), line('sheet'), line('n', FRAME, 'vp')], AREA, DIM).map((e) => e.kind);
    expect(kinds).toEqual(['line', 'clipStart', 'line', 'line', 'clipEnd']);
    const operators = pdfOperators({ width: 297, height: 210, factor: 1, area: AREA } as never, plotElements([line('m', FRAME, 'vp')], AREA, DIM), 595);
    expect(operators[0]).toMatch(/^q .* W n$/);
    expect(operators.at(-1)).toBe('Q');
  });

  it('prints an inverted clip\'s records whole', () => {
    const kinds = plotElements([line('m', { ...FRAME, inverted: true }, 'ref')], AREA, DIM).map((e) => e.kind);
    expect(kinds).toEqual(['line']);
  });
});
