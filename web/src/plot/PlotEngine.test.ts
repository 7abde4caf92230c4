import { describe, expect, it } from 'vitest';
import { defaultPageSetup } from './pageSetup';
import { computeEntityBBox, type PlotEntity } from './plotEntity';
import { PlotEngine } from './PlotEngine';

/** Display records as the engine sends them, with the box the controller adds. */
const record = (type: string, geometry: Record<string, unknown>): PlotEntity => {
  const entity: PlotEntity = { id: `id-${type}`, type, layer: '0', geometry };
  entity.bbox = computeEntityBBox(entity);
  return entity;
};
const rectangle = (x: number, y: number, width: number, height: number) => record('RECTANGLE', { x, y, width, height });
const group = (svg: string) => /<g transform="([^"]*)">/.exec(svg)?.[1];
const body = (svg: string) => svg.split('\n').slice(4, -2);

describe('the page setup', () => {
  it('offers the eight papers in order, and starts from A4 landscape extents at 1:1', () => {
    const plot = new PlotEngine();
    expect(plot.getStandardPapers().map((p) => `${p.name} ${p.width}×${p.height}`)).toEqual([
      'A4 210×297', 'A3 297×420', 'A2 420×594', 'A1 594×841', 'A0 841×1189', 'Letter 215.9×279.4', 'Legal 215.9×355.6', 'Tabloid 279.4×431.8',
    ]);
    expect(plot.getPageSetup()).toEqual({
      paperSize: { name: 'A4', width: 210, height: 297 },
      orientation: 'landscape',
      plotArea: 'extents',
      offsetX: 0,
      offsetY: 0,
      scale: 1,
      plotWithLineweights: true,
      plotWithStyles: false,
      styleSheet: 'monochrome.ctb',
    });
  });

  it('merges, and refuses an unknown paper and a scale not above 0', () => {
    const plot = new PlotEngine();
    plot.setPageSetup({ orientation: 'portrait', offsetX: 5 });
    expect(plot.setPaperSize('A3')).toBe(true);
    expect(plot.setPaperSize('a3')).toBe(false);
    expect(plot.setScale(0)).toBe(false);
    expect(plot.setScale(-2)).toBe(false);
    expect(plot.setScale(Number.NaN)).toBe(false);
    expect(plot.setScale(2.5)).toBe(true);
    plot.setOffset(1, 2);
    expect(plot.getPageSetup()).toMatchObject({ paperSize: { name: 'A3' }, orientation: 'portrait', scale: 2.5, offsetX: 1, offsetY: 2 });
  });

  it('keeps window corners only for a window area given both', () => {
    const plot = new PlotEngine();
    plot.setPlotArea('limits', { x: 1, y: 1 }, { x: 2, y: 2 });
    plot.setPlotArea('window', { x: 1, y: 1 });
    expect(plot.getPageSetup().windowMin).toBeUndefined();
    plot.setPlotArea('window', { x: 1, y: 2 }, { x: 3, y: 4 });
    expect(plot.getPageSetup()).toMatchObject({ plotArea: 'window', windowMin: { x: 1, y: 2 }, windowMax: { x: 3, y: 4 } });
  });

  it('stores setups per layout and makes a stored one current on activation', () => {
    const plot = new PlotEngine();
    expect(plot.getLayoutPageSetup('Layout1')).toEqual(plot.getPageSetup());
    plot.setLayoutPageSetup('Layout1', { ...defaultPageSetup(), scale: 4 });
    expect(plot.getConfiguredLayoutNames()).toEqual(['Layout1']);
    expect(plot.activateLayoutPageSetup('Nope')).toBe(false);
    expect(plot.getPageSetup().scale).toBe(1);
    expect(plot.activateLayoutPageSetup('Layout1')).toBe(true);
    expect(plot.getPageSetup().scale).toBe(4);
    // Copies: changing what was handed out changes nothing stored.
    plot.getLayoutPageSetup('Layout1').paperSize.width = 1;
    expect(plot.getLayoutPageSetup('Layout1').paperSize.width).toBe(210);
  });
});

