import { describe, expect, it } from 'vitest';
// Tests reach the engine only through the package's Node loader.
import { loadEngine } from '../../../packages/cad-wasm/node.mjs';
import { readCdb1 } from './cdb1Reader';
import { readCdd1 } from './cdd1Reader';
import { asDelta } from './displayCache';
import type { DisplayDelta, DisplayRecord } from './displayRecord';

const NUMBER_KINDS = new Set(['Line', 'Circle', 'Arc', 'Polyline', 'Ellipse', 'Spline', 'Point', 'XLine', 'Ray', 'Text']);

function group(code: number, value: string | number): string {
  return `${code}\n${value}\n`;
}

// Entities on a layer of its own lineweight, one with its own linetype,
// colour and lineweight, and a block placed twice.
const DXF = [
  group(0, 'SECTION'), group(2, 'TABLES'), group(0, 'TABLE'), group(2, 'LAYER'),
  group(0, 'LAYER'), group(2, 'Walls'), group(70, 0), group(62, 1), group(370, 35),
  group(0, 'ENDTAB'), group(0, 'ENDSEC'),
  group(0, 'SECTION'), group(2, 'BLOCKS'),
  group(0, 'BLOCK'), group(2, 'Door'), group(8, '0'), group(70, 0), group(10, 0), group(20, 0), group(30, 0),
  group(0, 'LINE'), group(8, '0'), group(10, 0), group(20, 0), group(30, 0), group(11, 1), group(21, 2), group(31, 0),
  group(0, 'ENDBLK'), group(0, 'ENDSEC'),
  group(0, 'SECTION'), group(2, 'ENTITIES'),
  group(0, 'LINE'), group(8, '0'), group(10, 0), group(20, 0), group(30, 0), group(11, 3), group(21, 4), group(31, 0),
  group(0, 'LINE'), group(8, 'Walls'), group(6, 'DASHED'), group(62, 3), group(370, 50),
  group(10, 1), group(20, 1), group(30, 0), group(11, 2), group(21, 2), group(31, 0),
  group(0, 'CIRCLE'), group(8, 'Walls'), group(10, 5), group(20, 5), group(30, 0), group(40, 2),
  group(0, 'ARC'), group(8, '0'), group(10, 1), group(20, 1), group(30, 0), group(40, 3), group(50, 10), group(51, 80),
  group(0, 'TEXT'), group(8, '0'), group(10, 2), group(20, 3), group(30, 0), group(40, 2.5), group(1, 'say "hi"'),
  group(0, 'LWPOLYLINE'), group(8, 'Walls'), group(90, 3), group(70, 1),
  group(10, 0), group(20, 0), group(42, 0.5), group(10, 4), group(20, 0), group(10, 4), group(20, 3),
  group(0, 'POINT'), group(8, '0'), group(10, 7), group(20, 8), group(30, 0),
  group(0, 'INSERT'), group(8, 'Walls'), group(2, 'Door'), group(10, 10), group(20, 0), group(30, 0),
  group(0, 'INSERT'), group(8, '0'), group(2, 'Door'), group(10, 20), group(20, 0), group(30, 0), group(50, 90),
  group(0, 'ENDSEC'), group(0, 'EOF'),
].join('');

// The JSON record as the binary road carries it: without the `geometry`
// copy, and for the kinds carried in numbers without the linetype scale and
// with a reference width of 0 when the text has none.
function asBinaryRoadCarriesIt(record: DisplayRecord): DisplayRecord {
  const { geometry: _geometry, ...rest } = record;
  if (!NUMBER_KINDS.has(record.type)) return rest;
  const { linetype_scale: _scale, ...carried } = rest;
  if (record.type === 'Text' && !('referenceWidth' in carried)) carried.referenceWidth = 0;
  return carried;
}

