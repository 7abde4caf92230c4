// Benchmark page for the side panels, without the engine:
// - syncLayersUi over a layer panel of 1,000 layers when no layer changed
//   and when one did (the panel must rebuild only that row);
// - the property panel fed 10,000 and 100,000 selected lines (the merge must
//   grow linearly with the selection).
// Rounds alternate so load on the machine falls on both sides alike; each
// step reads the layout back so the browser's own work is counted.
import { syncLayersUi, type LayerHost } from '../../web/src/app/layerPanelAnswers';
import { propsToEntity } from '../../web/src/app/propertyPanelAnswers';
import { LayerManager } from '../../web/src/ui/panels/LayerManager';
import { PropertyPanel } from '../../web/src/ui/panels/PropertyPanel';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
const box = (id: string) => {
  const element = document.createElement('div');
  element.id = id;
  element.style.cssText = 'width:250px;height:300px;overflow:auto;display:flex;flex-direction:column';
  document.body.append(element);
  return element;
};

function layerBench() {
  const LAYERS = 1_000;
  const ROUNDS = 21;
  const layers = Array.from({ length: LAYERS }, (_, i) => ({
    name: `L${i}`, color: '#FFFFFF', visible: true, frozen: false, locked: false, linetype: 'Continuous', lineweight: null, current: i === 0,
  }));
  const panel = new LayerManager(box('layer-manager-container'));
  const ok = { status: 'ok' };
  const host: LayerHost = {
    bridge: {
      layers: () => layers.map((layer) => ({ ...layer })),
      addLayer: () => ok, deleteLayer: () => ok, renameLayer: () => ok, setCurrentLayer: () => ok, setLayerProperty: () => ok, setSysvar: () => ok,
    },
    layerPanel: panel,
    statusBar: null,
    flash: () => undefined,
    render: () => undefined,
    syncDrawingAidStatus: () => undefined,
  };
  syncLayersUi(host);
  const list = document.querySelector('.layer-list') as HTMLElement;
  // Each sample is 20 refreshes; with a change, one layer differs before
  // each. The refresh is timed alone, then with the layout read that the
  // next frame would do anyway (which the drop-downs of every row make
  // costly whatever changed).
  const SYNCS = 20;
  const time = (change: boolean) => {
    let syncMs = 0;
    let withLayoutMs = 0;
    let rows = 0;
    for (let i = 0; i < SYNCS; i++) {
      if (change) layers[500]!.visible = !layers[500]!.visible;
      const updates = panel.rowUpdates;
      const start = performance.now();
      syncLayersUi(host);
      const synced = performance.now();
      void list.offsetHeight;
      syncMs += synced - start;
      withLayoutMs += performance.now() - start;
      rows = Math.max(rows, panel.rowUpdates - updates);
    }
    return { syncMs, withLayoutMs, rows };
  };
  const none: ReturnType<typeof time>[] = [];
  const one: ReturnType<typeof time>[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    none.push(time(false));
    one.push(time(true));
  }
  const m = (samples: ReturnType<typeof time>[], key: 'syncMs' | 'withLayoutMs') => median(samples.map((sample) => sample[key]));
  return {
    layers: LAYERS,
    refreshesPerSample: SYNCS,
    noneChangedSyncMs: m(none, 'syncMs'),
    oneChangedSyncMs: m(one, 'syncMs'),
    oneToNoneSyncRatio: m(one, 'syncMs') / m(none, 'syncMs'),
    noneChangedWithLayoutMs: m(none, 'withLayoutMs'),
    oneChangedWithLayoutMs: m(one, 'withLayoutMs'),
    oneToNoneWithLayoutRatio: m(one, 'withLayoutMs') / m(none, 'withLayoutMs'),
    rowsUpdatedWhenNoneChanged: Math.max(...none.map((sample) => sample.rows)),
    rowsUpdatedWhenOneChanged: Math.max(...one.map((sample) => sample.rows)),
  };
}

function propertyBench() {
  const ROUNDS = 21;
  const panel = new PropertyPanel(box('property-panel-container'));
  const lines = (count: number) =>
    Array.from({ length: count }, (_, i) =>
      propsToEntity(`id-${i}`, { id: `id-${i}`, type: 'Line', layer: '0', color: '#ffffff', visible: true, linetype_scale: 1, x1: i % 7, y1: 0, x2: 10, y2: 5 }),
    );
  const sets = { small: lines(10_000), large: lines(100_000) };
  const time = (entities: typeof sets.small) => {
    const start = performance.now();
    panel.setEntities(entities);
    void document.body.offsetHeight;
    return performance.now() - start;
  };
  const small: number[] = [];
  const large: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    small.push(time(sets.small));
    large.push(time(sets.large));
  }
  return { smallCount: 10_000, largeCount: 100_000, smallMs: median(small), largeMs: median(large), largeToSmallRatio: median(large) / median(small) };
}

(window as unknown as { benchResult: unknown }).benchResult = { layers: layerBench(), properties: propertyBench() };
