// The property panel's data: the shown entities and their properties, the
// type icons and the merging of several entities' properties into one list,
// where a property whose value differs between entities shows "*VARIES*".

export type PropertyType = 'string' | 'number' | 'color' | 'boolean' | 'select' | 'point';

export interface PanelProperty {
  key: string;
  label: string;
  type: PropertyType;
  value: unknown;
  readonly?: boolean;
  group?: string;
  options?: string[];
  varies?: boolean;
}

export interface PropertyEntity {
  id: string;
  type: string;
  layer: string;
  properties: PanelProperty[];
}

export const VARIES = '*VARIES*';
export const DEFAULT_GROUP = '常规';

const TYPE_ICONS: Readonly<Record<string, string>> = {
  Line: '╱',
  Circle: '○',
  Arc: '◠',
  Polyline: '⌇',
  Rectangle: '▭',
  Polygon: '⬡',
  Ellipse: '⬭',
  Spline: '∿',
  Point: '•',
  Text: 'T',
  Block: '▣',
  Dimension: '↕',
  Hatch: '▦',
  MLine: '≡',
};

export const typeIcon = (type: string): string => (Object.hasOwn(TYPE_ICONS, type) ? TYPE_ICONS[type]! : '?');

/** Values are equal when their JSON texts are; identical values need no text. */
function sameJson(a: unknown, b: unknown, aText: () => string): boolean {
  if (a === b && (typeof a !== 'object' || a === null)) return true;
  return (JSON.stringify(b) ?? 'undefined') === aText();
}

/**
 * The properties the panel shows for the entities: one entity's own; for
 * several, the first entity's, each kept when every entity has the key with
 * an equal value and marked varying at the first one that does not. One
 * pass over the entities per key, so the cost grows linearly with them.
 */
export function mergeProperties(entities: readonly PropertyEntity[]): PanelProperty[] {
  const first = entities[0];
  if (!first) return [];
  if (entities.length === 1) return first.properties.map((property) => ({ ...property }));
  const varying = new Set<string>();
  first.properties.forEach((property, at) => {
    let text: string | undefined;
    const firstText = () => (text ??= JSON.stringify(property.value) ?? 'undefined');
    for (let i = 1; i < entities.length; i++) {
      const other = findProperty(entities[i]!, property.key, at);
      if (other === undefined || !sameJson(property.value, other.value, firstText)) {
        varying.add(property.key);
        return;
      }
    }
  });
  return markVarying(first.properties, varying);
}

/** Several entities as the panel shows them: the ids an edit goes to, the count of each type and the merged properties. */
export interface MergedEntities {
  ids: readonly string[];
  types: [string, number][];
  properties: PanelProperty[];
}

/** The entities merged as the panel shows them. */
export function mergeEntities(entities: readonly PropertyEntity[]): MergedEntities {
  return { ids: entities.map((entity) => entity.id), types: typeCounts(entities), properties: mergeProperties(entities) };
}

/** The first entity's properties with those of the `varying` keys shown as "*VARIES*", as merging marks them. */
export function markVarying(properties: readonly PanelProperty[], varying: ReadonlySet<string>): PanelProperty[] {
  return properties.map((property) => (varying.has(property.key) ? { ...property, value: VARIES, varies: true } : { ...property, varies: false }));
}

/** The entity's property of that key; entities of one kind list their keys in one order, so the same place is tried first. */
function findProperty(entity: PropertyEntity, key: string, at: number): PanelProperty | undefined {
  const likely = entity.properties[at];
  if (likely?.key === key) return likely;
  for (const property of entity.properties) if (property.key === key) return property;
  return undefined;
}

/** How many entities of each type, in the order the types first appear. */
export function typeCounts(entities: readonly PropertyEntity[]): [string, number][] {
  const counts = new Map<string, number>();
  for (const entity of entities) counts.set(entity.type, (counts.get(entity.type) ?? 0) + 1);
  return [...counts];
}

/** The properties by group, in the order the groups first appear. */
export function groupProperties(properties: readonly PanelProperty[]): [string, PanelProperty[]][] {
  const groups = new Map<string, PanelProperty[]>();
  for (const property of properties) {
    const group = property.group || DEFAULT_GROUP;
    const list = groups.get(group);
    if (list) list.push(property);
    else groups.set(group, [property]);
  }
  return [...groups];
}

/** A point's text: two decimals each, "*VARIES*", or "-" for anything that is not a point. */
export function pointText(value: unknown): { x: string; y: string } | string {
  if (value === VARIES) return VARIES;
  if (typeof value === 'object' && value !== null) {
    const { x, y } = value as { x?: unknown; y?: unknown };
    if (typeof x === 'number' && typeof y === 'number') return { x: x.toFixed(2), y: y.toFixed(2) };
  }
  return '-';
}
