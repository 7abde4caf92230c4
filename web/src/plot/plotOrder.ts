// The order a plot draws its records in: the screen's. The display list
// comes in the drawing's draw order (DRAWORDER moves records in it); the
// screen paints hatches and solids first, then the other records, then the
// records of each clipped block reference. A plot that followed the list
// alone would cover a room's name with the hatch drawn after it.
import type { DisplayRecord } from '../display/displayRecord';
import { drawOrder } from '../render/canvas/clipGroups';
import type { PlotEntity } from './plotEntity';

export function inScreenOrder(entities: readonly PlotEntity[]): PlotEntity[] {
  // The plot's records are display records with the box the controller added.
  const order = drawOrder(entities as unknown as readonly DisplayRecord[]);
  return [...order.unclipped, ...order.groups.flatMap((group) => group.records)] as unknown as PlotEntity[];
}
