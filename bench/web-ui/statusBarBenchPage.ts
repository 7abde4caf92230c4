// Benchmark page for the status bar: 1,000 coordinate updates made in place
// against 1,000 full rebuilds (a toggle flipped each time), in alternating
// batches so load on the machine falls on both alike. Each step reads the
// bar's layout back, so the browser's style and layout work is counted too.
import '../../web/test-pages/stripsFixture';

const STEPS = 1_000;
const ROUNDS = 15;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

const bar = window.stripsFixture.statusBar();
const element = document.getElementById('status-bar')!;

function inPlace(): { ms: number; rebuilds: number } {
  const before = bar.rebuilds;
  const start = performance.now();
  for (let i = 0; i < STEPS; i++) {
    bar.updateCoords(i * 0.37, -i * 1.13);
    void element.offsetWidth;
  }
  return { ms: performance.now() - start, rebuilds: bar.rebuilds - before };
}

function rebuilds(): number {
  const start = performance.now();
  for (let i = 0; i < STEPS; i++) {
    bar.updateToggleState('ortho', i % 2 === 0);
    void element.offsetWidth;
  }
  return performance.now() - start;
}

function run(): Record<string, number> {
  inPlace();
  rebuilds();
  const coords: number[] = [];
  const full: number[] = [];
  let rebuildsDuringCoords = 0;
  for (let round = 0; round < ROUNDS; round++) {
    const measured = inPlace();
    coords.push(measured.ms);
    rebuildsDuringCoords += measured.rebuilds;
    full.push(rebuilds());
  }
  const coordsMs = median(coords);
  const rebuildMs = median(full);
  return {
    coordUpdatesMsPer1000: coordsMs,
    fullRebuildsMsPer1000: rebuildMs,
    rebuildToInPlaceRatio: rebuildMs / coordsMs,
    rebuildsDuringCoordUpdates: rebuildsDuringCoords,
  };
}

(window as unknown as { benchResult: unknown }).benchResult = run();
