// Benchmark page: a synthetic 100,000-entity drawing drawn by the Canvas2D
// renderer through the engine bridge. The engine cannot produce display lists
// yet, so a stand-in engine serves synthetic display records in the shapes
// the display records have, as a CDB1 stream and as one-record deltas.
import { EngineBridge } from '../../web/src/bridge/engineBridge';
import type { DisplayRecord } from '../../web/src/display/displayRecord';
import { CanvasRenderer, type RendererBridge } from '../../web/src/render/canvas/canvasRenderer';
import { encodeCdb1 } from '../../web/src/testing/cdb1Stream';
import { fakeEngine, moduleWith } from '../../web/src/testing/fakeEngine';

const COUNT = 100_000;
const WIDTH = 20_000;
const HEIGHT = 10_000;

function syntheticRecords(count = COUNT, width = WIDTH, height = HEIGHT): DisplayRecord[] {
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const colors = ['#ff0000', '#ffff00', '#00ff00', '#00ffff', '#ffffff', '#ff00ff'];
  const records: DisplayRecord[] = [];
  for (let i = 0; i < count; i++) {
    const x = random() * width;
    const y = random() * height;
    const base = {
      id: `e-${i}`,
      layer: `L${i % 8}`,
      color: colors[i % colors.length] as string,
      handle: i + 1,
      linetype: i % 20 === 0 ? 'dashed' : 'continuous',
      lineweight: null,
      visible: true,
    };
    const kind = i % 20;
    if (kind < 10) {
      records.push({ ...base, type: 'Line', x1: x, y1: y, x2: x + random() * 60 - 30, y2: y + random() * 60 - 30 });
    } else if (kind < 13) {
      records.push({ ...base, type: 'Circle', cx: x, cy: y, r: 2 + random() * 20 });
    } else if (kind < 15) {
      records.push({ ...base, type: 'Arc', cx: x, cy: y, r: 2 + random() * 20, startAngle: random() * 6, endAngle: random() * 6 });
    } else if (kind < 18) {
      const vertices = Array.from({ length: 5 }, (_, v) => ({ x: x + v * 8, y: y + random() * 10, bulge: v === 2 ? 0.4 : 0 }));
      records.push({ ...base, type: 'Polyline', closed: false, vertices });
    } else if (kind < 19) {
      records.push({ ...base, type: 'Text', x, y, height: 3, rotation: 0, widthFactor: 1, alignmentH: 0, alignmentV: 0, referenceWidth: 0, text: `T${i}`, styleName: 'Standard', mirrorX: false });
    } else {
      records.push({ ...base, type: 'Point', x, y });
    }
  }
  return records;
}

interface Result {
  [name: string]: number | string;
}

async function run(): Promise<Result> {
  const records = syntheticRecords();
  const stream = encodeCdb1(records);
  let view = { scale: 1080 / HEIGHT, offsetX: 0, offsetY: 1080 };
  let pendingDelta: string | null = null;
  const engine = fakeEngine({
    display_list_binary_fast: () => stream,
    display_list_delta: (since: bigint) => {
      const answer = pendingDelta ?? JSON.stringify({ version: Number(since), fullResync: false, removed: [], upserted: [] });
      pendingDelta = null;
      return answer;
    },
    view_json: () => JSON.stringify(view),
  } as never);
  const bridge = new EngineBridge(moduleWith(engine));
  await bridge.initialize();

  const canvas = document.getElementById('drawing') as HTMLCanvasElement;
  const renderer = new CanvasRenderer(canvas, bridge);
  renderer.resize();
  const flush = () => canvas.getContext('2d')!.getImageData(0, 0, 1, 1);
  const time = (step: () => void): number => {
    const start = performance.now();
    step();
    renderer.render();
    flush();
    return performance.now() - start;
  };
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
  const repeat = (n: number, step: (i: number) => void) => median(Array.from({ length: n }, (_, i) => time(() => step(i))));

  const firstFrame = time(() => {});
  const overlayOnly = repeat(9, (i) => renderer.setOverlay({ crosshair: { x: 100 + i, y: 100 } }));
  // A selection change forces the whole entity layer to be drawn again.
  const fullRedraw = repeat(7, (i) => renderer.setOverlay({ selectionIds: i % 2 ? [] : ['none'] }));
  const pan = repeat(7, () => {
    view = { ...view, offsetX: view.offsetX + 10 };
  });
  const oneEntity = repeat(7, (i) => {
    engine.version += 1n;
    const changed = { ...(records[i] as DisplayRecord), x2: 0, y2: 0 };
    pendingDelta = JSON.stringify({ version: Number(engine.version), fullResync: false, removed: [], upserted: [changed] });
  });
  // Zoomed in ten times: about a hundredth of the drawing is on the canvas, the rest is culled.
  view = { scale: (10 * 1080) / HEIGHT, offsetX: -5000, offsetY: 6000 };
  const zoomedFullRedraw = repeat(7, (i) => renderer.setOverlay({ selectionIds: i % 2 ? ['none'] : [] }));
  const zoomed = zoomedOnAThousand(canvas);
  return {
    entities: COUNT,
    canvas: `${canvas.width}x${canvas.height}`,
    cdb1Bytes: stream.byteLength,
    firstFrameMs: firstFrame,
    overlayOnlyFrameMs: overlayOnly,
    fullRedrawMs: fullRedraw,
    panFrameMs: pan,
    oneEntityChangeMs: oneEntity,
    oneEntityToFullRatio: oneEntity / fullRedraw,
    zoomedInFullRedrawMs: zoomedFullRedraw,
    panToFullRatio: pan / fullRedraw,
    ...zoomed,
  };
}

