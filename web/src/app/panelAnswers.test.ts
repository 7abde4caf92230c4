import { describe, expect, it } from 'vitest';
import type { EngineResult } from '../bridge/types';
import type { LayerEntry } from '../ui/panels/layerEntries';
import type { PropertyEntity } from '../ui/panels/propertyMerge';
import { defaultSnapSettings } from '../ui/panels/snapModes';
import { answerLayerChange, answerLayerSelect, syncLayersUi, type LayerHost } from './layerPanelAnswers';
import { answerPropertyChange, feedPropertyPanel, propsToEntity, type PropertyHost } from './propertyPanelAnswers';
import { answerSnapSettings } from './snapPanelAnswers';
import { answerXrefAction, type XrefHost } from './xrefPanelAnswers';

const ok: EngineResult = { status: 'ok' };
const error = (message: string): EngineResult => ({ status: 'error', message });

/** A layer panel that keeps its entries and records what the controller did to it. */
function recordingLayerPanel(names: string[] = []) {
  const entries = new Map<string, LayerEntry>();
  const done: string[] = [];
  for (const name of names) entries.set(name, { id: name, name, color: '#ffffff', linetype: 'Continuous', lineweight: 0.25, visible: true, locked: false, frozen: false, current: false, plot: true });
  return {
    done,
    entries,
    getLayers: () => [...entries.values()].map((entry) => ({ ...entry })),
    addLayer: (entry: LayerEntry) => void (entries.set(entry.id, entry), done.push(`add ${entry.id}`)),
    updateLayer: (id: string, fields: Partial<LayerEntry>) => void (Object.assign(entries.get(id)!, fields), done.push(`update ${id}`)),
    removeLayer: (id: string) => void (entries.delete(id), done.push(`remove ${id}`)),
    arrange: (ids: readonly string[]) => void done.push(`arrange ${ids.join(',')}`),
  };
}

function layerHost(layers: Record<string, unknown>[], answers: Partial<Record<string, EngineResult>> = {}) {
  const calls: string[] = [];
  const printed: string[] = [];
  const status: string[] = [];
  const call = (name: string, ...args: string[]) => {
    calls.push(`${name}(${args.join(', ')})`);
    return answers[name] ?? ok;
  };
  const panel = recordingLayerPanel(['0', 'Gone']);
  const host: LayerHost = {
    bridge: {
      layers: () => layers,
      addLayer: (name) => call('addLayer', name),
      deleteLayer: (name) => call('deleteLayer', name),
      renameLayer: (a, b) => call('renameLayer', a, b),
      setCurrentLayer: (name) => call('setCurrentLayer', name),
      setLayerProperty: (name, key, value) => call('setLayerProperty', name, key, value),
      setSysvar: (name, value) => call('setSysvar', name, String(value)),
    },
    layerPanel: panel,
    statusBar: { setCurrentLayer: (name) => void status.push(`layer ${name}`), setCurrentColor: (value) => void status.push(`color ${value}`) },
    flash: (text) => void printed.push(text),
    render: () => void calls.push('render'),
    syncDrawingAidStatus: () => void status.push('aids'),
  };
  return { host, calls, printed, status, panel };
}

const LAYERS = [
  { name: '0', color: '#FFFFFF', visible: true, frozen: false, locked: false, linetype: 'Continuous', lineweight: null, current: false },
  { name: 'Walls', color: '#FF8000', visible: false, frozen: false, locked: true, linetype: 'Dashed', lineweight: 0.35, current: true },
];

describe('syncLayersUi', () => {
  it('updates entries by name, adds new ones, removes the rest, keeps the engine order and shows the current layer', () => {
    const s = layerHost(LAYERS);
    syncLayersUi(s.host);
    expect(s.panel.done).toEqual(['update 0', 'add Walls', 'remove Gone', 'arrange 0,Walls']);
    expect(s.panel.entries.get('Walls')).toMatchObject({ color: '#FF8000', visible: false, locked: true, linetype: 'Dashed', lineweight: 0.35, current: true, plot: true });
    expect(s.status).toEqual(['layer Walls', 'color #FF8000', 'aids']);
  });

  it('keeps the panel\'s plot switch, which the engine does not list', () => {
    const s = layerHost(LAYERS);
    s.panel.entries.get('0')!.plot = false;
    syncLayersUi(s.host);
    expect(s.panel.entries.get('0')!.plot).toBe(false);
  });
});

