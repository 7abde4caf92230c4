// Dimensions and texts on the page's plots: the construction and label the
// screen draws, in the SVG and in the PDF's text operators.
import { describe, expect, it } from 'vitest';
import { settingsOf } from '../render/canvas/frameSettings';
import { plotElements, type PlotElement } from './plotElements';
import { computeEntityBBox, type PlotEntity } from './plotEntity';
import { PlotEngine } from './PlotEngine';
import { pdfString } from './pdfPlot';
import { textWidthEm } from './plotText';

const DIM = settingsOf({ sysvars: {}, layerLineweights: {} }).dim;

const record = (type: string, geometry: Record<string, unknown>): PlotEntity => {
  const entity: PlotEntity = { id: `id-${type}`, type, layer: '0', geometry };
  entity.bbox = computeEntityBBox(entity);
  return entity;
};

/** Dimension records as the engine's display list gives them for the five common commands. */
const dimension = (geometry: Record<string, unknown>) => record('Dimension', { measurement: 0, rotation: 0, textHeight: 2.5, arrowSize: 2.5, valueSuffix: '', ...geometry });
const LINEAR = dimension({ dimType: 'Linear { … }', p1: { x: 0, y: -50 }, p2: { x: 120, y: -50 }, defPoint: { x: 60, y: -40 }, textPoint: { x: 60, y: -40 }, shownValue: 120, valuePrefix: '' });
const ALIGNED = dimension({ dimType: 'Aligned { … }', p1: { x: 60, y: 80 }, p2: { x: 30, y: 40 }, defPoint: { x: 22, y: 46 }, textPoint: { x: 37, y: 57 }, shownValue: 50, valuePrefix: '' });
const RADIAL = dimension({ dimType: 'Radial { … }', center: { x: 50, y: 10 }, radius: 10, defPoint: { x: 60, y: 10 }, textPoint: { x: 56, y: -6 }, shownValue: 10, valuePrefix: 'R' });
const DIAMETRIC = dimension({ dimType: 'Diametric { … }', center: { x: 58, y: 30 }, radius: 5, defPoint: { x: 63, y: 30 }, textPoint: { x: 63, y: 30 }, shownValue: 10, valuePrefix: '⌀' });
const ANGULAR = dimension({ dimType: 'Angular { … }', center: { x: 0, y: 0 }, startAngle: 0, endAngle: Math.PI / 2, defPoint: { x: 0, y: 0 }, textPoint: { x: 15, y: 15 }, shownValue: 90, valuePrefix: '', valueSuffix: '°' });

/** The elements in drawing units with y mirrored (the sheet's frame for a plot area whose y runs through 0). */
const drawn = (entities: PlotEntity[], dim = DIM): PlotElement[] => plotElements(entities, { minX: 0, minY: 0, maxX: 0, maxY: 0 }, dim);
const count = (elements: PlotElement[], kind: PlotElement['kind']) => elements.filter((e) => e.kind === kind).length;
const textsOf = (elements: PlotElement[]) => elements.flatMap((e) => (e.kind === 'text' ? [e.text] : []));

