import { describe, expect, it, vi } from 'vitest';
import { encodeCdb1, encodeCdd1 } from '../testing/cdb1Stream';
import { fakeEngine, moduleWith, type FakeOperations } from '../testing/fakeEngine';
import { EngineBridge } from './engineBridge';
import type { DisplayRecord } from '../display/displayRecord';

async function bridgeWith(operations: FakeOperations = {}) {
  const engine = fakeEngine(operations);
  const bridge = new EngineBridge(moduleWith(engine));
  await bridge.initialize();
  return { bridge, engine };
}

const line = (id: string, extra: Partial<DisplayRecord> = {}): DisplayRecord => ({
  id, type: 'Line', layer: '0', color: '#ffffff', visible: true, x1: 0, y1: 0, x2: 1, y2: 1, ...extra,
});

describe('loading', () => {
  it('refuses every call before the engine exists', () => {
    const bridge = new EngineBridge(moduleWith(fakeEngine()));
    expect(() => bridge.entityCount()).toThrow('CAD engine not initialized');
    expect(() => bridge.displayList()).toThrow('CAD engine not initialized');
    expect(bridge.isReady()).toBe(false);
  });

  it('loads the module once for concurrent callers and starts with the Model layout', async () => {
    const load = vi.fn(moduleWith(fakeEngine()));
    const bridge = new EngineBridge(load);
    await Promise.all([bridge.initialize(), bridge.initialize()]);
    await bridge.initialize();
    expect(load).toHaveBeenCalledTimes(1);
    expect(bridge.layoutList()).toMatchObject({ status: 'ok', layouts: [{ id: 0, name: 'Model', is_model: true }], current_id: 0 });
  });

  it('a failed load rejects', async () => {
    const bridge = new EngineBridge(() => Promise.reject(new Error('no wasm')));
    await expect(bridge.initialize()).rejects.toThrow('no wasm');
  });
});

