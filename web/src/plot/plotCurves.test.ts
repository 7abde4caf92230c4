import { describe, expect, it } from 'vitest';
import { splinePoints } from '../render/helpers';
import { computeEntityBBox, type PlotEntity } from './plotEntity';
import { PlotEngine } from './PlotEngine';

/** A display record as the engine sends it, with the box the controller adds. */
const record = (type: string, geometry: Record<string, unknown>, id = `id-${type}`): PlotEntity => {
  const entity: PlotEntity = { id, type, layer: '0', geometry };
  entity.bbox = computeEntityBBox(entity);
  return entity;
};

type XY = { x: number; y: number };
type Step = { op: 'L'; to: XY } | { op: 'C'; c1: XY; c2: XY; to: XY };

/** The first path element's steps, in drawing units (the sheet's y turned back up within the plot area). */
function pathOf(svg: string, flip: number): { from: XY; steps: Step[]; closed: boolean } {
  const d = /<path d="(M [^"]*)" stroke=/.exec(svg)![1]!;
  const words = d.split(' ');
  const numbers = (at: number, count: number) => words.slice(at, at + count).map(Number);
  const upright = (x: number, y: number): XY => ({ x, y: flip - y });
  const from = upright(...(numbers(1, 2) as [number, number]));
  const steps: Step[] = [];
  for (let i = 3; i < words.length; ) {
    if (words[i] === 'L') {
      steps.push({ op: 'L', to: upright(...(numbers(i + 1, 2) as [number, number])) });
      i += 3;
    } else if (words[i] === 'C') {
      const [a, b, c, e, f, g] = numbers(i + 1, 6) as [number, number, number, number, number, number];
      steps.push({ op: 'C', c1: upright(a, b), c2: upright(c, e), to: upright(f, g) });
      i += 7;
    } else i += 1;
  }
  return { from, steps, closed: d.endsWith(' Z') };
}

/** Points of each cubic step at t = ¼, ½, ¾. */
function curvePoints(from: XY, steps: Step[]): XY[] {
  const out: XY[] = [];
  let p0 = from;
  for (const step of steps) {
    if (step.op === 'C') {
      for (const t of [0.25, 0.5, 0.75]) {
        const m = 1 - t;
        const mix = (a: number, b: number, c: number, d: number) => m * m * m * a + 3 * m * m * t * b + 3 * m * t * t * c + t * t * t * d;
        out.push({ x: mix(p0.x, step.c1.x, step.c2.x, step.to.x), y: mix(p0.y, step.c1.y, step.c2.y, step.to.y) });
      }
    }
    p0 = step.to;
  }
  return out;
}

const content = (pdf: string) => /stream\n([\s\S]*)\nendstream/.exec(pdf)![1]!.split('\n').slice(1, -1);
const flipOf = (entity: PlotEntity) => entity.bbox!.minY + entity.bbox!.maxY;

