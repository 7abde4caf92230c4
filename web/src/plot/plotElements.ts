// The drawing elements of a plot, one per plotted record, in the sheet's
// frame: y is reflected inside the plot area (y' = minY + maxY − y) so the
// sheet, whose y axis points down, shows the drawing upright. Both writers
// work from these, so the SVG and the PDF always draw the same thing.
import type { Box } from '../geometry/spaces';
import type { DimensionSettings } from '../render/canvas/frameSettings';
import type { PlotPoint } from './pageSetup';
import { hatchIsFilled, hatchLoops, hatchPatternSegments } from '../render/canvas/hatchPainter';
import { edgeList } from '../render/canvas/recordValues';
import { recordDashes } from './plotDashes';
import { dimensionElements } from './plotDimension';
import { bulgedVertices, circleOf, ellipseOf, field, lineEnds, num, rectOf, recordGeometry, splineDrawnCurve, splineThrough, upperType, verticesOf, type PlotEntity } from './plotEntity';
import { textRecordLines, type PlotText } from './plotText';
import { ellipseCurve, mapCurve, polylineCurve, splineCurve, type CurvePath } from './plotCurves';
import { drawOrder } from '../render/canvas/clipGroups';
import type { DisplayRecord } from '../display/displayRecord';

/** The dash pattern of a stroked element, in drawing units as its record carries it. */
export interface Dashed {
  dashes?: readonly number[];
}

export type PlotElement =
  | ({ kind: 'line'; from: PlotPoint; to: PlotPoint } & Dashed)
  | ({ kind: 'circle'; center: PlotPoint; r: number } & Dashed)
  /** Counter-clockwise, as the drawing is seen upright, from the angle `start` through `sweep` radians (0 < sweep ≤ 2π); `from` and `to` are its ends on the sheet. */
  | ({ kind: 'arc'; center: PlotPoint; r: number; start: number; sweep: number; from: PlotPoint; to: PlotPoint } & Dashed)
  | ({ kind: 'polyline'; points: PlotPoint[]; closed: boolean } & Dashed)
  /** A bulged polyline, an ellipse or a spline: straight and cubic Bézier segments, as the screen's curve. */
  | ({ kind: 'curve' } & CurvePath & Dashed)
  | { kind: 'rect'; x: number; y: number; width: number; height: number }
  /** A hatch's fill: the loops filled together by the even-odd rule, so islands stay open. */
  | { kind: 'fill'; loops: PlotPoint[][] }
  | PlotText
  | { kind: 'other'; type: string }
  /** What follows, up to the matching clipEnd, shows only inside the polygon: a viewport's model, a clipped block reference. */
  | { kind: 'clipStart'; polygon: PlotPoint[] }
  | { kind: 'clipEnd' };

const TWO_PI = 2 * Math.PI;

type StrokeElement = Extract<PlotElement, { kind: 'line' | 'circle' | 'arc' | 'polyline' | 'curve' }>;
const isStroke = (element: PlotElement): element is StrokeElement =>
  element.kind === 'line' || element.kind === 'circle' || element.kind === 'arc' || element.kind === 'polyline' || element.kind === 'curve';

/** The counter-clockwise sweep from one angle to another, in (0, 2π]. */
export function ccwSweep(start: number, end: number): number {
  const sweep = (((end - start) % TWO_PI) + TWO_PI) % TWO_PI;
  return sweep === 0 ? TWO_PI : sweep;
}

/**
 * The elements of the records, in the order the screen paints them (one
 * above the other as there); `dim` holds the dimension variables the screen
 * draws dimensions with.
 */
