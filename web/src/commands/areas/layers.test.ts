// The layer commands over a stand-in engine holding layers and entities:
// which layer properties each command sets (each layer once), what it
// prints, and that the layer display is refreshed after every change.
import { describe, expect, it } from 'vitest';
import { familyContext } from '../../testing/familyContext';

interface Layer {
  name: string;
  visible: boolean;
  frozen: boolean;
  locked: boolean;
  current: boolean;
}

/** Layers 0, CUR (current), A, B and HIDDEN (off); entities e0 on 0, c on CUR, a1 and a2 on A, b on B, x without a layer. */
function drawing(selection: string[] = []) {
  const layers: Layer[] = ['0', 'CUR', 'A', 'B', 'HIDDEN'].map((name) => ({ name, visible: name !== 'HIDDEN', frozen: false, locked: false, current: name === 'CUR' }));
  const layerOf: Record<string, string | undefined> = { e0: '0', c: 'CUR', a1: 'A', a2: 'A', b: 'B', x: undefined };
  let selected = selection;
  const f = familyContext({
    answers: {
      layers: () => layers.map((layer) => ({ ...layer })),
      selectionIds: () => selected,
      entityJson: (id) => (id as string) in layerOf ? { id, type: 'Line', ...(layerOf[id as string] ? { layer: layerOf[id as string] } : {}) } : null,
      setLayerProperty: (name, key, value) => {
        const layer = layers.find((l) => l.name === name);
        if (!layer) return { status: 'error', message: 'layer not found' };
        layer[key as 'visible' | 'frozen' | 'locked'] = value === 'true' || value === '1';
        return { status: 'ok' };
      },
      setCurrentLayer: (name) => {
        if (!layers.some((l) => l.name === name)) return { status: 'error', message: 'layer not found' };
        for (const layer of layers) layer.current = layer.name === name;
        return { status: 'ok' };
      },
    },
  });
  return { ...f, layers, select: (ids: string[]) => void (selected = ids) };
}