describe('curves plot as curves in the SVG and the PDF', () => {
  const quarter = Math.PI / 2;
  it.each([
    {
      what: 'a polyline with a half-circle bulge, then a straight segment',
      entity: record('Polyline', { vertices: [{ x: 0, y: 0, bulge: 1 }, { x: 20, y: 0, bulge: 0 }, { x: 20, y: -10, bulge: 0 }], closed: false }),
      cubics: 2,
      lines: 1,
      onCurve: (p: XY) => Math.hypot(p.x - 10, p.y) - 10,
    },
    {
      what: 'a closed polyline bulged inward on its last segment',
      entity: record('Polyline', { vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 10, y: 0, bulge: 0 }, { x: 10, y: 10, bulge: 0 }, { x: 0, y: 10, bulge: -Math.tan(Math.PI / 8) }], closed: true }),
      cubics: 1,
      lines: 3,
      // A 90° arc, clockwise from (0, 10) to (0, 0): centred at (−5, 5).
      onCurve: (p: XY) => Math.hypot(p.x + 5, p.y - 5) - Math.hypot(5, 5),
    },
    {
      what: 'an ellipse, whole',
      entity: record('Ellipse', { cx: 0, cy: 0, mx: 20, my: 0, ratio: 0.5, startParam: 0, endParam: 2 * Math.PI }),
      cubics: 4,
      lines: 0,
      onCurve: (p: XY) => Math.hypot(p.x / 20, p.y / 10) - 1,
    },
    {
      what: 'an elliptical arc with its major axis turned 90°',
      entity: record('Ellipse', { cx: 5, cy: 5, mx: 0, my: 8, ratio: 0.25, startParam: 0, endParam: quarter * 3 }),
      cubics: 3,
      lines: 0,
      onCurve: (p: XY) => Math.hypot((p.y - 5) / 8, (p.x - 5) / 2) - 1,
    },
  ])('$what', ({ entity, cubics, lines, onCurve }) => {
    const plot = new PlotEngine();
    const svg = plot.exportSVG([entity]);
    const path = pathOf(svg, flipOf(entity));
    expect(path.steps.filter((s) => s.op === 'C')).toHaveLength(cubics);
    expect(path.steps.filter((s) => s.op === 'L')).toHaveLength(lines);
    for (const p of curvePoints(path.from, path.steps)) expect(Math.abs(onCurve(p))).toBeLessThan(0.01);
    // The PDF draws the same path with the same Bézier segments.
    const ops = content(plot.exportPdfText([entity]));
    expect(ops).toHaveLength(1);
    expect(ops[0]!.match(/ c\b/g)).toHaveLength(cubics);
    expect(ops[0]!.match(/ l\b/g) ?? []).toHaveLength(lines);
  });

  it('a spline is the curve the screen draws through its points', () => {
    const through = [{ x: 0, y: 0 }, { x: 10, y: 10 }, { x: 20, y: 0 }, { x: 30, y: 10 }];
    const entity = record('Spline', { controlPoints: through, fitPoints: [], degree: 3 });
    const path = pathOf(new PlotEngine().exportSVG([entity]), flipOf(entity));
    expect(path.steps.map((s) => s.op)).toEqual(['C', 'C', 'C']);
    // Each span's middle is the screen's sample at its middle (16 samples a span).
    const screen = splinePoints(through);
    const middles = curvePoints(path.from, path.steps).filter((_, i) => i % 3 === 1);
    middles.forEach((p, span) => {
      expect(p.x).toBeCloseTo(screen[span * 16 + 8]!.x, 6);
      expect(p.y).toBeCloseTo(screen[span * 16 + 8]!.y, 6);
    });
    path.steps.forEach((step, i) => {
      expect(step.to.x).toBeCloseTo(through[i + 1]!.x, 9);
      expect(step.to.y).toBeCloseTo(through[i + 1]!.y, 9);
    });
  });

  it('a spline the engine sent with its drawn curve plots that curve, and is boxed by it', () => {
    const curve = [{ x: 0, y: 0 }, { x: 10, y: 6 }, { x: 20, y: 4 }, { x: 30, y: 0 }];
    const entity = record('Spline', { controlPoints: [{ x: 0, y: 0 }, { x: 10, y: 20 }, { x: 30, y: 0 }], fitPoints: [], degree: 2, curve });
    expect(entity.bbox).toEqual({ minX: 0, minY: 0, maxX: 30, maxY: 6 });
    const path = pathOf(new PlotEngine().exportSVG([entity]), flipOf(entity));
    expect(path.steps.map((s) => s.op)).toEqual(['L', 'L', 'L']);
    path.steps.forEach((step, i) => {
      expect(step.to.x).toBeCloseTo(curve[i + 1]!.x, 9);
      expect(step.to.y).toBeCloseTo(curve[i + 1]!.y, 9);
    });
  });

  it('a 3D face plots its visible edges as lines and is boxed by them', () => {
    const edges = [{ x1: 0, y1: 0, x2: 10, y2: 0 }, { x1: 10, y1: 0, x2: 10, y2: 10 }, { x1: 0, y1: 10, x2: 0, y2: 0 }];
    const face = record('Solid', { vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], pt4: { x: 0, y: 10 }, edges });
    expect(face.bbox).toEqual({ minX: 0, minY: 0, maxX: 10, maxY: 10 });
    const svg = new PlotEngine().exportSVG([face]);
    expect(svg.match(/<line /g)).toHaveLength(3);
    expect(svg).not.toMatch(/<polygon|<path/);
  });

  it('an arc is an elliptical-arc command in the SVG and Béziers in the PDF', () => {
    const arc = record('Arc', { cx: 0, cy: 0, r: 10, startAngle: 0, endAngle: Math.PI });
    const plot = new PlotEngine();
    expect(plot.exportSVG([arc])).toMatch(/<path d="M [-\d.e]+ [-\d.e]+ A 10 10 0 0 1 /);
    expect(content(plot.exportPdfText([arc]))[0]!.match(/ c\b/g)).toHaveLength(2);
  });

  it('boxes take a curve where the screen draws it, beyond its vertices', () => {
    expect(computeEntityBBox({ type: 'Polyline', geometry: { vertices: [{ x: 0, y: 0, bulge: 1 }, { x: 20, y: 0, bulge: 0 }] } })!.minY).toBeCloseTo(-10, 1);
    expect(computeEntityBBox({ type: 'Ellipse', geometry: { cx: 0, cy: 0, mx: 20, my: 0, ratio: 0.5, startParam: 0, endParam: 2 * Math.PI } })).toEqual({
      minX: -20,
      minY: expect.closeTo(-10, 6) as number,
      maxX: 20,
      maxY: expect.closeTo(10, 6) as number,
    });
    expect(computeEntityBBox({ type: 'Spline', geometry: { controlPoints: [], fitPoints: [{ x: 1, y: 2 }, { x: 3, y: 4 }] } })).toEqual({ minX: 1, minY: 2, maxX: 3, maxY: 4 });
  });
});

