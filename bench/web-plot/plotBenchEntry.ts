// Put into the built page by the plot benchmark: the plot engine and the
// plot entities, on the window, beside the page's own bridge.
import { getEntitiesForPlot } from '../../web/src/app/plotEntities';
import { PlotEngine } from '../../web/src/plot/PlotEngine';

(window as unknown as Record<string, unknown>).benchPlot = { PlotEngine, getEntitiesForPlot };
