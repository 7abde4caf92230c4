import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../display/displayRecord';
import { getEntitiesForPlot, PlotWiring } from './plotting';
import { fieldNumber } from '../ui/pageSetup/PageSetupDialog';

const records: DisplayRecord[] = [
  { id: 'a', type: 'Line', layer: '0', color: '#ffffff', geometry: { x1: 0, y1: 0, x2: 100, y2: 50 }, x1: 0, y1: 0, x2: 100, y2: 50 },
  { id: 'b', type: 'Circle', layer: '0', color: '#ffffff', visible: false, cx: 0, cy: 0, r: 5 },
  { id: 'c', type: 'Circle', layer: '0', color: '#ffffff', geometry: { cx: 10, cy: 10, r: 5 } },
  { id: 'd', type: 'Text', layer: '0', color: '#ffffff', geometry: { x: 1, y: 1 } },
];

describe('the entities of a plot', () => {
  it('are the visible display records, each with its box read from the display keys', () => {
    const entities = getEntitiesForPlot({ displayList: () => records });
    expect(entities.map((e) => [e.id, e.bbox])).toEqual([
      ['a', { minX: 0, minY: 0, maxX: 100, maxY: 50 }],
      ['c', { minX: 5, minY: 5, maxX: 15, maxY: 15 }],
      ['d', null],
    ]);
  });

  it('are none when the display list cannot be had', () => {
    expect(getEntitiesForPlot({ displayList: () => { throw new Error('CAD engine not initialized'); } })).toEqual([]);
  });

  it('give a preview that plots the lines and circles of the display list on the sheet, not off it', () => {
    const plotting = new PlotWiring({
      bridge: { displayList: () => records } as never,
      page: null,
      print: () => undefined,
      activeLayoutId: () => null,
      flash: () => undefined,
      render: () => undefined,
    });
    const { preview, count } = plotting.preview();
    expect(count).toBe(3);
    // Extents (0, 0)–(100, 50) from the line and the circle: centred at 1:1.
    expect(preview.svg).toContain('<g transform="translate(98.5, 80) scale(1)">');
    expect(preview.svg).toContain('<circle cx="10" cy="40" r="5"');
  });
});

describe('a number field of the page setup', () => {
  it.each([
    ['2.5', 1, 2.5],
    ['0', 1, 0],
    ['-3', 1, -3],
    ['', 7, 7],
    ['  ', 7, 7],
    ['abc', 7, 7],
    ['1e400', 7, 7],
  ])('%j with %d kept gives %d', (text, kept, value) => {
    expect(fieldNumber(text, kept)).toBe(value);
  });
});
