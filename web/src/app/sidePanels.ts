// The side panels as the controller sees them: the layer, property,
// external-reference and object-snap settings panels, each made in the page
// when its container exists, and the wiring of their reports to the
// controller's answers (the modules beside this one).
import { LayerManager } from '../ui/panels/LayerManager';
import { PropertyPanel } from '../ui/panels/PropertyPanel';
import type { SnapSettings } from '../ui/panels/snapModes';
import { SnapSettingsPanel } from '../ui/panels/SnapSettingsPanel';
import type { XrefOperation } from '../ui/panels/xrefEntries';
import { XrefPanel } from '../ui/panels/XrefPanel';
import type { LayerChange } from '../ui/panels/layerEntries';
import { answerLayerChange, answerLayerSelect, syncLayersUi, type LayerHost, type LayerPanelPort } from './layerPanelAnswers';
import { answerPropertyChange, type PropertyHost, type PropertyPanelPort } from './propertyPanelAnswers';
import { answerSnapSettings, type SnapHost, type SnapPanelView } from './snapPanelAnswers';
import { syncXrefsUi, answerXrefAction, type XrefHost, type XrefPanelPort } from './xrefPanelAnswers';

export interface SidePanels {
  layerManager: (LayerPanelPort & {
    onLayerChange(callback: (name: string, change: LayerChange, value: unknown) => void): void;
    onLayerSelect(callback: (name: string) => void): void;
  }) | null;
  propertyPanel: (PropertyPanelPort & {
    onPropertyChange(callback: (ids: string[], key: string, value: unknown) => void): void;
    show(): void;
    hide(): void;
    toggle(): void;
    isVisible(): boolean;
  }) | null;
  xrefPanel: (XrefPanelPort & {
    onXrefAction(callback: (operation: XrefOperation, name: string, path?: string) => void): void;
    show(): void;
    hide(): void;
    toggle(): void;
    destroy(): void;
  }) | null;
  snapPanel: (SnapPanelView & { onChange(callback: (settings: SnapSettings) => void): void }) | null;
}

export const NO_SIDE_PANELS: SidePanels = { layerManager: null, propertyPanel: null, xrefPanel: null, snapPanel: null };

/** The panels in the browser's page, each where its container exists; none without a page. */
export function browserSidePanels(): SidePanels {
  const doc = globalThis.document;
  if (!doc) return NO_SIDE_PANELS;
  const where = (id: string) => doc.getElementById(id);
  const layers = where('layer-manager-container');
  const properties = where('property-panel-container');
  const xrefs = where('xref-panel-container');
  const snaps = where('snap-settings-container');
  return {
    layerManager: layers ? new LayerManager(layers, doc) : null,
    propertyPanel: properties ? new PropertyPanel(properties, doc) : null,
    xrefPanel: xrefs ? new XrefPanel(xrefs, doc) : null,
    snapPanel: snaps ? new SnapSettingsPanel(snaps, doc) : null,
  };
}

/** Everything the panels' answers use of the controller, with the panels it shows into. */
export type PanelHost = LayerHost & PropertyHost & XrefHost & SnapHost & {
  bridge: LayerHost['bridge'] & PropertyHost['bridge'] & XrefHost['bridge'] & SnapHost['bridge'];
};

/** Sends the panels' reports to the controller's answers, and fills the layer and reference lists once. */
export function wireSidePanels(panels: SidePanels, host: PanelHost): void {
  panels.layerManager?.onLayerChange((name, change, value) => answerLayerChange(host, name, change, value));
  panels.layerManager?.onLayerSelect((name) => answerLayerSelect(host, name));
  panels.propertyPanel?.onPropertyChange((ids, key, value) => answerPropertyChange(host, ids, key, value));
  panels.xrefPanel?.onXrefAction((operation, name, path) => answerXrefAction(host, operation, name, path));
  panels.snapPanel?.onChange((settings) => answerSnapSettings(host, settings));
  if (panels.layerManager) syncLayersUi(host);
  if (panels.xrefPanel) syncXrefsUi(host);
}