describe('plot boxes', () => {
  it.each([
    ['LINE', { x1: 5, y1: 9, x2: -1, y2: 2 }, { minX: -1, minY: 2, maxX: 5, maxY: 9 }],
    ['LINE', { start: { x: 5, y: 9 }, end: { x: -1, y: 2 } }, { minX: -1, minY: 2, maxX: 5, maxY: 9 }],
    ['Circle', { cx: 1, cy: 2, r: 3 }, { minX: -2, minY: -1, maxX: 4, maxY: 5 }],
    ['ARC', { center: { x: 1, y: 2 }, radius: 3, startAngle: 0, endAngle: 1 }, { minX: -2, minY: -1, maxX: 4, maxY: 5 }],
    ['Polyline', { vertices: [{ x: 0, y: 1 }, { x: 4, y: -3 }], closed: false }, { minX: 0, minY: -3, maxX: 4, maxY: 1 }],
    ['POLYLINE', { vertices: [] }, null],
    ['RECTANGLE', { x: 1, y: 2, width: 3, height: 4 }, { minX: 1, minY: 2, maxX: 4, maxY: 6 }],
    ['POINT', { x: 7, y: 8 }, { minX: 7, minY: 8, maxX: 7, maxY: 8 }],
    ['TEXT', { x: 7, y: 8 }, null],
    ['LINE', { x1: 5, y1: 9, x2: -1 }, null],
  ])('of a %s record %j: %j', (type, geometry, box) => {
    expect(computeEntityBBox({ type, geometry })).toEqual(box);
  });
});