describe('the answers to the layer panel', () => {
  it.each([
    ['visible', false, 'false'],
    ['locked', true, 'true'],
    ['color', '#ff0000', '#ff0000'],
    ['linetype', 'Dashed', 'Dashed'],
    ['lineweight', 0.35, '0.35'],
    ['plot', false, 'false'],
  ] as const)('sends %s through set_layer_property as text, with no message and no refresh', (change, value, text) => {
    const s = layerHost(LAYERS);
    answerLayerChange(s.host, 'Walls', change, value);
    expect(s.calls).toEqual([`setLayerProperty(Walls, ${change}, ${text})`, 'render']);
    expect(s.printed).toEqual([]);
    expect(s.panel.done).toEqual([]);
  });

  it('prints a refused change and refreshes the panel from the engine', () => {
    const s = layerHost(LAYERS, { setLayerProperty: error('invalid lineweight: -1') });
    answerLayerChange(s.host, 'Walls', 'lineweight', -1);
    expect(s.printed).toEqual(['图层属性更新失败: invalid lineweight: -1']);
    expect(s.panel.done).toContain('update 0');
  });

  it.each([
    ['create', 'Walls', 'addLayer', 'addLayer(Walls)', '创建图层失败: '],
    ['delete', 'Walls', 'deleteLayer', 'deleteLayer(Walls)', '删除图层失败: '],
    ['rename', 'Doors', 'renameLayer', 'renameLayer(Walls, Doors)', '重命名失败: '],
  ] as const)('%s: calls the engine, prints a failure and refreshes', (change, value, operation, call, prefix) => {
    const good = layerHost(LAYERS);
    answerLayerChange(good.host, 'Walls', change, value);
    expect(good.calls).toEqual([call, 'render']);
    expect(good.printed).toEqual([]);
    expect(good.panel.done.at(-1)).toBe('arrange 0,Walls');

    const bad = layerHost(LAYERS, { [operation]: error('nope') });
    answerLayerChange(bad.host, 'Walls', change, value);
    expect(bad.printed).toEqual([`${prefix}nope`]);
    expect(bad.panel.done.at(-1)).toBe('arrange 0,Walls');
  });

  it('makes a layer current in the engine, CLAYER and the status bar; a refusal sets no CLAYER', () => {
    const s = layerHost(LAYERS);
    answerLayerSelect(s.host, 'Walls');
    expect(s.calls).toEqual(['setCurrentLayer(Walls)', 'setSysvar(CLAYER, Walls)', 'render']);
    expect(s.status).toEqual(['layer Walls']);

    const bad = layerHost(LAYERS, { setCurrentLayer: error('layer not found') });
    answerLayerSelect(bad.host, 'Nope');
    expect(bad.calls).not.toContain('setSysvar(CLAYER, Nope)');
    expect(bad.printed).toEqual(['图层属性更新失败: layer not found']);
  });
});

describe('propsToEntity', () => {
  it('makes the general rows and the geometry rows of a line', () => {
    const json = {
      id: 'x', type: 'Line', layer: 'Walls', color: '#ff0000', handle: 3, linetype: 'continuous', linetype_scale: 1, lineweight: null, visible: true,
      geometry: { x1: 0 }, x1: 0, y1: 1, x2: 10, y2: 2, closed: true, vertices: [{ x: 0, y: 0 }], note: 'n', p1: { x: 1, y: 2 },
    };
    const made = propsToEntity('x', json);
    expect(made).toMatchObject({ id: 'x', type: 'Line', layer: 'Walls' });
    expect(made.properties.map((p) => [p.key, p.label, p.type, p.value, p.readonly ?? false, p.group])).toEqual([
      ['layer', '图层', 'string', 'Walls', false, '常规'],
      ['color', '颜色', 'color', '#ff0000', false, '常规'],
      ['visible', '可见', 'boolean', true, false, '常规'],
      ['linetype_scale', 'linetype_scale', 'number', 1, true, '几何'],
      ['x1', 'x1', 'number', 0, false, '几何'],
      ['y1', 'y1', 'number', 1, false, '几何'],
      ['x2', 'x2', 'number', 10, false, '几何'],
      ['y2', 'y2', 'number', 2, false, '几何'],
      ['note', 'note', 'string', 'n', true, '几何'],
      ['p1', 'p1', 'point', { x: 1, y: 2 }, true, '几何'],
    ]);
  });

  it('falls back to Entity, layer "0", white and visible', () => {
    const made = propsToEntity('y', null);
    expect(made).toMatchObject({ type: 'Entity', layer: '0' });
    expect(made.properties.map((p) => p.value)).toEqual(['0', '#ffffff', true]);
    expect(propsToEntity('z', { visible: false, color: 7 }).properties.map((p) => p.value)).toEqual(['0', '7', false]);
  });
});