describe('the CDB1 lists of the real engine', () => {
  it('read as the JSON list, on both writers', async () => {
    const { CadEngine } = (await loadEngine()) as { CadEngine: new () => Record<string, (...args: unknown[]) => unknown> };
    const engine = new CadEngine();
    expect(JSON.parse(engine.load_dxf!(DXF) as string)).toMatchObject({ status: 'ok' });
    const json = (JSON.parse(engine.display_list!() as string) as DisplayRecord[]).map(asBinaryRoadCarriesIt);
    expect(json.map((r) => r.type)).toEqual(['Line', 'Line', 'Circle', 'Arc', 'Text', 'Polyline', 'Point', 'Line', 'Line']);
    for (const writer of ['display_list_binary_fast', 'display_list_binary']) {
      const read = readCdb1(engine[writer]!());
      expect(read, writer).toEqual(json.map((r) => ({ ...r, geometry: {} })));
    }
    engine.delete!();
  });
});

type Engine = Record<string, (...args: unknown[]) => unknown>;

describe('the binary delta of the real engine', () => {
  // Two engines load the drawing and make the same change; one answers in
  // JSON, the other in CDD1 (each answer takes the changes it describes).
  // Entities get fresh ids: the second engine's ids are named by the first's,
  // matched by their place in the whole list or by the change that made them,
  // and records are compared in the order of those names.
  type Change = (e: Engine, ids: string[]) => unknown;
  // Each with the removed ids and records its delta holds.
  const cases: [string, Change, number, number][] = [
    ['a line and a block reference moved', (e, ids) => e.modify_move!(JSON.stringify([ids[0], ids[7]]), 0, 0, 5, 1), 1, 2],
    ['an entity erased', (e, ids) => e.modify_erase!(JSON.stringify([ids[2]])), 1, 0],
    ['a line drawn', (e) => (JSON.parse(e.executeCommandString!('LINE 0 0 10 0') as string) as { entity_id: string }).entity_id, 0, 1],
    ['nothing changed', () => undefined, 0, 0],
  ];
  it.each(cases)('reads as its JSON delta: %s', async (_name, change, removed, upserted) => {
    const { CadEngine } = (await loadEngine()) as { CadEngine: new () => Engine };
    const engines = [new CadEngine(), new CadEngine()];
    const lists = engines.map((engine) => {
      expect(JSON.parse(engine.load_dxf!(DXF) as string)).toMatchObject({ status: 'ok' });
      engine.display_list_delta!(engine.data_version!());
      return JSON.parse(engine.display_list!() as string) as DisplayRecord[];
    });
    const rename = new Map<string, string>();
    lists[1]!.forEach((record, i) => {
      rename.set(record.id, lists[0]![i]!.id);
      if (record.insert_id) rename.set(record.insert_id as string, lists[0]![i]!.insert_id as string);
    });
    // The top-level entities in list order: a block's content names its reference by insert_id.
    const entityIds = (list: DisplayRecord[]) => [...new Set(list.map((r) => (r.insert_id as string | undefined) ?? r.id))];
    const versions = engines.map((engine) => engine.data_version!() as bigint);
    const made = engines.map((engine, i) => change(engine, entityIds(lists[i]!)));
    if (typeof made[1] === 'string') rename.set(made[1], made[0] as string);
    const json = asDelta(JSON.parse(engines[0]!.display_list_delta!(versions[0]) as string));
    const binary = readCdd1(engines[1]!.display_list_delta_binary!(versions[1]));
    const named = (id: string) => rename.get(id) ?? id;
    const key = (r: DisplayRecord) => `${r.insert_id ?? ''} ${r.id}`;
    const inOrder = (delta: DisplayDelta | null) =>
      delta && {
        ...delta,
        removed: delta.removed.slice().sort(),
        upserted: delta.upserted.slice().sort((a, b) => key(a).localeCompare(key(b))),
      };
    const renamed = (delta: DisplayDelta | null) =>
      delta && {
        ...delta,
        removed: delta.removed.map(named),
        upserted: delta.upserted.map((r) => ({ ...r, id: named(r.id), ...(r.insert_id ? { insert_id: named(r.insert_id as string) } : {}) })),
      };
    const expected = json && { ...json, upserted: json.upserted.map((r) => ({ ...asBinaryRoadCarriesIt(r), geometry: {} })) };
    expect(json).toMatchObject({ fullResync: false, removed: { length: removed }, upserted: { length: upserted } });
    expect(inOrder(renamed(binary))).toEqual(inOrder(expected));
    for (const engine of engines) engine.delete!();
  });
});
