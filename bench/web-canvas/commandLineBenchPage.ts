// Benchmark page for the command line's output list: the cost of one print
// into a command line that has printed 100 texts and into one that has
// printed 100,000, timed in batches (the page clock is coarse) that alternate
// between the two, so load on the machine and garbage collection fall on both
// alike. The list element keeps 30 nodes and the memory list 200 texts, so
// both should cost the same.
import { CommandLine } from '../../web/src/ui/commandLine/CommandLine';

const BATCH = 1_000;
const ROUNDS = 31;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

function commandLineAfter(prints: number, id: string): { line: CommandLine; list: HTMLElement } {
  const container = document.createElement('div');
  container.id = id;
  document.body.appendChild(container);
  const line = new CommandLine(id);
  for (let i = 0; i < prints; i++) line.addOutput(`输出第 ${i + 1} 行`);
  return { line, list: container.querySelector<HTMLElement>('.command-history')! };
}

/** Milliseconds per print over one batch. */
function batch(line: CommandLine): number {
  const start = performance.now();
  for (let i = 0; i < BATCH; i++) line.addOutput(`输出 ${i}`);
  return (performance.now() - start) / BATCH;
}

function run(): Record<string, number> {
  // A throwaway line first, so both measured lines run warmed-up code.
  commandLineAfter(20_000, 'warm-up');
  const few = commandLineAfter(99, 'after-100');
  const many = commandLineAfter(99_999, 'after-100k');
  const atFew: number[] = [];
  const atMany: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    atFew.push(batch(few.line));
    atMany.push(batch(many.line));
  }
  const printMsAt100 = median(atFew);
  const printMsAt100k = median(atMany);
  return {
    printMsAt100,
    printMsAt100k,
    ratio100kTo100: printMsAt100k / printMsAt100,
    listElementsAt100k: many.list.children.length,
    outputsKeptAt100k: many.line.getOutputs().length,
  };
}

(window as unknown as { benchResult: unknown }).benchResult = run();