describe('the layer commands', () => {
  it.each<[string, string[], string[], string[]]>([
    ['LAYON', [], ['setLayerProperty("0", "visible", "1")', 'setLayerProperty("CUR", "visible", "1")', 'setLayerProperty("A", "visible", "1")', 'setLayerProperty("B", "visible", "1")', 'setLayerProperty("HIDDEN", "visible", "1")'], ['LAYON: 已打开所有图层']],
    ['LAYON', ['a1', 'a2', 'b', 'x'], ['setLayerProperty("A", "visible", "1")', 'setLayerProperty("B", "visible", "1")'], ['LAYON: 已打开选中对象所在 2 个图层']],
    ['LAYOFF', ['e0', 'c', 'a1', 'a2'], ['setLayerProperty("A", "visible", "0")'], ['LAYOFF: 已关闭选中对象所在 1 个图层']],
    ['LAYOFF', ['e0', 'c'], [], ['LAYOFF: 已关闭选中对象所在 0 个图层']],
    ['LAYTHAW', [], ['0', 'CUR', 'A', 'B', 'HIDDEN'].map((name) => `setLayerProperty("${name}", "frozen", "0")`), ['LAYTHAW: 已解冻所有图层']],
    ['LAYFREEZE', [], ['A', 'B', 'HIDDEN'].map((name) => `setLayerProperty("${name}", "frozen", "1")`), ['LAYFREEZE: 已冻结非当前图层']],
    ['LAYLOCK', ['a1', 'c', 'a2'], ['setLayerProperty("A", "locked", "1")', 'setLayerProperty("CUR", "locked", "1")'], ['LAYLOCK: 已锁定选中对象所在 2 个图层']],
    ['LAYUNLOCK', ['b'], ['setLayerProperty("B", "locked", "0")'], ['LAYUNLOCK: 已解锁选中对象所在 1 个图层']],
    ['LAYMCUR', ['b', 'a1'], ['setCurrentLayer("B")'], ['LAYMCUR: 已将当前图层设为 B']],
    ['LAYISO', ['a1', 'b'], ['setLayerProperty("0", "visible", "false")', 'setLayerProperty("CUR", "visible", "false")'], ['LAYISO: 已隔离 A, B（隐藏 2 个图层）']],
    ['LAYUNISO', [], [], ['LAYUNISO: 已恢复 0 个图层']],
  ])('%s with the selection %j sets %j and prints %j, then refreshes the layers', (line, selection, calls, printed) => {
    const f = drawing(selection);
    f.execute(line);
    expect(f.calls).toEqual(calls);
    expect(f.printed).toEqual(printed);
    expect(f.events).toEqual(['sync layers', 'render']);
  });

  it.each<[string, string[], string]>([
    ['LAYOFF', [], 'LAYOFF: 请先选择对象（将关闭选中对象所在图层）'],
    ['LAYLOCK', [], 'LAYLOCK: 请先选择对象（将锁定选中对象所在图层）'],
    ['LAYUNLOCK', [], 'LAYUNLOCK: 请先选择对象（将解锁选中对象所在图层）'],
    ['LAYMCUR', [], 'LAYMCUR: 请先选择对象（将选中对象所在图层设为当前图层）'],
    ['LAYMCUR', ['x', 'a1'], 'LAYMCUR: 无法确定选中对象图层'],
    ['LAYISO', [], 'LAYISO: 请先选择对象'],
    ['LAYISO', ['x'], 'LAYISO: 无法确定选中对象图层'],
  ])('%s with the selection %j changes nothing and prints %s', (line, selection, text) => {
    const f = drawing(selection);
    f.execute(line);
    expect(f.calls).toEqual([]);
    expect(f.printed).toEqual([text]);
    expect(f.events).toEqual([]);
  });

  it('LAYISO twice forgets the first list: LAYUNISO turns on only what the second hid', () => {
    const f = drawing(['a1']);
    f.execute('LAYISO');
    expect(f.session.layisoHidden).toEqual(['0', 'CUR', 'B']);
    f.execute('LAYISO');
    expect(f.session.layisoHidden).toEqual([]);
    f.calls.length = 0;
    f.execute('LAYUNISO');
    expect(f.calls).toEqual([]);
    expect(f.printed.at(-1)).toBe('LAYUNISO: 已恢复 0 个图层');
    expect(f.layers.filter((l) => l.visible).map((l) => l.name)).toEqual(['A']);
  });

  it('LAYUNISO turns on what LAYISO hid and empties the list', () => {
    const f = drawing(['b']);
    f.execute('LAYISO');
    f.execute('LAYUNISO');
    expect(f.printed.at(-1)).toBe('LAYUNISO: 已恢复 3 个图层');
    expect(f.layers.filter((l) => l.visible).map((l) => l.name)).toEqual(['0', 'CUR', 'A', 'B']);
    expect(f.session.layisoHidden).toEqual([]);
  });

  it('LAYOFF and LAYFREEZE never touch the current layer or "0", whatever is selected', () => {
    const f = drawing(['e0', 'c', 'a1', 'b']);
    f.execute('LAYOFF');
    f.execute('LAYFREEZE');
    const state = Object.fromEntries(f.layers.map((l) => [l.name, [l.visible, l.frozen]]));
    expect(state).toEqual({ '0': [true, false], CUR: [true, false], A: [false, true], B: [false, true], HIDDEN: [false, true] });
  });

  it('LAYMCUR tells an engine refusal and refreshes nothing', () => {
    const f = drawing(['a1']);
    const refusing = familyContext({
      answers: { selectionIds: () => ['a1'], entityJson: () => ({ layer: 'Gone' }), setCurrentLayer: () => ({ status: 'error', message: 'layer not found' }) },
    });
    refusing.execute('LAYMCUR');
    expect(refusing.printed).toEqual(['图层属性更新失败: layer not found']);
    expect(refusing.events).toEqual([]);
    f.execute('LAYMCUR');
    expect(f.layers.find((l) => l.current)?.name).toBe('A');
  });

  it('reads the layers of a large selection from the current display records, asking the engine only for entities without one', () => {
    const asked: string[] = [];
    const records = [
      { id: 'a1', layer: 'A' },
      { id: 'b', layer: 'B' },
      // Content of a block reference shown in place: its layer is not the reference's.
      { id: 'blk', layer: 'INSIDE', insert_id: 'ref' },
    ];
    const f = familyContext({
      answers: {
        selectionIds: () => ['a1', 'b', 'ref', 'hidden'],
        displayCache: () => ({ version: 7, list: records }),
        dataVersion: () => 7,
        entityJson: (id) => {
          asked.push(id as string);
          return { ref: { layer: 'REFS' }, hidden: { layer: 'OFF' } }[id as string] ?? null;
        },
      },
    });
    f.execute('LAYLOCK');
    expect(asked).toEqual(['ref', 'hidden']);
    expect(f.printed).toEqual(['LAYLOCK: 已锁定选中对象所在 4 个图层']);
    expect(f.calls).toEqual(['A', 'B', 'REFS', 'OFF'].map((name) => `setLayerProperty("${name}", "locked", "1")`));
  });

  it('asks the engine for every entity when the held records belong to an older drawing', () => {
    const asked: string[] = [];
    const f = familyContext({
      answers: {
        selectionIds: () => ['a1', 'b'],
        displayCache: () => ({ version: 6, list: [{ id: 'a1', layer: 'STALE' }] }),
        dataVersion: () => 7,
        entityJson: (id) => (asked.push(id as string), { layer: 'NOW' }),
      },
    });
    f.execute('LAYLOCK');
    expect(asked).toEqual(['a1', 'b']);
    expect(f.calls).toEqual(['setLayerProperty("NOW", "locked", "1")']);
  });
});
