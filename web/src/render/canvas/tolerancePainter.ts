// A geometric tolerance: its frames and their texts at the dimension text
// height, turned with the entity about its insertion point.
import { toleranceCells } from '../helpers/tolerance';
import { fontFamilyFor } from './fonts';
import type { FrameContext } from './frameContext';
import { num, type Geometry } from './recordValues';
import { worldLenToCss, worldToCss } from './view';

export function paintTolerance(frame: FrameContext, g: Geometry, color: string): void {
  const { ctx, view, settings } = frame;
  const code = typeof g.geomChar === 'string' ? g.geomChar : '';
  const px = worldLenToCss(view, settings.dim.textHeight);
  if (code === '' || !(px > 0) || !Number.isFinite(px)) return;
  const family = fontFamilyFor(null, 'Standard');
  const measureEm = (text: string) => {
    ctx.font = `100px ${family}`;
    return ctx.measureText(text).width / 100;
  };
  const cells = toleranceCells(code, measureEm);
  const at = worldToCss(view, num(g.x), num(g.y));
  ctx.save();
  ctx.translate(at.x, at.y);
  ctx.rotate(-num(g.rotation));
  ctx.fillStyle = color;
  ctx.font = `${px}px ${family}`;
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = 'left';
  ctx.beginPath();
  for (const cell of cells) ctx.rect(cell.x * px, -(cell.y + cell.h) * px, cell.w * px, cell.h * px);
  ctx.stroke();
  for (const cell of cells) ctx.fillText(cell.text, cell.textX * px, -cell.textY * px);
  ctx.restore();
}
