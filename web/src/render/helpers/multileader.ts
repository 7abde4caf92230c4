// Leader lines and arrowheads of a multileader record, in world units, and
// its text as the Text record both renderers lay out and draw.
import type { XY } from '../../geometry/spaces';
import type { Segment } from './hatch';

export interface MultileaderGeometry {
  segments: Segment[];
  triangles: [XY, XY, XY][];
}

const ARROW_HALF_ANGLE = 0.26;

function point(value: unknown): XY | null {
  if (typeof value !== 'object' || value === null) return null;
  const { x, y } = value as { x?: unknown; y?: unknown };
  return typeof x === 'number' && typeof y === 'number' && Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
}

/** Segments and arrow triangles; `scale` is device pixels per unit so arrows stay at least 4 px long. */
export function multileaderGeometry(record: Record<string, unknown>, scale: number): MultileaderGeometry {
  const s = Math.max(1e-9, Number.isFinite(scale) ? scale : 1);
  const size = typeof record.arrowSize === 'number' && Number.isFinite(record.arrowSize) ? record.arrowSize : 2.5;
  const r = Math.max(4, size * s) / s;
  const segments: Segment[] = [];
  const triangles: [XY, XY, XY][] = [];
  const leaders = Array.isArray(record.leaders) ? record.leaders : [];
  // A plain leader may be drawn without its arrowhead.
  const arrows = record.arrowhead !== false;
  for (const leader of leaders) {
    const raw = (leader as { vertices?: unknown })?.vertices;
    const vertices = (Array.isArray(raw) ? raw : []).map(point).filter((p): p is XY => p !== null);
    if (vertices.length < 2) continue;
    for (let i = 1; i < vertices.length; i++) segments.push({ a: vertices[i - 1] as XY, b: vertices[i] as XY });
    if (!arrows) continue;
    const tip = point((leader as { arrow?: unknown }).arrow) ?? (vertices[0] as XY);
    const from = vertices[1] as XY;
    const alpha = Math.atan2(tip.y - from.y, tip.x - from.x);
    triangles.push([
      tip,
      { x: tip.x - r * Math.cos(alpha - ARROW_HALF_ANGLE), y: tip.y - r * Math.sin(alpha - ARROW_HALF_ANGLE) },
      { x: tip.x - r * Math.cos(alpha + ARROW_HALF_ANGLE), y: tip.y - r * Math.sin(alpha + ARROW_HALF_ANGLE) },
    ]);
  }
  return { segments, triangles };
}

/**
 * The multileader's text as a Text record's values (text, x, y, height,
 * rotation, widthFactor, mirrorX, alignmentH, alignmentV, styleName,
 * referenceWidth), so that its lines are wrapped, aligned and placed as a
 * Text record's are; null when it has no text.
 */
export function multileaderTextRecord(record: Record<string, unknown>): Record<string, unknown> | null {
  const text = typeof record.text === 'string' ? record.text : '';
  if (text === '') return null;
  return {
    text,
    x: record.textX,
    y: record.textY,
    height: record.textHeight,
    rotation: typeof record.textRotation === 'number' ? record.textRotation : record.rotation,
    widthFactor: record.textWidthFactor,
    mirrorX: record.mirrorX,
    alignmentH: record.textAlignmentH,
    alignmentV: record.textAlignmentV,
    styleName: record.textStyleName,
    referenceWidth: record.textReferenceWidth,
  };
}