describe('dimensions on a plot', () => {
  it.each([
    // The dimension line in two, either side of the value standing on it;
    // whole where the value stands off it.
    ['linear', LINEAR, 4, 2, '120.00'],
    ['aligned', ALIGNED, 3, 2, '50.00'],
    // The leader on from the circle to the text beyond it.
    ['radius', RADIAL, 2, 1, 'R10.00'],
    ['diameter', DIAMETRIC, 1, 1, '⌀10.00'],
    // Two lines from the vertex, the arc in 24 chords, an arrowhead at each end.
    ['angular', ANGULAR, 26, 2, '90.00°'],
  ] as const)('a %s dimension: its lines, arrowheads and the label the screen shows', (_kind, entity, lines, arrows, label) => {
    const elements = drawn([entity]);
    expect(count(elements, 'line')).toBe(lines);
    expect(count(elements, 'fill')).toBe(arrows);
    expect(textsOf(elements)).toEqual([label]);

    const svg = new PlotEngine().exportSVG([entity]);
    expect([...svg.matchAll(/<text [^>]*>([^<]*)<\/text>/g)].map((m) => m[1])).toEqual([label]);
    expect(svg.match(/<line /g)).toHaveLength(lines);
    expect(svg.match(/fill="black" fill-rule="evenodd"/g) ?? []).toHaveLength(arrows);

    const pdf = new PlotEngine().exportPdfText([entity]);
    expect(pdf).toContain(`${pdfString(label)} Tj`);
    expect(pdf).toContain('/Font << /F1 5 0 R >>');
  });

  it('draws a linear dimension where the screen does: extension lines up to the dimension line, arrows at its ends, the label centred on it', () => {
    const elements = drawn([LINEAR]);
    const lines = elements.flatMap((e) => (e.kind === 'line' ? [[e.from, e.to]] : []));
    // y mirrored: the drawing's y = −40 is the sheet's 40; the dimension
    // line stops short of the label either side.
    expect(lines).toEqual([
      [{ x: 0, y: 50 }, { x: 0, y: 40 }],
      [{ x: 120, y: 50 }, { x: 120, y: 40 }],
      [{ x: 0, y: 40 }, { x: 54.875, y: 40 }],
      [{ x: 65.125, y: 40 }, { x: 120, y: 40 }],
    ]);
    const tips = elements.flatMap((e) => (e.kind === 'fill' ? [e.loops[0]![0]] : []));
    expect(tips).toEqual([{ x: 0, y: 40 }, { x: 120, y: 40 }]);
    const label = elements.find((e) => e.kind === 'text')!;
    expect(label.kind === 'text' && label.angle).toBe(0);
    const width = textWidthEm('120.00') * 2.5;
    expect(label.kind === 'text' && label.at.x).toBeCloseTo(60 - width / 2);
    // The baseline just below the point, so the figures sit across it.
    expect(label.kind === 'text' && label.at.y).toBeGreaterThan(40);
  });

  it("takes the precision and arrow size of the drawing's dimension variables, and the text override over the value", () => {
    const plot = new PlotEngine();
    plot.setDimensionSettings({ ...DIM, precision: 1, arrowSize: 5 });
    expect(plot.exportSVG([LINEAR])).toContain('>120.0</text>');
    const arrow = drawn([dimension({ ...(LINEAR.geometry as object), arrowSize: undefined })], { ...DIM, arrowSize: 5 }).find((e) => e.kind === 'fill')!;
    const [tip, wing] = arrow.kind === 'fill' ? arrow.loops[0]! : [];
    expect(Math.hypot(wing!.x - tip!.x, wing!.y - tip!.y)).toBeCloseTo(5);
    expect(textsOf(drawn([dimension({ ...(LINEAR.geometry as object), textOverride: 'TYP <%%c>' })]))).toEqual(['TYP <⌀>']);
    expect(new PlotEngine().exportSVG([dimension({ ...(LINEAR.geometry as object), textOverride: 'A<B' })])).toContain('>A&lt;B</text>');
  });

  it('turns a vertical label as the screen does: a quarter counter-clockwise, read from below', () => {
    const vertical = dimension({ dimType: 'Linear { … }', p1: { x: 0, y: 0 }, p2: { x: 0, y: 30 }, rotation: Math.PI / 2, defPoint: { x: -10, y: 0 }, shownValue: 30, valuePrefix: '' });
    const label = drawn([vertical]).find((e) => e.kind === 'text')!;
    expect(label.kind === 'text' && label.angle).toBeCloseTo(-Math.PI / 2);
    expect(new PlotEngine().exportSVG([vertical])).toMatch(/<text transform="translate\([^)]*\) rotate\(-90\)"/);
  });

  it('gives a dimension a box, so a plot of dimensions alone is laid out around them', () => {
    const box = LINEAR.bbox!;
    expect(box.minX).toBeCloseTo(0);
    expect(box.maxX).toBeCloseTo(120);
    expect(box.minY).toBeCloseTo(-50);
    expect(box.maxY).toBeGreaterThan(-40);
    expect(box.maxY).toBeLessThan(-37);
  });
});

