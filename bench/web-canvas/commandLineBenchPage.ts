// Benchmark page for the command line's output list: the cost of one print
// when 100 texts have been printed and when 100,000 have, timed in batches
// (the page clock is coarse). The list element keeps 30 nodes and the
// memory list 200 texts, so both should cost the same.
import { CommandLine } from '../../web/src/ui/commandLine/CommandLine';

const BATCH = 1_000;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

function run(): Record<string, number> {
  // A throwaway line first, so both measured points run warmed-up code.
  const warm = new CommandLine('command-line-container');
  for (let i = 0; i < 20_000; i++) warm.addOutput(`预热 ${i}`);
  const line = new CommandLine('command-line-container');
  const list = document.getElementById('command-history')!;
  let printed = 0;
  const print = () => line.addOutput(`输出第 ${++printed} 行`);
  /** Median milliseconds per print over batches printed from the current count on. */
  const perPrint = (batches: number) => {
    const times: number[] = [];
    for (let b = 0; b < batches; b++) {
      const start = performance.now();
      for (let i = 0; i < BATCH; i++) print();
      times.push((performance.now() - start) / BATCH);
    }
    return median(times);
  };

  while (printed < 99) print();
  const at100 = perPrint(21);
  while (printed < 100_000 - 1) print();
  const at100k = perPrint(21);
  return {
    printMsAt100: at100,
    printMsAt100k: at100k,
    ratio100kTo100: at100k / at100,
    listElements: list.children.length,
    outputsKept: line.getOutputs().length,
    printed,
  };
}

(window as unknown as { benchResult: unknown }).benchResult = run();
