// Reading the coordinates of a display record for plotting. Records carry
// them under either of two key forms (start/end or x1…y2, center/radius or
// cx, cy, r), on the record itself or in its geometry; both forms are read
// everywhere, so a box and an element never disagree about a record.
import type { Box } from '../geometry/spaces';
import { settingsOf } from '../render/canvas/frameSettings';
import { hatchLoops } from '../render/canvas/hatchPainter';
import { edgeList } from '../render/canvas/recordValues';
import { bulgeArcPoints, ellipsePoints, splinePoints } from '../render/helpers';
import { finiteNumber, isObject } from '../values/jsonValues';
import type { PlotPoint } from './pageSetup';
import { dimensionElements } from './plotDimension';
import type { BulgeVertex } from './plotCurves';
import type { PlotElement } from './plotElements';
import { textCorners, textRecordLines } from './plotText';

/** A display record as the plot takes it, with the box the controller worked out. */
export interface PlotEntity {
  type?: unknown;
  geometry?: unknown;
  visible?: unknown;
  bbox?: Box | null;
  [key: string]: unknown;
}

/** A key of the record, else of its geometry. */
export function field(entity: PlotEntity, key: string): unknown {
  if (entity[key] !== undefined) return entity[key];
  return isObject(entity.geometry) ? entity.geometry[key] : undefined;
}

/** The record's keys over its geometry's, as one object. */
export function recordGeometry(entity: PlotEntity): Record<string, unknown> {
  return { ...(isObject(entity.geometry) ? entity.geometry : {}), ...entity };
}

export function num(entity: PlotEntity, key: string): number | null {
  return finiteNumber(field(entity, key));
}

export function pointOf(value: unknown): PlotPoint | null {
  if (Array.isArray(value)) {
    const x = finiteNumber(value[0]);
    const y = finiteNumber(value[1]);
    return x === null || y === null ? null : { x, y };
  }
  if (!isObject(value)) return null;
  const x = finiteNumber(value.x);
  const y = finiteNumber(value.y);
  return x === null || y === null ? null : { x, y };
}

/** A point under `key` ("start"), else from its two number keys (x1, y1). */
function pointFrom(entity: PlotEntity, key: string, xKey: string, yKey: string): PlotPoint | null {
  const given = pointOf(field(entity, key));
  if (given) return given;
  const x = num(entity, xKey);
  const y = num(entity, yKey);
  return x === null || y === null ? null : { x, y };
}

export const upperType = (entity: PlotEntity): string => String(entity.type ?? '').toUpperCase();

export function lineEnds(entity: PlotEntity): [PlotPoint, PlotPoint] | null {
  const a = pointFrom(entity, 'start', 'x1', 'y1');
  const b = pointFrom(entity, 'end', 'x2', 'y2');
  return a && b ? [a, b] : null;
}

export function circleOf(entity: PlotEntity): { center: PlotPoint; r: number } | null {
  const center = pointFrom(entity, 'center', 'cx', 'cy');
  const r = num(entity, 'radius') ?? num(entity, 'r');
  return center && r !== null ? { center, r } : null;
}

export function verticesOf(entity: PlotEntity): PlotPoint[] | null {
  const list = field(entity, 'vertices');
  if (!Array.isArray(list)) return null;
  const points = list.map(pointOf);
  return points.every((p): p is PlotPoint => p !== null) ? points : null;
}

/** The vertices with the bulge each record vertex carries (0 where none). */
export function bulgedVertices(entity: PlotEntity, points: readonly PlotPoint[]): BulgeVertex[] {
  const list = field(entity, 'vertices');
  return points.map((p, i) => {
    const raw = Array.isArray(list) ? list[i] : undefined;
    return { ...p, bulge: (isObject(raw) ? finiteNumber(raw.bulge) : null) ?? 0 };
  });
}

function allPointsOf(entity: PlotEntity, key: string): PlotPoint[] {
  const list = field(entity, key);
  const points = Array.isArray(list) ? list.map(pointOf) : [];
  return points.every((p): p is PlotPoint => p !== null) ? points : [];
}

/** The curve the engine drew a spline with control points as (two or more points), else null. */
export function splineDrawnCurve(entity: PlotEntity): PlotPoint[] | null {
  const curve = allPointsOf(entity, 'curve');
  return curve.length >= 2 ? curve : null;
}

/** The points a spline without a drawn curve is drawn through, as on screen: its control points, else its fit points (two or more). */
export function splineThrough(entity: PlotEntity): PlotPoint[] {
  const all = (key: string): PlotPoint[] => allPointsOf(entity, key);
  const control = all('controlPoints');
  if (control.length >= 2) return control;
  const fit = all('fitPoints');
  return fit.length >= 2 ? fit : [];
}