describe('fallbacks', () => {
  type Case = [string, (b: EngineBridge) => unknown, unknown];
  const cases: Case[] = [
    ['pointerMove', (b) => b.pointerMove(1, 2), { trackingLines: [], rubberBand: null }],
    ['enterText', (b) => b.enterText('x'), { status: 'ignored' }],
    ['repeatLastCommand', (b) => b.repeatLastCommand(), { status: 'idle' }],
    ['beginCommand', (b) => b.beginCommand('LINE'), { status: 'error' }],
    ['selectWindow', (b) => b.selectWindow(0, 0, 1, 1, 'window'), []],
    ['selectionIds', (b) => b.selectionIds(), []],
    ['gripsFor', (b) => b.gripsFor('id'), []],
    ['view', (b) => b.view(), { scale: 1, offsetX: 0, offsetY: 0 }],
    ['screenToWorld', (b) => b.screenToWorld(5, 6), { x: 0, y: 0 }],
    ['cameraJson', (b) => b.cameraJson(), {}],
    ['querySnap', (b) => b.querySnap(3, 4), { found: false, x: 3, y: 4 }],
    ['querySnapCandidates', (b) => b.querySnapCandidates(3, 4), { candidates: [], count: 0 }],
    ['trackingJson', (b) => b.trackingJson(), { trackingLines: [], rubberBand: null }],
    ['layers', (b) => b.layers(), []],
    ['aliasList', (b) => b.aliasList(), []],
    ['aliasImportPgp', (b) => b.aliasImportPgp('x'), { status: 'error', imported: 0, skipped: 0, message: 'parse failed' }],
    ['mlstyleList', (b) => b.mlstyleList(), { styles: [], current: 'Standard' }],
    ['getEntitiesByType', (b) => b.getEntitiesByType('LINE'), []],
    ['modifyErase', (b) => b.modifyErase(['a']), { status: 'error' }],
    ['executeCommandString', (b) => b.executeCommandString('LINE'), { status: 'error' }],
    ['displayList', (b) => b.displayList(), []],
  ];

  it.each(cases)('%s gives its fallback when the engine lacks the operation', async (_name, call, expected) => {
    const { bridge } = await bridgeWith();
    expect(call(bridge)).toEqual(expected);
  });

  const engineOperation: Record<string, string> = {
    pointerMove: 'pointer_move', enterText: 'enter_text', repeatLastCommand: 'repeat_last_command',
    beginCommand: 'begin_command', selectWindow: 'select_window', selectionIds: 'selection_ids', gripsFor: 'grips_for',
    view: 'view_json', screenToWorld: 'screen_to_world', cameraJson: 'camera_json', querySnap: 'query_snap',
    querySnapCandidates: 'query_snap_candidates', trackingJson: 'tracking_json', layers: 'layers_json',
    aliasList: 'alias_list', aliasImportPgp: 'alias_import_pgp', mlstyleList: 'mlstyle_list', entityJson: 'entity_json',
    getEntitiesByType: 'entities_by_type', modifyErase: 'modify_erase', executeCommandString: 'executeCommandString',
    displayList: 'display_list',
  };

  it.each(cases)('%s gives its fallback for an answer that does not parse', async (name, call, expected) => {
    const { bridge } = await bridgeWith({ [engineOperation[name]!]: () => '{"status": "ok", broken' } as FakeOperations);
    expect(call(bridge)).toEqual(expected);
  });

  it.each(cases)('%s gives its fallback when the engine throws', async (name, call, expected) => {
    const { bridge } = await bridgeWith({ [engineOperation[name]!]: () => { throw new Error('engine fault'); } } as FakeOperations);
    const answer = call(bridge);
    if (name === 'executeCommandString') expect(answer).toEqual({ status: 'error', message: 'engine fault' });
    else expect(answer).toEqual(expected);
  });

  it('an answer of the wrong kind counts as one that does not parse', async () => {
    const { bridge } = await bridgeWith({ selection_ids: () => '{"ids":[]}', view_json: () => '[1,2]' });
    expect(bridge.selectionIds()).toEqual([]);
    expect(bridge.view()).toEqual({ scale: 1, offsetX: 0, offsetY: 0 });
  });

  it('fallback objects are fresh each time', async () => {
    const { bridge } = await bridgeWith();
    (bridge.trackingJson().trackingLines as unknown[]).push(1);
    expect(bridge.trackingJson().trackingLines).toEqual([]);
  });

  it('selectWindow answers null while a command takes the window', async () => {
    const { bridge } = await bridgeWith({ select_window: () => '{"commandWindow":true}' });
    expect(bridge.selectWindow(0, 0, 1, 1, 'crossing')).toBeNull();
  });

  it('executeCommandString reports a non-text answer as an error', async () => {
    const { bridge } = await bridgeWith({ executeCommandString: () => 42 });
    expect(bridge.executeCommandString('X')).toEqual({ status: 'error', message: '42' });
  });

  it('addLine runs a LINE command string and answers the new id', async () => {
    const commands: string[] = [];
    const { bridge } = await bridgeWith({
      executeCommandString: (text: string) => {
        commands.push(text);
        return '{"status":"ok","entity_id":"new-id"}';
      },
    } as FakeOperations);
    expect(bridge.addLine(0, 0, 10, 5)).toBe('new-id');
    expect(commands).toEqual(['LINE 0 0 10 5']);
  });

  it('entityJson answers null for text that does not parse', async () => {
    const { bridge, engine } = await bridgeWith();
    engine.entity_json = () => '{"id":';
    expect(bridge.entityJson('x')).toBeNull();
  });

  it('extents are null without minX', async () => {
    const { bridge } = await bridgeWith();
    expect(bridge.extents()).toBeNull();
  });

  it('saving without the engine operation is an error, never an empty file', async () => {
    const { bridge } = await bridgeWith();
    expect(() => bridge.saveDxfToString()).toThrow(/not supported/);
  });
});