function propertyHost(failing: string[] = []) {
  const sent: string[] = [];
  const printed: string[] = [];
  const shown: string[] = [];
  const panel = {
    setEntity: (e: PropertyEntity | null) => void shown.push(`one ${e?.id}`),
    setEntities: (list: PropertyEntity[]) => void shown.push(`many ${list.map((e) => e.id).join(',')}`),
    clearEntity: () => void shown.push('none'),
  };
  const host: PropertyHost = {
    bridge: {
      entityJson: (id) => (id === 'unknown' ? {} : { id, type: 'Line', x1: 0 }),
      setEntityProperty: (id, key, value) => (sent.push(`${id}.${key}=${value}`), failing.includes(id) ? error('not found') : ok),
    },
    propertyPanel: panel,
    flash: (text) => void printed.push(text),
    render: () => void sent.push('render'),
    syncSelectionUi: () => void sent.push('sync'),
  };
  return { host, sent, printed, shown };
}

describe('the answers to the property panel', () => {
  it('applies the change to every id, prints the failures, then resynchronises', () => {
    const s = propertyHost(['b']);
    answerPropertyChange(s.host, ['a', 'b'], 'x1', 5);
    expect(s.sent).toEqual(['a.x1=5', 'b.x1=5', 'sync', 'render']);
    expect(s.printed).toEqual(['属性更新失败: 1/2 个对象']);
    const t = propertyHost();
    answerPropertyChange(t.host, ['a'], 'visible', false);
    expect(t.sent).toEqual(['a.visible=false', 'sync', 'render']);
    expect(t.printed).toEqual([]);
  });

  it.each(['linetype_scale', 'startAngle', 'text', 'handle'])('ignores the key %s', (key) => {
    const s = propertyHost();
    answerPropertyChange(s.host, ['a'], key, 1);
    expect(s.sent).toEqual([]);
  });

  it('feeds one entity, several known ones, or none', () => {
    const s = propertyHost();
    feedPropertyPanel(s.host, ['a']);
    feedPropertyPanel(s.host, ['a', 'unknown', 'b']);
    feedPropertyPanel(s.host, []);
    expect(s.shown).toEqual(['one a', 'many a,b', 'none']);
  });

  it('feeds several from one engine answer where the bridge has it', () => {
    const s = propertyHost();
    const asked: string[][] = [];
    s.host.bridge.entitiesJson = (ids) => (asked.push([...ids]), [{ id: 'b', type: 'Line' }, {}, { id: 'c', type: 'Circle' }]);
    s.host.bridge.entityJson = () => {
      throw new Error('asked one by one');
    };
    feedPropertyPanel(s.host, ['b', 'gone', 'c']);
    expect(asked).toEqual([['b', 'gone', 'c']]);
    expect(s.shown).toEqual(['many b,c']);
  });
});

function xrefHost(options: { inserts?: Record<string, Record<string, unknown>>; xref?: EngineResult; begin?: EngineResult } = {}) {
  const calls: string[] = [];
  const printed: string[] = [];
  const host: XrefHost = {
    bridge: {
      getEntitiesByType: () => Object.keys(options.inserts ?? {}),
      entityJson: (id) => options.inserts?.[id] ?? null,
      selectByIds: (ids) => (calls.push(`select ${ids.join(',')}`), []),
      beginCommand: (name) => (calls.push(`begin ${name}`), options.begin ?? { status: 'active', prompt: '指定剪裁边界' }),
      xrefCommand: (op, args) => (calls.push(`xref ${op} ${args}`), options.xref ?? ok),
      listXrefs: () => (calls.push('list'), []),
    },
    xrefPanel: { updateXrefs: (list) => void calls.push(`shown ${list.length}`) },
    flash: (text) => void printed.push(text),
    render: () => void calls.push('render'),
    showResult: (result) => void calls.push(`result ${result.status}`),
    showSelection: () => void calls.push('show selection'),
  };
  return { host, calls, printed };
}