describe('the preview SVG', () => {
  it('centres a 100 × 50 rectangle on A4 landscape at 1:1, and fits it at 90 % with scale 0', () => {
    const plot = new PlotEngine();
    const preview = plot.generatePreview([rectangle(0, 0, 100, 50)]);
    expect([preview.width, preview.height]).toEqual([297, 210]);
    expect(preview.svg.split('\n').slice(0, 4)).toEqual([
      '<?xml version="1.0" encoding="UTF-8"?>',
      '<svg xmlns="http://www.w3.org/2000/svg" width="297mm" height="210mm" viewBox="0 0 297 210">',
      '<rect width="297" height="210" fill="white" stroke="#ccc" stroke-width="0.5"/>',
      '<g transform="translate(98.5, 80) scale(1)">',
    ]);
    expect(body(preview.svg)).toEqual(['  <rect x="0" y="0" width="100" height="50" stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"/>']);
    plot.setPageSetup({ scale: 0 });
    expect(group(plot.exportSVG([rectangle(0, 0, 100, 50)]))).toBe('translate(14.849999999999994, 38.175) scale(2.673)');
  });

  it('places by the offsets at a set scale, and takes a zero width or height as 1', () => {
    const plot = new PlotEngine();
    plot.setPageSetup({ scale: 2, offsetX: 10, offsetY: 5, orientation: 'portrait' });
    expect(group(plot.exportSVG([rectangle(20, 40, 100, 50)]))).toBe('translate(0, -15) scale(0.5)');
    plot.setPageSetup({ scale: 0, offsetX: 0, offsetY: 0 });
    // A horizontal line: its height 0 counts as 1, so the width limits the fit.
    expect(group(plot.exportSVG([record('LINE', { x1: 0, y1: 0, x2: 100, y2: 0 })]))).toBe('translate(10.5, 147.555) scale(1.8900000000000001)');
  });

  it.each([
    ['window with both corners', { plotArea: 'window', windowMin: { x: 0, y: 0 }, windowMax: { x: 10, y: 10 } }, undefined, undefined, 'translate(143.5, 100) scale(1)'],
    ['window without corners', { plotArea: 'window' }, undefined, undefined, 'translate(98.5, 55) scale(1)'],
    ['display bounds', { plotArea: 'display' }, { minX: 0, minY: 0, maxX: 20, maxY: 20 }, undefined, 'translate(138.5, 95) scale(1)'],
    ['display without bounds', { plotArea: 'display' }, undefined, undefined, 'translate(118.5, 95) scale(1)'],
    ['limits', { plotArea: 'limits' }, undefined, { minX: 0, minY: 0, maxX: 200, maxY: 100 }, 'translate(48.5, 55) scale(1)'],
    ['limits without limits', { plotArea: 'limits' }, undefined, undefined, 'translate(-61.5, -43.5) scale(1)'],
  ] as const)('takes the plot area from the %s', (_what, setup, display, limits, transform) => {
    const plot = new PlotEngine();
    plot.setPageSetup(setup as never);
    expect(group(plot.generatePreview([rectangle(0, 0, 60, 20)], display, limits).svg)).toBe(transform);
  });

  it('writes each kind of record upright (y reflected inside the plot area), and a comment for any other kind', () => {
    const plot = new PlotEngine();
    const svg = plot.exportSVG([
      record('Line', { x1: 0, y1: 0, x2: 10, y2: 20 }),
      record('Circle', { cx: 5, cy: 15, r: 2 }),
      record('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 5 }], closed: true }),
      record('Polyline', { vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }], closed: false }),
      record('Text', { x: 1, y: 1, text: 'a--b' }),
      record('Insert', { x: 1, y: 1, blockName: 'a--b' }),
    ]);
    const stroke = 'stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"';
    expect(body(svg)).toEqual([
      `  <line x1="0" y1="20" x2="10" y2="0" ${stroke}/>`,
      `  <circle cx="5" cy="5" r="2" ${stroke}/>`,
      `  <path d="M 0 20 L 10 20 L 10 15 Z" ${stroke}/>`,
      `  <path d="M 0 20 L 1 19" ${stroke}/>`,
      '  <text x="1" y="19" font-size="2.5" font-family="Helvetica, Arial, sans-serif" fill="black">a--b</text>',
      '  <!-- Insert -->',
    ]);
  });

  it('draws a hatch as the screen does: its clipped pattern lines, or its area filled even-odd with the holes open', () => {
    const outer = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }];
    const hole = [{ x: 4, y: 4 }, { x: 6, y: 4 }, { x: 6, y: 6 }, { x: 4, y: 6 }];
    const pattern = record('Hatch', { boundaries: [outer, hole], areaLoops: [0, 1], solidFill: false, patternSegments: [0, 5, 4, 5, 6, 5, 10, 5] });
    const solid = record('Hatch', { boundaries: [outer, hole], areaLoops: [0, 1], solidFill: true, patternSegments: [] });
    const ignored = record('Hatch', { boundaries: [outer, hole], areaLoops: [0], solidFill: true, patternSegments: [] });
    const stroke = 'stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"';
    const fill = 'fill="black" fill-rule="evenodd" stroke="none"';
    expect(body(new PlotEngine().exportSVG([pattern, solid, ignored]))).toEqual([
      `  <line x1="0" y1="5" x2="4" y2="5" ${stroke}/>`,
      `  <line x1="6" y1="5" x2="10" y2="5" ${stroke}/>`,
      `  <path d="M 0 10 L 10 10 L 10 0 L 0 0 Z M 4 6 L 6 6 L 6 4 L 4 4 Z" ${fill}/>`,
      `  <path d="M 0 10 L 10 10 L 10 0 L 0 0 Z" ${fill}/>`,
    ]);
  });

  it.each([
    ['a quarter from 0° to 90°', 0, 90, 0],
    ['the long way from 100° to 20°', 100, 20, 1],
    ['from 350° round to 10°', 350, 10, 0],
    ['from 10° to 200°', 10, 200, 1],
  ])('draws an arc %s with its large-arc flag from the counter-clockwise sweep', (_what, from, to, large) => {
    const rad = (d: number) => (d * Math.PI) / 180;
    const svg = new PlotEngine().exportSVG([record('Arc', { cx: 0, cy: 0, r: 10, startAngle: rad(from), endAngle: rad(to) })]);
    const match = /<path d="M (\S+) (\S+) A 10 10 0 (\d) 1 (\S+) (\S+)"/.exec(svg);
    expect(match?.[3]).toBe(String(large));
    // From the end to the start on the sheet, y reflected inside the box of the whole circle (−10…10).
    const [ex, ey, sx, sy] = [1, 2, 4, 5].map((i) => Number(match?.[i]));
    expect(ex).toBeCloseTo(10 * Math.cos(rad(to)));
    expect(ey).toBeCloseTo(-10 * Math.sin(rad(to)));
    expect(sx).toBeCloseTo(10 * Math.cos(rad(from)));
    expect(sy).toBeCloseTo(-10 * Math.sin(rad(from)));
  });

  it('leaves out an element with a missing coordinate, and plots an empty drawing as a blank sheet', () => {
    const plot = new PlotEngine();
    const svg = plot.exportSVG([record('LINE', { x1: 0, y1: 0, x2: 1 }), record('CIRCLE', { cx: 0, cy: 0 }), record('ARC', { cx: 0, cy: 0, r: 1 })]);
    expect(body(svg)).toEqual(['  ']);
    expect(group(plot.exportSVG([]))).toBe('translate(98.5, 55) scale(1)');
  });
});

