// Where the drawing goes on the sheet: the part of the drawing plotted (the
// plot area) and the factor and translation that place it in millimetres.
import type { Box } from '../geometry/spaces';
import { sheetSize, type PageSetup } from './pageSetup';
import type { PlotEntity } from './plotEntity';

export interface PlotLayout {
  /** The sheet in millimetres. */
  width: number;
  height: number;
  /** The plot area in drawing units. */
  area: Box;
  /** Millimetres per drawing unit. */
  factor: number;
  tx: number;
  ty: number;
}

const DEFAULT_AREA: Box = { minX: 0, minY: 0, maxX: 100, maxY: 100 };
const DEFAULT_LIMITS: Box = { minX: 0, minY: 0, maxX: 420, maxY: 297 };

/** The union of the entities' boxes; the default area when none has one. */
export function entityExtents(entities: readonly PlotEntity[]): Box {
  let found = false;
  const box = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
  for (const entity of entities) {
    const b = entity.bbox;
    if (!b) continue;
    found = true;
    box.minX = Math.min(box.minX, b.minX);
    box.minY = Math.min(box.minY, b.minY);
    box.maxX = Math.max(box.maxX, b.maxX);
    box.maxY = Math.max(box.maxY, b.maxY);
  }
  return found ? box : { ...DEFAULT_AREA };
}

export function plotArea(setup: PageSetup, entities: readonly PlotEntity[], displayBounds?: Box, limits?: Box): Box {
  switch (setup.plotArea) {
    case 'window': {
      const { windowMin: a, windowMax: b } = setup;
      return a && b ? { minX: a.x, minY: a.y, maxX: b.x, maxY: b.y } : { ...DEFAULT_AREA };
    }
    case 'display':
      return displayBounds ? { ...displayBounds } : entityExtents(entities);
    case 'limits':
      return limits ? { ...limits } : { ...DEFAULT_LIMITS };
    default:
      return entityExtents(entities);
  }
}

export function plotLayout(setup: PageSetup, entities: readonly PlotEntity[], displayBounds?: Box, limits?: Box): PlotLayout {
  const { width, height } = sheetSize(setup);
  const area = plotArea(setup, entities, displayBounds, limits);
  const w = area.maxX - area.minX || 1;
  const h = area.maxY - area.minY || 1;
  const fit = !(setup.scale > 0);
  const factor = fit ? 0.9 * Math.min(width / w, height / h) : 1 / setup.scale;
  const offset = !fit && (setup.offsetX !== 0 || setup.offsetY !== 0);
  const tx = offset ? setup.offsetX - area.minX * factor : (width - w * factor) / 2 - area.minX * factor;
  const ty = offset ? setup.offsetY - area.minY * factor : (height - h * factor) / 2 - area.minY * factor;
  return { width, height, area, factor, tx, ty };
}