export function plotElements(entities: readonly PlotEntity[], area: Box, dim: DimensionSettings): PlotElement[] {
  const flip = area.minY + area.maxY;
  const at = (p: PlotPoint): PlotPoint => ({ x: p.x, y: flip - p.y });
  const elements: PlotElement[] = [];
  const add = (entity: PlotEntity): void => {
    switch (upperType(entity)) {
      case 'HATCH':
        elements.push(...hatchElements(entity, at));
        return;
      case 'TEXT':
      case 'MTEXT':
        elements.push(...textRecordLines(recordGeometry(entity), at));
        return;
      case 'DIMENSION':
        elements.push(...dimensionElements(recordGeometry(entity), dim, at));
        return;
      case 'SOLID': {
        // A 3D face plots its visible edges, as the screen draws it.
        const edges = recordGeometry(entity).edges;
        if (Array.isArray(edges)) {
          const dashes = recordDashes(entity);
          for (const [a, b] of edgeList(edges)) elements.push({ kind: 'line', from: at(a), to: at(b), ...(dashes ? { dashes } : {}) });
          return;
        }
        break;
      }
    }
    const element = elementOf(entity, at, flip);
    const dashes = recordDashes(entity);
    if (element) elements.push(dashes && isStroke(element) ? { ...element, dashes } : element);
  };
  // The screen's order: the unclipped records, then each clip's records
  // together inside it (an inverted clip, which shows what lies outside, is
  // printed whole).
  const order = drawOrder(entities as unknown as readonly DisplayRecord[]);
  for (const entity of order.unclipped) add(entity as unknown as PlotEntity);
  for (const group of order.groups) {
    const clipped = !group.clip.inverted;
    if (clipped) elements.push({ kind: 'clipStart', polygon: group.clip.polygon.map(at) });
    for (const entity of group.records) add(entity as unknown as PlotEntity);
    if (clipped) elements.push({ kind: 'clipEnd' });
  }
  return elements;
}

/** A hatch as the screen shows it: the fill of its area, or the pattern lines the engine clipped to it. */
function hatchElements(entity: PlotEntity, at: (p: PlotPoint) => PlotPoint): PlotElement[] {
  const g = recordGeometry(entity);
  if (hatchIsFilled(g)) {
    const loops = hatchLoops(g).filter((loop) => loop.length >= 3);
    return loops.length > 0 ? [{ kind: 'fill', loops: loops.map((loop) => loop.map(at)) }] : [];
  }
  return hatchPatternSegments(g).map(([a, b]) => ({ kind: 'line', from: at(a), to: at(b) }));
}

const curveElement = (curve: CurvePath, at: (p: PlotPoint) => PlotPoint): PlotElement => ({ kind: 'curve', ...mapCurve(curve, at) });

function elementOf(entity: PlotEntity, at: (p: PlotPoint) => PlotPoint, flip: number): PlotElement | null {
  const type = upperType(entity);
  switch (type) {
    case 'LINE': {
      const ends = lineEnds(entity);
      return ends ? { kind: 'line', from: at(ends[0]), to: at(ends[1]) } : null;
    }
    case 'CIRCLE': {
      const circle = circleOf(entity);
      return circle ? { kind: 'circle', center: at(circle.center), r: circle.r } : null;
    }
    case 'ARC': {
      const circle = circleOf(entity);
      const start = num(entity, 'startAngle');
      const end = num(entity, 'endAngle');
      if (!circle || start === null || end === null) return null;
      const { center, r } = circle;
      const point = (angle: number) => at({ x: center.x + r * Math.cos(angle), y: center.y + r * Math.sin(angle) });
      return { kind: 'arc', center: at(center), r, start, sweep: ccwSweep(start, end), from: point(start), to: point(end) };
    }
    case 'LWPOLYLINE':
    case 'POLYLINE': {
      const points = verticesOf(entity);
      if (!points || points.length < 2) return null;
      const closed = field(entity, 'closed') === true;
      const curve = polylineCurve(bulgedVertices(entity, points), closed);
      return curve ? curveElement(curve, at) : { kind: 'polyline', points: points.map(at), closed };
    }
    case 'ELLIPSE': {
      const e = ellipseOf(entity);
      const curve = e && ellipseCurve(e.cx, e.cy, e.mx, e.my, e.ratio, e.start, e.end);
      return curve ? curveElement(curve, at) : null;
    }
    case 'SPLINE': {
      const drawn = splineDrawnCurve(entity);
      if (drawn) return { kind: 'polyline', points: drawn.map(at), closed: false };
      const curve = splineCurve(splineThrough(entity));
      return curve ? curveElement(curve, at) : null;
    }
    case 'RECTANGLE': {
      const rect = rectOf(entity);
      return rect ? { ...rect, kind: 'rect', y: flip - rect.y - rect.height } : null;
    }
    default:
      return { kind: 'other', type: String(entity.type ?? '') };
  }
}
