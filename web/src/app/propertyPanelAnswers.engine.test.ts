import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { EngineBridge } from '../bridge/engineBridge';
import type { EngineModule } from '../engine/engineModule';
import { mergeEntities, type MergedEntities, type PropertyEntity } from '../ui/panels/propertyMerge';
import { feedPropertyPanel, type PropertyHost } from './propertyPanelAnswers';

function group(code: number, value: string | number): string {
  return `${code}\n${value}\n`;
}

const line = (layer: string, color: number, x2: number) =>
  [group(0, 'LINE'), group(8, layer), group(62, color), group(10, 0), group(20, 0), group(30, 0), group(11, x2), group(21, 4), group(31, 0)].join('');

// Lines alike but for their layer, colour or end; a circle; two texts whose
// contents hold the characters JSON escapes; a block reference.
const DXF = [
  group(0, 'SECTION'), group(2, 'TABLES'), group(0, 'TABLE'), group(2, 'LAYER'),
  group(0, 'LAYER'), group(2, 'Walls'), group(70, 0), group(62, 1), group(0, 'ENDTAB'), group(0, 'ENDSEC'),
  group(0, 'SECTION'), group(2, 'BLOCKS'),
  group(0, 'BLOCK'), group(2, 'Door'), group(8, '0'), group(70, 0), group(10, 0), group(20, 0), group(30, 0),
  line('0', 7, 1), group(0, 'ENDBLK'), group(0, 'ENDSEC'),
  group(0, 'SECTION'), group(2, 'ENTITIES'),
  line('0', 7, 3), line('0', 7, 3), line('Walls', 7, 3), line('0', 1, 3), line('0', 7, 5),
  group(0, 'CIRCLE'), group(8, '0'), group(10, 5), group(20, 5), group(30, 0), group(40, 2),
  group(0, 'TEXT'), group(8, '0'), group(10, 2), group(20, 3), group(30, 0), group(40, 2.5), group(1, 'say "a,b" {[x]}'),
  group(0, 'TEXT'), group(8, '0'), group(10, 2), group(20, 6), group(30, 0), group(40, 2.5), group(1, 'say "a,b" {[x]}'),
  group(0, 'INSERT'), group(8, 'Walls'), group(2, 'Door'), group(10, 10), group(20, 0), group(30, 0),
  group(0, 'ENDSEC'), group(0, 'EOF'),
].join('');

describe('the property panel of several entities', () => {
  it('shows the same whether the engine merges them or the page does', async () => {
    const bridge = new EngineBridge(async () => (await loadEngine()) as EngineModule);
    await bridge.initialize();
    expect(bridge.loadDxf(DXF)).toMatchObject({ status: 'ok' });
    const ids = bridge.displayList().map((record) => record.id);
    expect(ids).toHaveLength(9);
    const [same1, same2, otherLayer, otherColor, otherEnd, circle, text1, text2, insert] = ids.map(String) as [string, string, string, string, string, string, string, string, string];

    let mergedByEngine = 0;
    const shownBy = (merging: boolean, selection: string[]): MergedEntities | null => {
      let shown: MergedEntities | null = null;
      const panel = {
        setEntity: () => undefined,
        setEntities: (entities: PropertyEntity[]) => void (shown = mergeEntities(entities)),
        clearEntity: () => undefined,
        ...(merging ? { setMerged: (merged: MergedEntities) => void ((shown = { ...merged, ids: [...merged.ids] }), mergedByEngine++) } : {}),
      };
      const host: PropertyHost = { bridge, propertyPanel: panel, flash: () => undefined, render: () => undefined, syncSelectionUi: () => undefined };
      feedPropertyPanel(host, selection);
      return shown;
    };
    const selections = [
      [same1, same2],
      [same1, otherLayer],
      [same1, otherColor, otherEnd],
      [otherEnd, same1, circle],
      [circle, same1, same2, text1],
      [text1, text2],
      [insert, same1],
      ids,
    ] as string[][];
    for (const selection of selections) {
      const byEngine = shownBy(true, selection);
      expect(byEngine, selection.join()).toEqual(shownBy(false, selection));
    }
    expect(mergedByEngine).toBe(selections.length);
    // The rows as the user reads them: alike lines vary in nothing, a layer apart in the layer alone.
    const varying = (selection: string[]) => shownBy(true, selection)!.properties.filter((p) => p.varies).map((p) => p.key);
    expect(varying([same1, same2])).toEqual([]);
    expect(varying([same1, otherLayer])).toEqual(['layer']);
    expect(shownBy(true, [otherEnd, same1, circle])!.types).toEqual([['Line', 2], ['Circle', 1]]);
    // An id naming no entity leaves the merging to the page, which leaves that id out.
    expect(shownBy(true, [same1, 'no-such-id', same2])!.ids).toEqual([same1, same2]);
  });
});
