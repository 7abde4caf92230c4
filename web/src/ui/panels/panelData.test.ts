import { describe, expect, it } from 'vitest';
import { changesEntry, engineLayerFields, lineweightChoice, nameTaken, newLayerEntry } from './layerEntries';
import { groupProperties, mergeProperties, pointText, typeCounts, typeIcon, VARIES, type PanelProperty, type PropertyEntity } from './propertyMerge';
import { defaultSnapSettings, osmodeOf, type SnapModeId } from './snapModes';
import { parseNamePath } from './xrefEntries';

describe('layer entries', () => {
  it('takes an engine layer, with a white colour, Continuous and 0.25 where the engine gives none', () => {
    expect(engineLayerFields({ name: '0', color: '#FFFFFF', visible: true, frozen: false, locked: false, linetype: 'Continuous', lineweight: null, current: true })).toEqual({
      id: '0', name: '0', color: '#FFFFFF', linetype: 'Continuous', lineweight: 0.25, visible: true, locked: false, frozen: false, current: true,
    });
    expect(engineLayerFields({ name: 'A', color: 'red', linetype: '', lineweight: 0.5, visible: false })).toMatchObject({
      color: '#ffffff', linetype: 'Continuous', lineweight: 0.5, visible: false, locked: false, frozen: false, current: false,
    });
    expect(engineLayerFields({ color: '#000000' })).toBeNull();
  });

  it.each([
    [0.25, 0.25],
    [0.251, 0.25],
    [0.2505, 0.25],
    [0.252, undefined],
    [2.11, 2.11],
    [0, undefined],
  ])('selects the lineweight choice within 0.001 of %s', (value, choice) => {
    expect(lineweightChoice(value)).toBe(choice);
  });

  it('compares names ignoring case, and tells a change that shows from one that does not', () => {
    expect(nameTaken('wall', ['0', 'WALL'])).toBe(true);
    expect(nameTaken('walls', ['0', 'WALL'])).toBe(false);
    const entry = newLayerEntry('A');
    expect(changesEntry(entry, { color: '#ffffff', visible: true })).toBe(false);
    expect(changesEntry(entry, { visible: false })).toBe(true);
  });
});

const property = (key: string, value: unknown, extra: Partial<PanelProperty> = {}): PanelProperty => ({ key, label: key, type: 'string', value, ...extra });
const entity = (id: string, type: string, properties: PanelProperty[]): PropertyEntity => ({ id, type, layer: '0', properties });

describe('merging the properties of several entities', () => {
  it('keeps one entity as it is', () => {
    const one = entity('a', 'Line', [property('layer', 'W'), property('x1', 1, { type: 'number' })]);
    expect(mergeProperties([one])).toEqual(one.properties);
    expect(mergeProperties([])).toEqual([]);
  });

  it('keeps equal values, marks differing or missing ones *VARIES*, compares values as JSON text', () => {
    const a = entity('a', 'Line', [property('layer', 'W'), property('x1', 5), property('p', { x: 1, y: 2 }), property('q', { x: 1, y: 2 }), property('only', 1)]);
    const b = entity('b', 'Line', [property('x1', 5), property('layer', 'W'), property('p', { x: 1, y: 2 }), property('q', { y: 2, x: 1 })]);
    const c = entity('c', 'Circle', [property('layer', 'X'), property('x1', 5), property('p', { x: 1, y: 2 }), property('q', { x: 1, y: 2 })]);
    expect(mergeProperties([a, b]).map((p) => [p.key, p.value, p.varies])).toEqual([
      ['layer', 'W', false],
      ['x1', 5, false],
      ['p', { x: 1, y: 2 }, false],
      ['q', VARIES, true],
      ['only', VARIES, true],
    ]);
    expect(mergeProperties([a, b, c])[0]).toMatchObject({ key: 'layer', value: VARIES, varies: true });
    // The number 5 and the text "5" differ as JSON.
    expect(mergeProperties([entity('a', 'L', [property('r', 5)]), entity('b', 'L', [property('r', '5')])])[0]?.varies).toBe(true);
  });

  it('counts the types in order of appearance and groups rows under "常规" when they have no group', () => {
    expect(typeCounts([entity('a', 'Line', []), entity('b', 'Circle', []), entity('c', 'Line', [])])).toEqual([['Line', 2], ['Circle', 1]]);
    expect(groupProperties([property('a', 1), property('b', 1, { group: '几何' }), property('c', 1, { group: '常规' })]).map(([g, ps]) => [g, ps.map((p) => p.key)])).toEqual([
      ['常规', ['a', 'c']],
      ['几何', ['b']],
    ]);
  });

  it('shows type icons and points as the panel writes them', () => {
    expect(['Line', 'Circle', 'MLine', 'Mline', 'toString'].map(typeIcon)).toEqual(['╱', '○', '≡', '?', '?']);
    expect(pointText({ x: 1, y: 2.005 })).toEqual({ x: '1.00', y: '2.00' });
    expect(pointText(VARIES)).toBe(VARIES);
    expect(pointText({ x: 'a' })).toBe('-');
    expect(pointText(null)).toBe('-');
  });
});

describe('the object-snap mode of the settings', () => {
  const withModes = (ids: SnapModeId[] | 'defaults', enabled = true) => {
    const settings = defaultSnapSettings();
    if (ids !== 'defaults') for (const mode of settings.modes) mode.enabled = ids.includes(mode.id);
    settings.osnapEnabled = enabled;
    return settings;
  };
  it.each([
    ['the defaults', withModes('defaults'), 39],
    ['every mode', withModes(['endpoint', 'midpoint', 'center', 'intersection', 'perpendicular', 'tangent', 'nearest', 'quadrant', 'insertion']), 1015],
    ['no mode', withModes([]), 0],
    ['object snap off', withModes('defaults', false), 0],
    ['quadrant and insertion', withModes(['quadrant', 'insertion']), 80],
    ['nearest alone', withModes(['nearest']), 512],
  ])('is the sum of the bits for %s', (_name, settings, osmode) => {
    expect(osmodeOf(settings)).toBe(osmode);
  });
});

describe('the name=path answer', () => {
  it.each([
    ['base=/plans/base.dxf', { name: 'base', path: '/plans/base.dxf' }],
    [' base = a=b.dxf ', { name: 'base', path: 'a=b.dxf' }],
    ['=base.dxf', null],
    ['base=', null],
    ['  =x', null],
    ['base', null],
    ['', null],
    [null, null],
  ])('reads %j as %j', (answer, parsed) => {
    expect(parseNamePath(answer)).toEqual(parsed);
  });
});
