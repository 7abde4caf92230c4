// What every painter of one off-screen redraw shares.
import type { DisplayRecord } from '../../display/displayRecord';
import type { Box } from '../../geometry/spaces';
import type { FrameSettings } from './frameSettings';
import type { HatchCache } from './hatchPainter';
import type { ViewSnapshot } from './view';

export interface FrameContext {
  ctx: CanvasRenderingContext2D;
  view: ViewSnapshot;
  settings: FrameSettings;
  selection: ReadonlySet<string>;
  /** The world box the canvas shows, with a margin. */
  visibleWorld: Box;
  hatch: HatchCache;
  dataVersion: number;
  /** Records whose geometry the GPU drew: only their text is left to the canvas. */
  textOnly?: ReadonlySet<DisplayRecord>;
  /** Records whose text the GPU drew: only their geometry is left to the canvas. */
  geometryOnly?: ReadonlySet<DisplayRecord>;
}
