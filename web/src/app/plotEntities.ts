// The entities a plot takes: the visible records of the bridge's display
// list, each with the box it takes on the sheet.
import type { EngineBridge } from '../bridge/engineBridge';
import { computeEntityBBox, type PlotEntity } from '../plot/plotEntity';

export { computeEntityBBox };

/** The visible records of the display list, each with its box; an empty list when the list cannot be had. */
export function getEntitiesForPlot(bridge: Pick<EngineBridge, 'displayList'>): PlotEntity[] {
  try {
    return bridge
      .displayList()
      .filter((record) => record.visible !== false)
      .map((record) => {
        const entity: PlotEntity = { ...record };
        entity.bbox = computeEntityBBox(entity);
        return entity;
      });
  } catch {
    return [];
  }
}