describe('plots draw in the screen order', () => {
  const square = [{ x: 0, y: 0 }, { x: 40, y: 0 }, { x: 40, y: 20 }, { x: 0, y: 20 }];
  const hatch = (id: string) => record('Hatch', { boundaries: [square], areaLoops: [0], solidFill: true, patternSegments: [] }, id);
  const text = record('Text', { x: 5, y: 5, height: 3, text: 'Room' });
  const door = record('Line', { x1: 10, y1: 0, x2: 10, y2: 20 });

  it.each([
    ['a hatch the drawing order puts above the text and the door (brought to the front)', [text, door, hatch('h')]],
    ['a hatch below them', [hatch('h'), text, door]],
  ])('%s: the hatch is drawn first, the name and the door over it', (_what, list) => {
    const plot = new PlotEngine();
    const svg = plot.exportSVG(list);
    const order = ['fill-rule="evenodd"', '>Room</text>', '<line '].map((mark) => svg.indexOf(mark));
    expect(order.every((at) => at > 0)).toBe(true);
    expect([...order].sort((a, b) => a - b)).toEqual(order);
    const ops = content(plot.exportPdfText(list));
    expect(ops.map((op) => op.split(' ').at(-1))).toEqual(['f*', 'ET', 'S']);
  });

  it('hatches keep their drawing order among themselves', () => {
    const low = hatch('low');
    const high = record('Hatch', { boundaries: [square.map((p) => ({ x: p.x + 10, y: p.y }))], areaLoops: [0], solidFill: true, patternSegments: [] }, 'high');
    const svg = new PlotEngine().exportSVG([high, low]);
    const fills = [...svg.matchAll(/<path d="M (\S+) /g)].map((m) => Number(m[1]));
    expect(fills).toEqual([10, 0]);
  });
});