describe('displayList', () => {
  const jsonDelta = { version: 2, fullResync: false, removed: ['a'], upserted: [line('c', { x2: 9 })] };
  function displayEngine(initial: DisplayRecord[]) {
    let records = initial;
    let delta: unknown = null;
    const operations = {
      display_list: () => JSON.stringify(records),
      display_list_delta: () => JSON.stringify(delta),
    };
    const setup = bridgeWith(operations as FakeOperations);
    return {
      setup,
      setRecords: (r: DisplayRecord[]) => (records = r),
      setDelta: (d: unknown) => (delta = d),
    };
  }

  it('two calls without a change give the same list without asking the engine', async () => {
    const { setup } = displayEngine([line('a')]);
    const { bridge, engine } = await setup;
    const first = bridge.displayList();
    engine.calls.length = 0;
    expect(bridge.displayList()).toBe(first);
    expect(engine.calls).toEqual([]);
  });

  it('brings the cache up to date with a delta', async () => {
    const { setup, setDelta } = displayEngine([line('a'), line('b')]);
    const { bridge, engine } = await setup;
    bridge.displayList();
    engine.version = 2n;
    setDelta({ version: 2, fullResync: false, removed: ['a'], upserted: [line('c')] });
    expect(bridge.displayList().map((r) => r.id)).toEqual(['b', 'c']);
    expect(engine.calls.filter((c) => c === 'display_list')).toHaveLength(1);
  });

  it('drops a removed block reference and its expanded records', async () => {
    const { setup, setDelta } = displayEngine([line('x', { insert_id: 'ref' }), line('y', { insert_id: 'ref' }), line('z')]);
    const { bridge, engine } = await setup;
    bridge.displayList();
    engine.version = 2n;
    setDelta({ version: 2, fullResync: false, removed: ['ref'], upserted: [] });
    expect(bridge.displayList().map((r) => r.id)).toEqual(['z']);
  });

  it.each([
    ['asks for a full resync', { version: 2, fullResync: true, removed: [], upserted: [] }],
    ['does not parse', 'garbage'],
    ['has the wrong shape', { version: 2, removed: 'a' }],
  ])('fetches the whole list again when the delta %s', async (_name, delta) => {
    const { setup, setDelta, setRecords } = displayEngine([line('a')]);
    const { bridge, engine } = await setup;
    bridge.displayList();
    engine.version = 2n;
    setDelta(delta);
    setRecords([line('fresh')]);
    expect(bridge.displayList().map((r) => r.id)).toEqual(['fresh']);
  });

  it.each([
    ['takes the binary delta when it reads', () => encodeCdd1(jsonDelta), ['display_list_delta_binary']],
    ['falls back to the JSON delta when the binary one does not read', () => new Uint8Array(30), ['display_list_delta_binary', 'display_list_delta']],
    ['falls back to the JSON delta when the binary one throws', () => { throw new Error('no'); }, ['display_list_delta_binary', 'display_list_delta']],
  ])('%s', async (_name, binary, calls) => {
    const since: bigint[] = [];
    const { bridge, engine } = await bridgeWith({
      display_list: () => JSON.stringify([line('a'), line('b')]),
      display_list_delta: () => JSON.stringify(jsonDelta),
      display_list_delta_binary: (v: bigint) => {
        since.push(v);
        return binary();
      },
    } as FakeOperations);
    bridge.displayList();
    engine.version = 2n;
    engine.calls.length = 0;
    expect(bridge.displayList().map((r) => [r.id, r.x2])).toEqual([
      ['b', 1],
      ['c', 9],
    ]);
    expect(engine.calls).toEqual(calls);
    expect(since).toEqual([1n]);
  });

  it('prefers the fast CDB1 list and falls back to JSON when it is damaged', async () => {
    const stream = encodeCdb1([line('bin', { x2: 7 })]);
    const good = await bridgeWith({ display_list_binary_fast: () => stream, display_list: () => '[]' });
    expect(good.bridge.displayList()).toMatchObject([{ id: 'bin', x2: 7 }]);

    const damaged = stream.slice();
    new DataView(damaged.buffer).setUint32(4, 2, true);
    const bad = await bridgeWith({ display_list_binary: () => damaged, display_list: () => JSON.stringify([line('json')]) });
    expect(bad.bridge.displayList().map((r) => r.id)).toEqual(['json']);

    const throwing = await bridgeWith({
      display_list_binary_fast: () => { throw new Error('no'); },
      display_list: () => JSON.stringify([line('json')]),
    });
    expect(throwing.bridge.displayList().map((r) => r.id)).toEqual(['json']);
  });

  describe('counting', () => {
    const records = [line('a', { x2: 3 }), line('b'), line('c')];

    it('takes the engine\'s count without fetching a list; the records are then fetched once, when asked for', async () => {
      const { bridge, engine } = await bridgeWith({
        display_record_count: () => 3,
        display_list_binary_fast: () => encodeCdb1(records),
        display_list: () => '[]',
      });
      expect(bridge.displayCount()).toBe(3);
      expect(engine.calls).toEqual(['display_record_count']);
      expect(bridge.displayList().map((r) => r.id)).toEqual(['a', 'b', 'c']);
      expect(bridge.displayCount()).toBe(3);
      expect(engine.calls).toEqual(['display_record_count', 'display_list_binary_fast']);
    });

    it.each([
      ['throws', () => { throw new Error('no'); }],
      ['answers something that is not a count', () => -1],
    ])('counts a fetched list when the engine\'s count %s', async (_name, count) => {
      const { bridge, engine } = await bridgeWith({
        display_record_count: count,
        display_list_binary_fast: () => encodeCdb1(records),
        display_list: () => '[]',
      } as FakeOperations);
      expect(bridge.displayCount()).toBe(3);
      expect(bridge.displayList().map((r) => r.id)).toEqual(['a', 'b', 'c']);
      expect(engine.calls).toEqual(['display_record_count', 'display_list_binary_fast']);
    });

    it('counts a fetched stream by its header and decodes a copy of it when the records are asked for', async () => {
      const stream = encodeCdb1(records);
      const { bridge, engine } = await bridgeWith({ display_list_binary_fast: () => stream, display_list: () => '[]' });
      expect(bridge.displayCount()).toBe(3);
      // The engine's bytes hold only until its next call, which may write over them.
      stream.fill(0);
      expect(bridge.displayCount()).toBe(3);
      expect(bridge.displayCache).toBeNull();
      expect(bridge.displayList()).toMatchObject([{ id: 'a', x2: 3 }, { id: 'b' }, { id: 'c' }]);
      expect(bridge.displayCount()).toBe(3);
      expect(engine.calls).toEqual(['display_list_binary_fast']);
    });

    it('counts the JSON list when there is no stream to count, and keeps it', async () => {
      const { bridge, engine } = await bridgeWith({
        display_list_binary_fast: () => new Uint8Array(4),
        display_list: () => JSON.stringify(records),
      });
      expect(bridge.displayCount()).toBe(3);
      expect(bridge.displayList().map((r) => r.id)).toEqual(['a', 'b', 'c']);
      expect(engine.calls).toEqual(['display_list_binary_fast', 'display_list']);
    });

    it('a counted stream that fails to decode gives way to the JSON list', async () => {
      const damaged = encodeCdb1(records);
      damaged[damaged.length - 1] = 0x7b;
      const { bridge } = await bridgeWith({ display_list_binary_fast: () => damaged, display_list: () => JSON.stringify([line('json')]) });
      bridge.displayCount();
      expect(bridge.displayList().map((r) => r.id)).toEqual(['json']);
    });

    it('a change after counting is applied to the decoded list by a delta', async () => {
      let delta: unknown = null;
      const { bridge, engine } = await bridgeWith({
        display_list_binary_fast: () => encodeCdb1(records),
        display_list_delta: () => JSON.stringify(delta),
      } as FakeOperations);
      expect(bridge.displayCount()).toBe(3);
      engine.version = 2n;
      delta = { version: 2, fullResync: false, removed: ['b'], upserted: [line('d')] };
      expect(bridge.displayCount()).toBe(3);
      expect(bridge.displayList().map((r) => r.id)).toEqual(['a', 'c', 'd']);
      expect(engine.calls.filter((c) => c === 'display_list_binary_fast')).toHaveLength(1);
    });

    it('invalidating drops a counted stream', async () => {
      let current = records;
      const { bridge } = await bridgeWith({ display_list_binary_fast: () => encodeCdb1(current), display_list_delta: () => '{}' } as FakeOperations);
      expect(bridge.displayCount()).toBe(3);
      current = [line('z')];
      bridge.invalidateDisplayCache();
      expect(bridge.displayCount()).toBe(1);
      expect(bridge.displayList().map((r) => r.id)).toEqual(['z']);
    });
  });

  it('invalidating drops the cache and empties the engine touched set at the current version', async () => {
    const since: bigint[] = [];
    const { bridge, engine } = await bridgeWith({
      display_list: () => '[]',
      display_list_delta: (v: bigint) => {
        since.push(v);
        return '{}';
      },
    } as FakeOperations);
    const first = bridge.displayList();
    engine.version = 5n;
    bridge.invalidateDisplayCache();
    expect(since).toEqual([5n]);
    expect(bridge.displayCache).toBeNull();
    expect(bridge.displayList()).not.toBe(first);
  });
});

