// Benchmark page for the linetype dialog, without the engine: loading a
// ".lin" text of 1,000 and of 10,000 definitions into an open dialog, the
// list built and laid out once per load. Rounds alternate so load on the
// machine falls on both sides alike; a fresh dialog each time.
import { LinetypeDialog } from '../../web/src/ui/dialogs/LinetypeDialog';
import { dialogPageOf } from '../../web/src/ui/dialogs/dialogOverlay';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

const linText = (count: number): string => {
  const lines: string[] = [];
  for (let i = 0; i < count; i++) lines.push(`*LT${i},Linetype ${i} __ . __`, `A,.5,-.25,${(i % 7) / 10}`);
  return lines.join('\n');
};

const sysvars = { getSysvarValue: () => 'ByLayer', getSysvarString: () => 'ByLayer', setSysvar: () => ({ status: 'ok' }) };

function timeLoad(text: string): { ms: number; rows: number } {
  const dialog = new LinetypeDialog(sysvars, () => undefined, dialogPageOf(document));
  dialog.show();
  const start = performance.now();
  dialog.loadLinText(text);
  const rows = document.querySelectorAll('.linetype-item').length;
  void document.body.offsetHeight;
  const ms = performance.now() - start;
  dialog.hide();
  return { ms, rows };
}

const ROUNDS = 15;
const small = linText(1_000);
const large = linText(10_000);
const smallTimes: number[] = [];
const largeTimes: number[] = [];
let rows = [0, 0];
timeLoad(small); // warm-up
for (let round = 0; round < ROUNDS; round++) {
  const a = timeLoad(small);
  const b = timeLoad(large);
  smallTimes.push(a.ms);
  largeTimes.push(b.ms);
  rows = [a.rows, b.rows];
}
const ms1k = median(smallTimes);
const ms10k = median(largeTimes);
(window as unknown as { benchResult: unknown }).benchResult = {
  rows1k: rows[0],
  rows10k: rows[1],
  medianMs1k: Number(ms1k.toFixed(2)),
  medianMs10k: Number(ms10k.toFixed(2)),
  ratio10kTo1k: Number((ms10k / ms1k).toFixed(2)),
};
