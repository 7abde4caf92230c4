// The controller's plotting: the plot engine and the page-setup dialog, the
// entities a plot takes from the bridge's display list, the preview window,
// and what an applied page setup prints and tells the engine.
import type { EngineBridge } from '../bridge/engineBridge';
import type { PageSetup } from '../plot/pageSetup';
import { FRAME_VARIABLES, settingsOf } from '../render/canvas/frameSettings';
import { PlotEngine, type PlotPreview, type SheetOverflow } from '../plot/PlotEngine';
import type { PlotEntity } from '../plot/plotEntity';
import { appliedText, PageSetupDialog } from '../ui/pageSetup/PageSetupDialog';
import { showPlotPreview } from '../ui/pageSetup/plotPreview';
import { getEntitiesForPlot } from './plotEntities';

export { getEntitiesForPlot } from './plotEntities';

export interface PlotPorts {
  readonly bridge: EngineBridge;
  /** The page's document; null leaves the plot engine without dialog and preview. */
  page: Document | null;
  /** Opens the browser's print dialog. */
  print(): void;
  /** The active layout's engine id, when there are layout tabs. */
  activeLayoutId(): number | null;
  flash(text: string): void;
  render(): void;
}

export class PlotWiring {
  readonly plot = new PlotEngine();
  readonly dialog: PageSetupDialog | null;

  constructor(private readonly ports: PlotPorts) {
    this.dialog = ports.page ? new PageSetupDialog(this.plot, ports.page) : null;
    this.dialog?.onApply((setup) => this.applied(setup));
  }

  /** The layout link: the dialog serves the layout, whose stored setup (if any) becomes current. */
  layoutChosen(name: string): void {
    this.dialog?.setLayoutName(name);
    this.plot.activateLayoutPageSetup(name);
  }

  /**
   * The entities a plot takes: the visible records of the drawing. The plot
   * engine takes the drawing's dimension variables with them, so the plot
   * that follows shows each dimension as the screen does.
   */
  entities(): PlotEntity[] {
    try {
      this.plot.setDimensionSettings(settingsOf(this.ports.bridge.frameState(FRAME_VARIABLES)).dim);
    } catch {
      // an engine that cannot answer leaves the variables the plot had
    }
    return getEntitiesForPlot(this.ports.bridge);
  }

  /** Builds the preview of the drawing and shows it; answers the preview, the entity count and whether the drawing falls off the sheet. */
  preview(): { preview: PlotPreview; count: number; offSheet: SheetOverflow | null } {
    const entities = this.entities();
    const preview = this.plot.generatePreview(entities);
    const page = this.ports.page;
    if (page) showPlotPreview({ document: page, print: () => this.ports.print() }, preview, entities.length);
    return { preview, count: entities.length, offSheet: this.plot.sheetOverflow(entities) };
  }

  private applied(setup: PageSetup): void {
    const { ports } = this;
    ports.flash(appliedText(setup));
    const id = ports.activeLayoutId();
    if (id !== null) {
      const scale = setup.scale > 0 ? setup.scale : 1;
      try {
        ports.bridge.setLayoutPageSetup(id, setup.paperSize.name, setup.orientation, scale, 0, 0, 0, 0);
      } catch {
        // the page keeps the setup; the engine's copy stays as it was
      }
    }
    ports.render();
  }
}