describe('system variables', () => {
  it('a mirrored dimension variable answers the page value even when the engine refused it', async () => {
    const { bridge } = await bridgeWith();
    bridge.engine!.set_sysvar = () => '{"status":"error","message":"bad value"}';
    expect(bridge.setSysvar('dimtxt', '3.5')).toEqual({ status: 'error', message: 'bad value' });
    expect(bridge.getSysvarValue('DIMTXT')).toBe(3.5);
    expect(bridge.getSysvarNumber('DIMTXT')).toBe(3.5);
  });

  it('reads LTSCALE from the engine always', async () => {
    const { bridge, engine } = await bridgeWith();
    engine.sysvars.set('LTSCALE', '2');
    expect(bridge.getSysvarValue('LTSCALE')).toBe(2);
    expect(bridge.getSysvarValue('NOPE')).toBeNull();
    expect(bridge.getSysvarString('LTSCALE')).toBe('2');
  });

  it('TILEMODE follows the page space mode', async () => {
    const { bridge } = await bridgeWith();
    expect(bridge.getSysvarValue('TILEMODE')).toBe(1);
    bridge.setSysvar('TILEMODE', '0');
    expect(bridge.getSysvarValue('TILEMODE')).toBe(0);
    expect(bridge.getTileMode()).toBe(0);
    bridge.setTileMode(1);
    expect(bridge.getSpaceMode()).toEqual({ status: 'ok', mode: 'mspace', layout_id: 0 });
  });

  it('forgets page-side dimension settings and records on clear and on every load', async () => {
    const { bridge } = await bridgeWith({ load_dxf: () => '{"status":"error","message":"Parse error: x"}' });
    bridge.engine!.set_sysvar = () => '{"status":"error","message":"unknown variable"}';
    bridge.setSysvar('DIMASZ', 4);
    bridge.dimLinear(0, 0, 10, 0, 5, 5);
    bridge.clear();
    expect(bridge.getSysvarValue('DIMASZ')).toBeNull();
    expect(bridge.getFrontendDimensions()).toEqual([]);
    bridge.setSysvar('DIMASZ', 4);
    bridge.loadDxf('garbage');
    expect(bridge.getSysvarValue('DIMASZ')).toBeNull();
  });
});

