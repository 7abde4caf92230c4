// The controller's answers to the layer panel: each reported edit turned into
// the engine's layer operation, and `syncLayersUi`, which brings the panel and
// the status bar's current layer, colour, linetype and lineweight into step
// with the engine.
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import { engineText, t } from '../i18n';
import { engineLayerFields, type LayerChange, type LayerEntry } from '../ui/panels/layerEntries';

/** What the controller shows layers in. */
export interface LayerPanelPort {
  getLayers(): LayerEntry[];
  addLayer(entry: LayerEntry): void;
  updateLayer(id: string, fields: Partial<LayerEntry>): void;
  removeLayer(id: string): void;
  arrange(ids: readonly string[]): void;
}

export interface LayerStatusPort {
  setCurrentLayer(name: string): void;
  setCurrentColor(value: string): void;
}

export interface LayerHost {
  bridge: Pick<EngineBridge, 'layers' | 'addLayer' | 'deleteLayer' | 'renameLayer' | 'setCurrentLayer' | 'setLayerProperty' | 'setSysvar'>;
  layerPanel: LayerPanelPort | null;
  statusBar: LayerStatusPort | null;
  flash(text: string): void;
  render(): void;
  /** The status bar's current linetype, lineweight and colour from CELTYPE, CELWEIGHT and CECOLOR. */
  syncDrawingAidStatus(): void;
}

const PROPERTY_CHANGES: ReadonlySet<LayerChange> = new Set(['visible', 'frozen', 'locked', 'color', 'linetype', 'lineweight', 'plot']);

/** The text a property change sends: "true"/"false", the colour text, the number's text. */
export function layerValueText(value: unknown): string {
  return typeof value === 'boolean' ? (value ? 'true' : 'false') : String(value);
}

const failed = (result: EngineResult): boolean => result.status === 'error';
const messageOf = (result: EngineResult): string => engineText(result.message ?? '');

/** Brings the panel and the status bar in step with the engine's layers. */
export function syncLayersUi(host: LayerHost): void {
  const layers = host.bridge.layers();
  const panel = host.layerPanel;
  if (panel) {
    const shown = new Map(panel.getLayers().map((entry) => [entry.id, entry]));
    const order: string[] = [];
    for (const layer of layers) {
      const fields = engineLayerFields(layer);
      if (!fields) continue;
      order.push(fields.id);
      if (shown.has(fields.id)) {
        panel.updateLayer(fields.id, fields);
        shown.delete(fields.id);
      } else {
        panel.addLayer({ ...fields, plot: true });
      }
    }
    for (const id of shown.keys()) panel.removeLayer(id);
    panel.arrange(order);
  }
  const current = layers.map(engineLayerFields).find((fields) => fields?.current);
  if (current && host.statusBar) {
    host.statusBar.setCurrentLayer(current.name);
    host.statusBar.setCurrentColor(current.color);
  }
  host.syncDrawingAidStatus();
}

/** An edit reported by the panel for one layer. */
export function answerLayerChange(host: LayerHost, name: string, change: LayerChange, value: unknown): void {
  const bridge = host.bridge;
  if (PROPERTY_CHANGES.has(change)) {
    const result = bridge.setLayerProperty(name, change, layerValueText(value));
    // A refused change is shown, and the panel goes back to what the engine holds.
    if (failed(result)) {
      host.flash(t('图层属性更新失败: ') + messageOf(result));
      syncLayersUi(host);
    }
    host.render();
    return;
  }
  const answers: Partial<Record<LayerChange, [() => EngineResult, string]>> = {
    create: [() => bridge.addLayer(name), '创建图层失败: '],
    delete: [() => bridge.deleteLayer(name), '删除图层失败: '],
    rename: [() => bridge.renameLayer(name, String(value)), '重命名失败: '],
  };
  const answer = answers[change];
  if (!answer) return;
  const result = answer[0]();
  if (failed(result)) host.flash(t(answer[1]) + messageOf(result));
  syncLayersUi(host);
  host.render();
}

/** A layer made current in the panel: the engine, CLAYER and the status bar follow. */
export function answerLayerSelect(host: LayerHost, name: string): void {
  const result = host.bridge.setCurrentLayer(name);
  if (failed(result)) {
    host.flash(t('图层属性更新失败: ') + messageOf(result));
    syncLayersUi(host);
    host.render();
    return;
  }
  host.bridge.setSysvar('CLAYER', name);
  host.statusBar?.setCurrentLayer(name);
  host.render();
}