/** An ellipse record's centre, major axis end (from the centre), ratio and parameters; null without the first four. */
export function ellipseOf(entity: PlotEntity): { cx: number; cy: number; mx: number; my: number; ratio: number; start: number; end: number } | null {
  const [cx, cy, mx, my] = [num(entity, 'cx'), num(entity, 'cy'), num(entity, 'mx'), num(entity, 'my')];
  if (cx === null || cy === null || mx === null || my === null) return null;
  return { cx, cy, mx, my, ratio: num(entity, 'ratio') ?? 1, start: num(entity, 'startParam') ?? 0, end: num(entity, 'endParam') ?? 2 * Math.PI };
}

/** The points the screen draws a record's curve through: a bulged polyline's arcs, an ellipse, a spline. */
function curvePoints(entity: PlotEntity): PlotPoint[] | null {
  switch (upperType(entity)) {
    case 'LWPOLYLINE':
    case 'POLYLINE': {
      const points = verticesOf(entity);
      if (!points) return null;
      return bulgedVertices(entity, points).flatMap((v, i, all) => {
        const next = all[i + 1] ?? (field(entity, 'closed') === true ? all[0] : undefined);
        return [{ x: v.x, y: v.y }, ...(next ? bulgeArcPoints<PlotPoint>({ x: v.x, y: v.y }, { x: next.x, y: next.y }, v.bulge) : [])];
      });
    }
    case 'ELLIPSE': {
      const e = ellipseOf(entity);
      return e && ellipsePoints<PlotPoint>(e.cx, e.cy, e.mx, e.my, e.ratio, e.start, e.end);
    }
    case 'SPLINE':
      return splineDrawnCurve(entity) ?? splinePoints(splineThrough(entity));
    default:
      return null;
  }
}

export function rectOf(entity: PlotEntity): { x: number; y: number; width: number; height: number } | null {
  const [x, y, width, height] = ['x', 'y', 'width', 'height'].map((key) => num(entity, key));
  return x == null || y == null || width == null || height == null ? null : { x, y, width, height };
}

function boxOf(points: readonly PlotPoint[]): Box {
  const box = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
  for (const p of points) {
    box.minX = Math.min(box.minX, p.x);
    box.minY = Math.min(box.minY, p.y);
    box.maxX = Math.max(box.maxX, p.x);
    box.maxY = Math.max(box.maxY, p.y);
  }
  return box;
}

/** Mirrors y: from drawing to sheet and back again, for boxes measured in drawing units. */
const upright = (p: PlotPoint): PlotPoint => ({ x: p.x, y: -p.y });

/** The dimension variables at their defaults: the plot's own settings change only the sizes of arrowheads and labels. */
const DEFAULT_DIMENSION = settingsOf({ sysvars: {}, layerLineweights: {} }).dim;

/** The box of a text's or a dimension's elements, made on a sheet mirrored by `upright`. */
function annotationBox(elements: readonly PlotElement[]): Box | null {
  const points = elements.flatMap((e) => (e.kind === 'line' ? [e.from, e.to] : e.kind === 'fill' ? e.loops.flat() : e.kind === 'text' ? textCorners(e) : []));
  return points.length === 0 ? null : boxOf(points.map(upright));
}

/** The box a record takes on the sheet, by its upper-cased type; null for kinds the plot does not measure. */
export function computeEntityBBox(entity: PlotEntity): Box | null {
  switch (upperType(entity)) {
    case 'LINE': {
      const ends = lineEnds(entity);
      if (!ends) return null;
      const [a, b] = ends;
      return { minX: Math.min(a.x, b.x), minY: Math.min(a.y, b.y), maxX: Math.max(a.x, b.x), maxY: Math.max(a.y, b.y) };
    }
    case 'CIRCLE':
    case 'ARC': {
      const circle = circleOf(entity);
      if (!circle) return null;
      const { center, r } = circle;
      return { minX: center.x - r, minY: center.y - r, maxX: center.x + r, maxY: center.y + r };
    }
    case 'LWPOLYLINE':
    case 'POLYLINE':
    case 'ELLIPSE':
    case 'SPLINE': {
      const points = curvePoints(entity);
      return !points || points.length === 0 ? null : boxOf(points);
    }
    case 'RECTANGLE': {
      const rect = rectOf(entity);
      return rect ? { minX: rect.x, minY: rect.y, maxX: rect.x + rect.width, maxY: rect.y + rect.height } : null;
    }
    case 'HATCH': {
      const all = hatchLoops(recordGeometry(entity)).flat();
      return all.length === 0 ? null : boxOf(all);
    }
    case 'TEXT':
    case 'MTEXT':
      return annotationBox(textRecordLines(recordGeometry(entity), upright));
    case 'DIMENSION':
      return annotationBox(dimensionElements(recordGeometry(entity), DEFAULT_DIMENSION, upright));
    case 'POINT': {
      const x = num(entity, 'x');
      const y = num(entity, 'y');
      return x === null || y === null ? null : { minX: x, minY: y, maxX: x, maxY: y };
    }
    case 'SOLID': {
      // A 3D face: the edges it plots.
      const ends = edgeList(field(entity, 'edges')).flat();
      return ends.length === 0 ? null : boxOf(ends);
    }
    default:
      return null;
  }
}