describe('frame state', () => {
  const answer = JSON.stringify({
    layerLineweights: { Walls: 0.5 },
    sysvars: { DIMTXT: 2.5, GRIDMODE: 1, LTSCALE: 3 },
    view: { height: 600, offsetX: 10, offsetY: 20, scale: 2, width: 800 },
  });

  it('takes the view, the variables and the layer lineweights from one engine call', async () => {
    const names: string[] = [];
    const { bridge, engine } = await bridgeWith({
      frame_settings: ((asked: string) => {
        names.push(...(JSON.parse(asked) as string[]));
        return answer;
      }) as never,
      view_json: () => '{}',
      layers_json: () => '[]',
    });
    const state = bridge.frameState(['LTSCALE', 'GRIDMODE', 'MISSING']);
    expect(engine.calls).toEqual(['frame_settings']);
    expect(names).toEqual(['LTSCALE', 'GRIDMODE', 'MISSING']);
    expect(state.view).toMatchObject({ scale: 2, offsetX: 10, offsetY: 20 });
    expect(state.sysvars).toEqual({ LTSCALE: 3, GRIDMODE: 1, MISSING: null });
    expect(state.layerLineweights).toEqual({ Walls: 0.5 });
  });

  it('variables the page keeps its own copy of win over the engine answer, as getSysvarValue answers them', async () => {
    const { bridge, engine } = await bridgeWith({ frame_settings: () => answer });
    engine.sysvars.set('LTSCALE', '3');
    bridge.engine!.set_sysvar = () => '{"status":"error","message":"bad value"}';
    bridge.setSysvar('DIMTXT', '3.5');
    bridge.setSysvar('TILEMODE', '0');
    const state = bridge.frameState(['DIMTXT', 'TILEMODE', 'LTSCALE']);
    expect(state.sysvars).toEqual({ DIMTXT: 3.5, TILEMODE: 0, LTSCALE: 3 });
    for (const name of ['DIMTXT', 'TILEMODE', 'LTSCALE']) expect(state.sysvars[name]).toEqual(bridge.getSysvarValue(name));
  });

  it('an engine without the one-call answer, or with one that does not parse, is asked query by query', async () => {
    for (const operations of [{}, { frame_settings: () => 'not json' }]) {
      const { bridge, engine } = await bridgeWith({
        ...operations,
        view_json: () => '{"scale":4,"offsetX":1,"offsetY":2}',
        layers_json: () => '[{"name":"A","lineweight":0.35},{"name":"B","lineweight":null}]',
      });
      engine.sysvars.set('LTSCALE', '2');
      const state = bridge.frameState(['LTSCALE', 'NOPE']);
      expect(state.view).toMatchObject({ scale: 4, offsetX: 1, offsetY: 2 });
      expect(state.sysvars).toEqual({ LTSCALE: 2, NOPE: null });
      expect(state.layerLineweights).toEqual({ A: 0.35 });
    }
  });
});