describe('texts on a plot', () => {
  const text = (geometry: Record<string, unknown>) => record('Text', { x: 10, y: 20, height: 5, rotation: 0, widthFactor: 1, alignmentH: 0, alignmentV: 0, ...geometry });

  it.each([
    ['left on its baseline', {}, [{ text: 'AB', x: 10, y: -20 }]],
    ['centred', { alignmentH: 1 }, [{ text: 'AB', x: 10 - (textWidthEm('AB') * 5) / 2, y: -20 }]],
    ['right-aligned', { alignmentH: 2 }, [{ text: 'AB', x: 10 - textWidthEm('AB') * 5, y: -20 }]],
    ['two paragraphs of a multiline text, the second a line below', { text: 'AB\\PCD' }, [{ text: 'AB', x: 10, y: -20 }, { text: 'CD', x: 10, y: -20 + (5 / 3) * 5 }]],
    ['formatting codes left out', { text: '{\\fArial|b1;AB}' }, [{ text: 'AB', x: 10, y: -20 }]],
    ['the braces of a group without codes left out', { text: '{AB}' }, [{ text: 'AB', x: 10, y: -20 }]],
    [
      'a no-break space, a line break below a dimension line, a stack in styled groups',
      { text: 'Формат\\~А4\\X{\\H2x;\\C1;\\S1/2;}' },
      [{ text: 'Формат\u00a0А4', x: 10, y: -20 }, { text: '1/2', x: 10, y: -20 + (5 / 3) * 5 }],
    ],
    ['wrapped at its reference width', { text: 'AB CD', referenceWidth: 10 }, [{ text: 'AB', x: 10, y: -20 }, { text: 'CD', x: 10, y: -20 + (5 / 3) * 5 }]],
  ])('%s', (_what, geometry, lines) => {
    const elements = drawn([text({ text: 'AB', ...geometry })]);
    expect(elements.map((e) => (e.kind === 'text' ? { text: e.text, x: e.at.x, y: e.at.y } : e.kind))).toEqual(
      lines.map((line) => ({ ...line, x: expect.closeTo(line.x, 9), y: expect.closeTo(line.y, 9) })),
    );
  });

  it('writes a turned, stretched text in both writers, and a diameter and degree sign the PDF font holds', () => {
    const turned = text({ text: '%%c5 %%d', rotation: Math.PI / 2, widthFactor: 0.5 });
    const svg = new PlotEngine().exportSVG([turned]);
    expect(svg).toMatch(/<text transform="translate\([^)]*\) rotate\(-90\) scale\(0\.5, 1\)" font-size="5"[^>]*>⌀5 °<\/text>/);
    const pdf = new PlotEngine().exportPdfText([turned]);
    // Turned a quarter counter-clockwise and halved in width: x runs up the page.
    expect(pdf).toMatch(/BT \/F1 14\.17 Tf 0\.0000 0\.5000 -1\.0000 0\.0000 [\d.]+ [\d.]+ Tm \(\\3305 \\260\) Tj ET/);
  });

  it('keeps the PDF in ASCII and its cross-reference table right with the font object', () => {
    const pdf = new PlotEngine().exportPdfText([text({ text: '(a\\b) 中' })]);
    expect(pdf).toContain('(\\(a\\\\b\\) ?) Tj');
    expect([...pdf].every((ch) => ch.charCodeAt(0) < 128)).toBe(true);
    const offsets = [...pdf.matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
    expect(offsets).toEqual([1, 2, 3, 4, 5].map((n) => pdf.indexOf(`${n} 0 obj`)));
    expect(pdf).toContain('trailer<< /Size 6 /Root 1 0 R >>');
    expect(Number(/startxref\n(\d+)/.exec(pdf)![1])).toBe(pdf.indexOf('xref\n'));
  });

  it('gives a text the box of its lines', () => {
    const box = text({ text: 'AB' }).bbox!;
    expect(box.minX).toBeCloseTo(10);
    expect(box.maxX).toBeCloseTo(10 + textWidthEm('AB') * 5);
    expect(box.minY).toBeLessThan(20);
    expect(box.maxY).toBeCloseTo(25);
    expect(text({ text: '' }).bbox).toBeNull();
  });
});