describe('the answers to the external-reference panel', () => {
  it('sends RELOAD with an empty name, ATTACH and OVERLAY with name and path, DETACH with the name alone', () => {
    const s = xrefHost();
    answerXrefAction(s.host, 'RELOAD', '');
    answerXrefAction(s.host, 'ATTACH', 'base', '/a.dxf');
    answerXrefAction(s.host, 'OVERLAY', 'grid', undefined);
    answerXrefAction(s.host, 'DETACH', 'base');
    expect(s.calls.filter((c) => c.startsWith('xref'))).toEqual([
      'xref reload {"name":""}',
      'xref attach {"name":"base","path":"/a.dxf"}',
      'xref overlay {"name":"grid","path":""}',
      'xref detach {"name":"base"}',
    ]);
    expect(s.calls.slice(1, 4)).toEqual(['list', 'shown 0', 'render']);
    expect(s.printed).toEqual(['XREF RELOAD 完成', 'XREF ATTACH 完成', 'XREF OVERLAY 完成（overlay，不加载嵌套）', 'XREF DETACH 完成']);
  });

  it('prints the engine\'s message, or the failure', () => {
    const said = xrefHost({ xref: { status: 'ok', message: 'XREF ATTACH: base = /a.dxf' } });
    answerXrefAction(said.host, 'ATTACH', 'base', '/a.dxf');
    expect(said.printed).toEqual(['XREF ATTACH: base = /a.dxf']);
    const failed = xrefHost({ xref: error('file not found') });
    answerXrefAction(failed.host, 'ATTACH', 'base', '/a.dxf');
    expect(failed.printed).toEqual(['XREF ATTACH 失败: file not found']);
  });

  it('clips the block reference of the named reference, or says none was found', () => {
    const inserts = { i1: { type: 'Block', block_name: 'door' }, i2: { type: 'Block', block_name: 'x', xref_name: 'base' } };
    const s = xrefHost({ inserts });
    answerXrefAction(s.host, 'XCLIP_NEW', 'base');
    expect(s.calls.slice(0, 4)).toEqual(['select i2', 'show selection', 'begin XCLIP NEW', 'result active']);
    const missing = xrefHost({ inserts });
    answerXrefAction(missing.host, 'XCLIP_NEW', 'plan');
    expect(missing.printed).toEqual(['XCLIP: 未找到外部参照 "plan"']);
    expect(missing.calls).not.toContain('begin XCLIP NEW');
    const refused = xrefHost({ inserts, begin: { status: 'error' } });
    answerXrefAction(refused.host, 'XCLIP_NEW', 'door');
    expect(refused.printed).toEqual(['XCLIP 启动失败']);
  });
});

describe('the answer to the snap settings', () => {
  it('writes the sum of the bits, or 0 when off, the aperture, and shows on the status bar whether anything snaps', () => {
    const written: number[] = [];
    const shown: boolean[] = [];
    const variables: [string, unknown][] = [];
    const host = {
      bridge: {
        setOsmode: (bits: number) => void written.push(bits),
        setSysvar: (name: string, value: unknown) => {
          variables.push([name, value]);
          return { status: 'ok' };
        },
      },
      statusBar: { setToggleStates: (s: { osnap?: boolean }) => void shown.push(s.osnap!) },
      render: () => undefined,
    };
    const settings = defaultSnapSettings();
    answerSnapSettings(host, settings);
    answerSnapSettings(host, { ...settings, osnapEnabled: false });
    answerSnapSettings(host, { ...settings, apertureSize: 16, modes: settings.modes.map((mode) => ({ ...mode, enabled: false })) });
    expect(written).toEqual([39, 0, 0]);
    expect(shown).toEqual([true, false, false]);
    expect(variables).toEqual([['APERTURE', '10'], ['APERTURE', '10'], ['APERTURE', '16']]);
  });
});