describe('page-side dimensions', () => {
  it('records a linear dimension and answers its page id', async () => {
    const { bridge } = await bridgeWith({ dim_linear: () => '{"status":"ok","entityId":"engine-id"}' });
    expect(bridge.dimLinear(0, 0, 3, 4, 1, 9)).toEqual({ status: 'ok', entityId: 'dim_1' });
    expect(bridge.getFrontendDimension('dim_1')).toMatchObject({
      type: 'Dimension', dimType: 'Linear', textPoint: { x: 1.5, y: 9 }, measurement: 5,
    });
    expect(bridge.updateFrontendDimension('dim_1', { textOverride: 'X' })).toBe(true);
    expect(bridge.getFrontendDimension('dim_1')?.geometry.textOverride).toBe('X');
  });
});

describe('layouts', () => {
  it('a "not supported" answer moves every later layout operation to the page for good', async () => {
    const { bridge, engine } = await bridgeWith({
      layout_list: () => '{"status":"error","message":"layouts Not   Supported"}',
      layout_create: () => '{"status":"ok","id":9}',
    });
    expect(bridge.layoutList()).toMatchObject({ status: 'ok', layouts: [{ name: 'Model' }] });
    engine.calls.length = 0;
    expect(bridge.layoutCreate('A')).toMatchObject({ status: 'ok', id: 1 });
    expect(engine.calls).toEqual([]);
  });

  it('layouts live on the page when the engine has no layout operations', async () => {
    const { bridge } = await bridgeWith();
    const created = bridge.layoutCreate('Sheet');
    expect(created).toMatchObject({ status: 'ok', id: 1 });
    bridge.layoutSetCurrent(1);
    expect(bridge.getSpaceMode()).toEqual({ status: 'ok', mode: 'pspace', layout_id: 1 });
    expect(bridge.getCurrentLayout()).toMatchObject({ status: 'ok', id: 1, name: 'Sheet' });
    expect(bridge.layoutRename(0, 'x')).toEqual({ status: 'error', message: 'Cannot rename Model layout' });
    expect(bridge.layoutRemove(1)).toEqual({ status: 'ok' });
    expect(bridge.getSpaceMode().mode).toBe('mspace');
    expect(bridge.layoutRemove(7)).toEqual({ status: 'error', message: 'Layout 7 not found' });
  });

  it('a layout the page made alone is removed on the page, since the engine does not list it', async () => {
    const { bridge, engine } = await bridgeWith({
      layout_list: () => '{"current_id":0,"layouts":[{"id":0,"is_model":true,"name":"Model","tab_order":0}],"status":"ok"}',
      layout_create: () => '{"status":"error","message":"name taken"}',
      layout_remove: () => '{"status":"error","message":"layout not found"}',
    });
    expect(bridge.layoutCreate('Mine')).toMatchObject({ status: 'ok', id: 1 });
    expect(bridge.layoutRemove(1)).toEqual({ status: 'ok' });
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model']);
    expect(engine.calls).not.toContain('layout_remove');
  });

  it('removing the Model layout is refused', async () => {
    const { bridge } = await bridgeWith();
    expect(bridge.layoutRemove(0)).toEqual({ status: 'error', message: 'Cannot remove Model layout' });
  });

  it('an engine that fails to remove a layout is reported as failing, and the page keeps it', async () => {
    const { bridge } = await bridgeWith({
      layout_create: () => '{"status":"ok","id":4}',
      layout_remove: () => '{"status":"error","message":"Layout is in use"}',
    });
    bridge.layoutCreate('Busy');
    expect(bridge.layoutRemove(4)).toEqual({ status: 'error', message: 'Layout is in use' });
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model', 'Busy']);
  });

  it('keeps page setups by layout and by name', async () => {
    const { bridge } = await bridgeWith();
    bridge.layoutCreate('P1');
    expect(bridge.setLayoutPageSetup(1, 'ISO_A4', 'portrait', 1, 5, 5, 5, 5)).toEqual({ status: 'ok' });
    expect(bridge.getLayoutPageSetup(1)).toMatchObject({ paper_size: 'ISO_A4', orientation: 'portrait' });
    expect(bridge.getLayoutPageSetupByName('P1')).toMatchObject({ paper_size: 'ISO_A4' });
    bridge.clearLayoutPageSetup(1);
    expect(bridge.getLayoutPageSetup(1)).toEqual({ status: 'error' });
  });

  it('clear resets the page layouts to Model only', async () => {
    const { bridge } = await bridgeWith();
    bridge.layoutCreate('A');
    bridge.layoutSetCurrent(1);
    bridge.clear();
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model']);
    expect(bridge.layoutCreate('B')).toMatchObject({ id: 1 });
    expect(bridge.getSpaceMode().mode).toBe('mspace');
  });

  it('a loaded DXF brings its layouts, page setups and TILEMODE', async () => {
    // What the engine read from the text below; the page takes it from the engine.
    let current = 0n;
    const { bridge, engine } = await bridgeWith({
      load_dxf: () => '{"status":"ok"}',
      layout_list: () =>
        '{"current_id":0,"layouts":[{"id":0,"is_model":true,"name":"Model","tab_order":0},' +
        '{"id":316,"is_model":false,"name":"Plan","tab_order":1}],"status":"ok"}',
      layout_set_current: (id: bigint) => ((current = id), '{"status":"ok"}'),
      get_current_layout: () =>
        current === 316n
          ? '{"id":316,"name":"Plan","page_setup":{"margins":{"bottom":0,"left":0,"right":0,"top":0},' +
            '"orientation":"Landscape","paper_size":"ISO_A1","plot_scale":1},"status":"ok"}'
          : '{"status":"error"}',
    } as FakeOperations);
    engine.sysvars.set('TILEMODE', '2');
    const text = [
      '0', 'SECTION', '2', 'HEADER', '9', '$TILEMODE', '70', '2', '0', 'ENDSEC',
      '0', 'TABLE', '2', 'LAYOUT',
      '0', 'LAYOUT', '5', '64', '1', 'Model', '70', '1',
      '0', 'LAYOUT', '5', '1A0', '1', 'Plan', '71', '1', '100', 'AcDbPlotSettings', '2', 'ISO_A1', '72', '1',
      '0', 'ENDTAB',
    ].join('\n');
    expect(bridge.loadDxf(text)).toEqual({ status: 'ok' });
    expect(bridge.pageLayouts().map((l) => l.name)).toEqual(['Model', 'Plan']);
    expect(bridge.getLayoutPageSetupByName('Plan')).toMatchObject({ paper_size: 'ISO_A1', orientation: 'landscape' });
    expect(bridge.getTileMode()).toBe(0);
  });
});