/**
 * A view showing about a thousand records of a million, against a drawing of
 * those thousand alone: both redrawn whole (a selection change). Served as a
 * plain list: the CDB1 round trip of a million records is not what this times.
 */
function zoomedOnAThousand(canvas: HTMLCanvasElement): Result {
  const WIDE = 200_000;
  const HIGH = 100_000;
  const million = syntheticRecords(1_000_000, WIDE, HIGH);
  // The canvas covers a thousandth of the drawing's area.
  const scale = Math.sqrt((canvas.width * canvas.height) / ((WIDE * HIGH) / 1000));
  const view = { scale, offsetX: -(WIDE / 2) * scale, offsetY: (HIGH / 2) * scale + canvas.height };
  const shown = million.filter((r) => {
    const x = Number(r.x ?? r.x1 ?? r.cx ?? (r.vertices as { x: number }[] | undefined)?.[0]?.x);
    const y = Number(r.y ?? r.y1 ?? r.cy ?? (r.vertices as { y: number }[] | undefined)?.[0]?.y);
    const sx = x * scale + view.offsetX;
    const sy = -y * scale + view.offsetY;
    return sx >= 0 && sx <= canvas.width && sy >= 0 && sy <= canvas.height;
  });
  const measure = (list: DisplayRecord[]) => {
    const bridge: RendererBridge = {
      view: () => view,
      displayList: () => list,
      dataVersion: () => 1,
      setCanvasSize: () => ({ status: 'ok' }),
      screenToWorld: (x, y) => ({ x: (x - view.offsetX) / scale, y: (view.offsetY - y) / scale }),
      frameState: () => ({ view, sysvars: {}, layerLineweights: {} }),
    };
    const renderer = new CanvasRenderer(canvas, bridge);
    renderer.resize();
    const flush = () => canvas.getContext('2d')!.getImageData(0, 0, 1, 1);
    const frame = (step: () => void) => {
      const start = performance.now();
      step();
      renderer.render();
      flush();
      return performance.now() - start;
    };
    const first = frame(() => {});
    const times = Array.from({ length: 7 }, (_, i) => frame(() => renderer.setOverlay({ selectionIds: i % 2 ? [] : ['none'] })));
    return { first, redraw: [...times].sort((a, b) => a - b)[3]!, tried: renderer.getLastEntityRedraw()?.records ?? 0 };
  };
  const big = measure(million);
  const small = measure(shown);
  return {
    zoomedShownOfMillion: shown.length,
    zoomedRecordsTriedOfMillion: big.tried,
    firstFrameMillionMs: big.first,
    zoomedRedrawMillionMs: big.redraw,
    redrawThousandAloneMs: small.redraw,
    zoomedMillionToThousandRatio: big.redraw / small.redraw,
  };
}

run().then(
  (result) => ((window as unknown as { benchResult: Result }).benchResult = result),
  (error: unknown) => ((window as unknown as { benchResult: Result }).benchResult = { error: String(error) }),
);
