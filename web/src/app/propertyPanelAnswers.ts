// The controller's side of the property panel: the panel's entity made from
// an entity's JSON (`propsToEntity`), the panel fed from the engine's
// selection, and a reported edit applied through `set_entity_property`.
import type { EngineBridge } from '../bridge/engineBridge';
import { t } from '../i18n';
import { DEFAULT_GROUP, markVarying, type MergedEntities, type PanelProperty, type PropertyEntity } from '../ui/panels/propertyMerge';
import { isObject } from '../values/jsonValues';

/** Keys shown in the "常规" group, not again among the geometry. */
const SKIPPED_KEYS: ReadonlySet<string> = new Set(['id', 'type', 'layer', 'color', 'visible', 'geometry', 'handle', 'linetype', 'lineweight']);
/** Geometry numbers the panel may edit. */
const EDITABLE_NUMBERS: ReadonlySet<string> = new Set(['x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'r']);
/** The only keys an edit from the panel is applied for. */
export const APPLIED_KEYS: ReadonlySet<string> = new Set(['layer', 'color', 'visible', 'x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'r']);

const GENERAL = DEFAULT_GROUP;
const GEOMETRY = '几何';

/** The panel's entity for an entity's JSON (as `entity_json` gives it). */
export function propsToEntity(id: string, json: Record<string, unknown> | null | undefined): PropertyEntity {
  const record = json ?? {};
  const type = typeof record.type === 'string' ? record.type : 'Entity';
  const layer = typeof record.layer === 'string' ? record.layer : '0';
  const color = record.color === undefined || record.color === null ? '#ffffff' : String(record.color);
  const visible = record.visible !== false;
  const properties: PanelProperty[] = [
    { key: 'layer', label: '图层', type: 'string', value: layer, group: GENERAL },
    { key: 'color', label: '颜色', type: 'color', value: color, group: GENERAL },
    { key: 'visible', label: '可见', type: 'boolean', value: visible, group: GENERAL },
  ];
  for (const [key, value] of Object.entries(record)) {
    if (SKIPPED_KEYS.has(key)) continue;
    if (typeof value === 'number') {
      properties.push({ key, label: key, type: 'number', value, readonly: !EDITABLE_NUMBERS.has(key), group: GEOMETRY });
    } else if (typeof value === 'string') {
      properties.push({ key, label: key, type: 'string', value, readonly: true, group: GEOMETRY });
    } else if (isObject(value) && 'x' in value) {
      properties.push({ key, label: key, type: 'point', value, readonly: true, group: GEOMETRY });
    }
  }
  return { id, type, layer, properties };
}

export interface PropertyPanelPort {
  setEntity(entity: PropertyEntity | null): void;
  setEntities(entities: PropertyEntity[]): void;
  /** Several entities merged already; a panel without it is given every entity. */
  setMerged?(merged: MergedEntities): void;
  clearEntity(): void;
}

export interface PropertyHost {
  bridge: Pick<EngineBridge, 'entityJson' | 'setEntityProperty'> & Partial<Pick<EngineBridge, 'entitiesJson' | 'mergedEntitiesJson'>>;
  propertyPanel: PropertyPanelPort | null;
  flash(text: string): void;
  render(): void;
  syncSelectionUi(): void;
}

const known = (json: Record<string, unknown> | null): json is Record<string, unknown> => json !== null && Object.keys(json).length > 0;

/** The panel fed from the selection: one entity its properties, several those whose JSON is known, none cleared. */
export function feedPropertyPanel(host: PropertyHost, ids: readonly string[]): void {
  const panel = host.propertyPanel;
  if (!panel) return;
  if (ids.length === 0) {
    panel.clearEntity();
  } else if (ids.length === 1) {
    panel.setEntity(propsToEntity(ids[0]!, host.bridge.entityJson(ids[0]!)));
  } else {
    const merged = panel.setMerged ? mergedByEngine(host, ids) : null;
    if (merged) panel.setMerged!(merged);
    else panel.setEntities(severalEntities(host, ids));
  }
}

/**
 * Several entities merged by the engine, which sends one record and the keys
 * that vary instead of every record; null where it cannot, or where some id
 * names no entity (the panel then leaves that one out of its edits).
 */
function mergedByEngine(host: PropertyHost, ids: readonly string[]): MergedEntities | null {
  const merged = host.bridge.mergedEntitiesJson?.(ids) ?? null;
  if (!merged || merged.count !== ids.length) return null;
  const first = propsToEntity(ids[0]!, merged.record);
  return { ids, types: merged.types, properties: markVarying(first.properties, new Set(merged.varies)) };
}

/** The entities of several ids whose JSON is known; one engine call for them all where it has one. */
function severalEntities(host: PropertyHost, ids: readonly string[]): PropertyEntity[] {
  const batch = host.bridge.entitiesJson?.(ids) ?? null;
  if (batch) return batch.filter(known).map((json) => propsToEntity(String(json.id), json));
  const entities: PropertyEntity[] = [];
  for (const id of ids) {
    const json = host.bridge.entityJson(id);
    if (known(json)) entities.push(propsToEntity(id, json));
  }
  return entities;
}

/** The text an edited value is sent as. */
const valueText = (value: unknown): string => (typeof value === 'boolean' ? (value ? 'true' : 'false') : String(value));

/** An edit reported by the panel: applied to each entity for the keys the engine takes; other keys are ignored. */
export function answerPropertyChange(host: PropertyHost, ids: readonly string[], key: string, value: unknown): void {
  if (!APPLIED_KEYS.has(key)) return;
  let failures = 0;
  for (const id of ids) if (host.bridge.setEntityProperty(id, key, valueText(value)).status === 'error') failures++;
  if (failures > 0) host.flash(t`属性更新失败: ${failures}/${ids.length} 个对象`);
  host.syncSelectionUi();
  host.render();
}