describe('external references', () => {
  it('the op "list" with an engine that throws answers with the count 0', async () => {
    const { bridge } = await bridgeWith({ xref_command: () => { throw new Error('boom'); } });
    expect(bridge.xrefCommand('list', '{}')).toMatchObject({ status: 'ok', count: 0, message: '已附加 0 个外部参照' });
  });

  it.each([
    ['attach', '{"name":"base","path":"/d/base.dxf"}', 'XREF ATTACH: base = /d/base.dxf'],
    ['OVERLAY', '{"name":"o","path":"o.dxf"}', 'XREF OVERLAY: o = o.dxf（overlay，不加载嵌套）'],
    ['attach', '{"name":"x"}', 'XREF ATTACH 需要 name 和 path'],
    ['detach', '{"name":"none"}', 'XREF "none" 未找到'],
    ['reload', '{}', 'XREF RELOAD: （无参照）'],
    ['frobnicate', '{}', '未知 XREF 操作: frobnicate'],
  ])('the page answers %s %s', async (op, args, message) => {
    const { bridge } = await bridgeWith({ xref_command: () => '{"status":"error","message":"not implemented"}' });
    expect(bridge.xrefCommand(op, args).message).toBe(message);
  });

  it('arguments that are not JSON are refused', async () => {
    const { bridge } = await bridgeWith();
    expect(bridge.xrefCommand('attach', '{').message).toMatch(/^XREF 参数解析失败: /);
  });

  it('records what the engine attached and merges it into the list', async () => {
    const { bridge } = await bridgeWith({
      xref_command: (op: string) =>
        op === 'list'
          ? '{"status":"ok","xrefs":[{"name":"engine-side","path":"e.dxf"}]}'
          : '{"status":"ok"}',
    } as FakeOperations);
    bridge.xrefCommand('attach', '{"name":"mine","path":"C:/x.dxf"}');
    expect(bridge.listXrefs().map((x) => [x.name, x.path_type ?? null])).toEqual([
      ['engine-side', null],
      ['mine', 'absolute'],
    ]);
  });
});

