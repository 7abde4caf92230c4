// The layer commands done in the page: LAYON, LAYOFF, LAYTHAW, LAYFREEZE,
// LAYLOCK, LAYUNLOCK, LAYMCUR, LAYISO and LAYUNISO. Each works on the layers
// of the selection (read from each entity's record in one pass) or on every
// layer, changes each layer once through the engine's layer properties, and
// then refreshes the layer display once.
import { engineText, t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { HandlerArea, HandlerRow } from '../dispatcher';

interface LayerInfo {
  name: string;
  visible: boolean;
  current: boolean;
}

/** The engine's layers, in its order. */
function layerList(context: CommandContext): LayerInfo[] {
  return context.bridge.layers().flatMap((layer) =>
    typeof layer.name === 'string' ? [{ name: layer.name, visible: layer.visible !== false, current: layer.current === true }] : [],
  );
}

/**
 * The layer names of the selected entities, each once, in the order first
 * met. An entity's layer is the `layer` of its record; the records the page
 * already holds for the current drawing are read in one pass (the engine
 * builds its single-entity record the same way), and only entities without
 * such a record (hidden ones, block references shown through their content)
 * are asked of the engine one by one.
 */
export function selectionLayers(context: CommandContext, ids: readonly string[] = context.bridge.selectionIds()): string[] {
  const { bridge } = context;
  const held = new Map<string, string>();
  const cache = bridge.displayCache;
  if (ids.length > 1 && cache && cache.version === bridge.dataVersion()) {
    const wanted = new Set(ids);
    for (const record of cache.list) {
      if (record.insert_id == null && typeof record.layer === 'string' && wanted.has(record.id)) held.set(record.id, record.layer);
    }
  }
  const names = new Set<string>();
  for (const id of ids) {
    const layer = held.get(id) ?? bridge.entityJson(id)?.layer;
    if (typeof layer === 'string' && layer !== '') names.add(layer);
  }
  return [...names];
}

/** Layers the commands never turn off or freeze: the current one and "0". */
const protectedLayer = (layer: LayerInfo): boolean => layer.current || layer.name === '0';

function setAll(context: CommandContext, names: readonly string[], key: 'visible' | 'frozen' | 'locked', value: string): void {
  for (const name of names) context.bridge.setLayerProperty(name, key, value);
}

/** After a change: the layer display follows, the drawing is redrawn. */
function refresh(context: CommandContext): void {
  context.parts.syncLayersUi();
  context.render();
}

function layon(context: CommandContext): void {
  const ids = context.bridge.selectionIds();
  if (ids.length > 0) {
    const names = selectionLayers(context, ids);
    setAll(context, names, 'visible', '1');
    context.flash(t`LAYON: 已打开选中对象所在 ${names.length} 个图层`);
  } else {
    setAll(context, layerList(context).map((layer) => layer.name), 'visible', '1');
    context.flash(t('LAYON: 已打开所有图层'));
  }
  refresh(context);
}

function layoff(context: CommandContext): void {
  const ids = context.bridge.selectionIds();
  if (ids.length === 0) {
    context.flash(t('LAYOFF: 请先选择对象（将关闭选中对象所在图层）'));
    return;
  }
  const keep = new Set(layerList(context).filter(protectedLayer).map((layer) => layer.name));
  const names = selectionLayers(context, ids).filter((name) => !keep.has(name) && name !== '0');
  setAll(context, names, 'visible', '0');
  context.flash(t`LAYOFF: 已关闭选中对象所在 ${names.length} 个图层`);
  refresh(context);
}

function laythaw(context: CommandContext): void {
  setAll(context, layerList(context).map((layer) => layer.name), 'frozen', '0');
  context.flash(t('LAYTHAW: 已解冻所有图层'));
  refresh(context);
}

function layfreeze(context: CommandContext): void {
  const names = layerList(context).filter((layer) => !protectedLayer(layer)).map((layer) => layer.name);
  setAll(context, names, 'frozen', '1');
  context.flash(t('LAYFREEZE: 已冻结非当前图层'));
  refresh(context);
}

function laylock(context: CommandContext, lock: boolean): void {
  const ids = context.bridge.selectionIds();
  if (ids.length === 0) {
    context.flash(t(lock ? 'LAYLOCK: 请先选择对象（将锁定选中对象所在图层）' : 'LAYUNLOCK: 请先选择对象（将解锁选中对象所在图层）'));
    return;
  }
  const names = selectionLayers(context, ids);
  setAll(context, names, 'locked', lock ? '1' : '0');
  context.flash(lock ? t`LAYLOCK: 已锁定选中对象所在 ${names.length} 个图层` : t`LAYUNLOCK: 已解锁选中对象所在 ${names.length} 个图层`);
  refresh(context);
}

function laymcur(context: CommandContext): void {
  const first = context.bridge.selectionIds()[0];
  if (first === undefined) {
    context.flash(t('LAYMCUR: 请先选择对象（将选中对象所在图层设为当前图层）'));
    return;
  }
  const [name] = selectionLayers(context, [first]);
  if (name === undefined) {
    context.flash(t('LAYMCUR: 无法确定选中对象图层'));
    return;
  }
  const result = context.bridge.setCurrentLayer(name);
  if (result.status === 'error') {
    context.flash(t('图层属性更新失败: ') + engineText(result.message ?? ''));
    return;
  }
  context.flash(t('LAYMCUR: 已将当前图层设为 ') + name);
  refresh(context);
}

function layiso(context: CommandContext): void {
  const ids = context.bridge.selectionIds();
  if (ids.length === 0) {
    context.flash(t('LAYISO: 请先选择对象'));
    return;
  }
  const isolated = selectionLayers(context, ids);
  if (isolated.length === 0) {
    context.flash(t('LAYISO: 无法确定选中对象图层'));
    return;
  }
  const keep = new Set(isolated);
  const hidden = layerList(context)
    .filter((layer) => layer.visible && !keep.has(layer.name))
    .map((layer) => layer.name);
  setAll(context, hidden, 'visible', 'false');
  context.session.layisoHidden = hidden;
  context.flash(t`LAYISO: 已隔离 ${isolated.join(', ')}（隐藏 ${hidden.length} 个图层）`);
  refresh(context);
}

function layuniso(context: CommandContext): void {
  const hidden = context.session.layisoHidden;
  setAll(context, hidden, 'visible', 'true');
  context.session.layisoHidden = [];
  context.flash(t`LAYUNISO: 已恢复 ${hidden.length} 个图层`);
  refresh(context);
}

const row = (word: string, run: (context: CommandContext) => void): HandlerRow<CommandContext> => ({
  words: [word],
  run: (_words, context) => run(context),
});

export const layerCommands: HandlerArea<CommandContext> = {
  name: 'layers',
  rows: [
    row('LAYON', layon),
    row('LAYOFF', layoff),
    row('LAYTHAW', laythaw),
    row('LAYFREEZE', layfreeze),
    row('LAYLOCK', (context) => laylock(context, true)),
    row('LAYUNLOCK', (context) => laylock(context, false)),
    row('LAYMCUR', laymcur),
    row('LAYISO', layiso),
    row('LAYUNISO', layuniso),
  ],
};
