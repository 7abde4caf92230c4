import { describe, expect, it } from 'vitest';
import { scanDxfLayouts } from './dxfLayoutScan';

const dxf = (pairs: [string | number, string | number][]) => pairs.map(([c, v]) => `  ${c}\n${v}`).join('\n');

describe('scanDxfLayouts', () => {
  const text = dxf([
    [0, 'SECTION'], [2, 'HEADER'], [9, '$TILEMODE'], [70, 0], [0, 'ENDSEC'],
    [0, 'SECTION'], [2, 'TABLES'],
    [0, 'TABLE'], [2, 'LAYOUT'], [5, 8], [70, 2],
    [0, 'LAYOUT'], [5, '6A'], [100, 'AcDbLayout'], [1, 'Model'], [71, 0], [70, 1],
    [0, 'LAYOUT'], [5, '6E'], [100, 'AcDbLayout'], [1, 'Sheet A'], [71, 1], [70, 0],
    [100, 'AcDbPlotSettings'], [2, 'ISO_A3'], [41, 2], [41, 5], [40, 10], [43, 11], [44, 12], [45, 13], [72, 1],
    [0, 'LAYOUT'], [5, 'FF'], [1, ''],
    [0, 'ENDTAB'], [0, 'ENDSEC'],
  ]);

  it('collects named layouts with their page setups; handles are hexadecimal', () => {
    const { layouts } = scanDxfLayouts(text);
    expect(layouts).toHaveLength(2);
    expect(layouts[0]).toEqual({ id: 0x6a - 100, name: 'Model', is_model: true, tab_order: 0 });
    expect(layouts[1]).toEqual({
      id: 0x6e - 100,
      name: 'Sheet A',
      is_model: false,
      tab_order: 1,
      page_setup: {
        paper_size: 'ISO_A3',
        orientation: 'landscape',
        plot_scale: 2,
        offset_x: 0,
        offset_y: 0,
        margin_left: 10,
        margin_bottom: 11,
        margin_right: 12,
        margin_top: 13,
      },
    });
  });

  it.each([
    ['0', 1],
    ['x', 1],
    ['1', 1],
    ['2', 2],
  ])('TILEMODE %s reads as %i', (value, expected) => {
    expect(scanDxfLayouts(`9\n$TILEMODE\n70\n${value}\n`).tileMode).toBe(expected);
  });

  it('finds nothing in text without a layout table', () => {
    expect(scanDxfLayouts('0\nEOF\n')).toEqual({ layouts: [], tileMode: null });
  });
});