describe('an engine call that fails without unwinding the engine', () => {
  it('releases the engine, tells the page, and the next call is answered', async () => {
    // As the engine's guard would be: still held after the overflow went through it.
    let busy = false;
    let calls = 0;
    const released = vi.fn(() => {
      busy = false;
    });
    const { bridge } = await bridgeWith({
      zoom_extents: () => {
        if (busy) throw new Error('engine is busy: re-entrant call refused');
        calls += 1;
        if (calls > 1) return '{"status":"ok","scale":1}';
        busy = true;
        throw new RangeError('Maximum call stack size exceeded');
      },
      release_after_failure: released,
    });
    const failures: string[] = [];
    bridge.onEngineFailure = (operation, message) => failures.push(`${operation}: ${message}`);

    expect(bridge.zoomExtents()).toMatchObject({ status: 'error' });
    expect(released).toHaveBeenCalledTimes(1);
    expect(failures).toEqual(['zoom_extents: Maximum call stack size exceeded']);
    // Released: the engine takes the next call instead of refusing it as re-entrant.
    expect(bridge.zoomExtents()).toMatchObject({ status: 'ok' });
    expect(failures).toHaveLength(1);
  });

  it('leaves an error the engine raises on purpose to the caller alone', async () => {
    const released = vi.fn();
    const { bridge } = await bridgeWith({
      zoom_extents: () => {
        throw new Error('zoom factor must be a finite number');
      },
      release_after_failure: released,
    });
    bridge.zoomExtents();
    expect(released).not.toHaveBeenCalled();
  });
});