describe('the PDF', () => {
  const pdf = (entities: PlotEntity[], setup = {}) => {
    const plot = new PlotEngine();
    plot.setPageSetup(setup);
    return plot.exportPdfText(entities);
  };
  const content = (text: string) => /stream\n([\s\S]*)\nendstream/.exec(text)![1]!;

  it('of an empty drawing is one A4 landscape page with an empty content stream, and a cross-reference table that points at each object', () => {
    const text = pdf([]);
    expect(text).toBe(
      '%PDF-1.4\n' +
        '1 0 obj<< /Type /Catalog /Pages 2 0 R >>endobj\n' +
        '2 0 obj<< /Type /Pages /Kids [3 0 R] /Count 1 >>endobj\n' +
        '3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 841.89 595.28] /Contents 4 0 R >>endobj\n' +
        '4 0 obj<< /Length 4 >>stream\nq\n\nQ\nendstream\nendobj\n' +
        'xref\n0 5\n0000000000 65535 f \n0000000009 00000 n \n0000000056 00000 n \n0000000111 00000 n \n0000000202 00000 n \n' +
        'trailer<< /Size 5 /Root 1 0 R >>\nstartxref\n253\n%%EOF\n',
    );
    const offsets = [...text.matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
    expect(offsets).toEqual([1, 2, 3, 4].map((n) => text.indexOf(`${n} 0 obj`)));
    expect(Number(/startxref\n(\d+)/.exec(text)![1])).toBe(text.indexOf('xref\n'));
  });

  it('gives the stream length in bytes and draws the records in the drawing order, as the screen does', () => {
    const text = pdf([
      record('POLYLINE', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }], closed: true }),
      record('CIRCLE', { cx: 50, cy: 25, r: 10 }),
      rectangle(0, 0, 100, 50),
      record('LINE', { x1: 0, y1: 0, x2: 100, y2: 50 }),
    ]);
    const ops = content(text).split('\n');
    expect(ops[0]).toBe('q');
    expect(ops.at(-1)).toBe('Q');
    expect(ops.slice(1, -1).map((op) => op.split(' ').at(-2) ?? op)).toEqual(['h', 'c', 're', 'l']);
    expect(ops[1]).toBe('279.21 226.77 m 307.56 226.77 l h S');
    expect(ops[2]).toBe(
      '449.29 297.64 m 449.29 281.98 436.60 269.29 420.94 269.29 c 405.29 269.29 392.60 281.98 392.60 297.64 c ' +
        '392.60 313.29 405.29 325.98 420.94 325.98 c 436.60 325.98 449.29 313.29 449.29 297.64 c S',
    );
    expect(ops[3]).toBe('279.21 226.77 283.46 141.73 re S');
    expect(ops[4]).toBe('279.21 226.77 m 562.68 368.50 l S');
    expect(Number(/\/Length (\d+)/.exec(text)![1])).toBe(content(text).length);
  });

  it('fills a hatch by the even-odd rule before any line, so its hole stays open', () => {
    const outer = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }];
    const hole = [{ x: 4, y: 4 }, { x: 6, y: 4 }, { x: 6, y: 6 }, { x: 4, y: 6 }];
    const ops = content(pdf([record('LINE', { x1: 0, y1: 0, x2: 10, y2: 10 }), record('Hatch', { boundaries: [outer, hole], areaLoops: [0, 1], solidFill: true })])).split('\n');
    expect(ops[1]).toMatch(/^(?:[\d.]+ [\d.]+ m(?: [\d.]+ [\d.]+ l){3} h ?){2}f\*$/);
    expect(ops[2]).toMatch(/ l S$/);
  });

  it('leaves out rectangles wider and taller than 100 drawing units', () => {
    expect(content(pdf([rectangle(0, 0, 101, 101), rectangle(0, 0, 101, 100)])).split('\n')).toHaveLength(3);
  });

  it('draws an arc as Bézier segments of at most 90° along its counter-clockwise sweep', () => {
    const rad = (d: number) => (d * Math.PI) / 180;
    const ops = content(pdf([record('ARC', { cx: 0, cy: 0, r: 10, startAngle: rad(100), endAngle: rad(20) })], { scale: 0 })).split('\n')[1]!;
    expect(ops.match(/ c/g)).toHaveLength(4);
    const numbers = ops.split(' ').filter((word) => /^-?\d/.test(word)).map(Number);
    const [x0, y0] = numbers;
    const [x1, y1] = numbers.slice(-2);
    // Mapped upright: start at 100°, end at 20°, both on the same circle.
    const cx = 841.89 / 2;
    const cy = 595.28 / 2;
    const radius = Math.hypot(x0! - cx, y0! - cy);
    expect(Math.atan2(y0! - cy, x0! - cx) * (180 / Math.PI)).toBeCloseTo(100, 0);
    expect(Math.atan2(y1! - cy, x1! - cx) * (180 / Math.PI)).toBeCloseTo(20, 0);
    expect(Math.hypot(x1! - cx, y1! - cy)).toBeCloseTo(radius, 1);
  });

  it('is a Blob of type application/pdf holding the same bytes', async () => {
    const plot = new PlotEngine();
    const blob = await plot.exportPDF([]);
    expect(blob.type).toBe('application/pdf');
    expect(await blob.text()).toBe(plot.exportPdfText([]));
  });
});
