// A Chromium trace of one step folded into where the page's main thread and
// the GPU process's main thread spent their time: self time by event name (a
// CPU profile calls all of the browser's own work "(program)"; the trace
// names it: painting, compositing, canvas rasterization, waits on the GPU
// process, and what that process was doing meanwhile).

export interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
  args?: { name?: string };
}

/** The threads of that name, as `pid:tid`. */
function threadsNamed(events: readonly TraceEvent[], name: string): Set<string> {
  const threads = new Set<string>();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name' && e.args?.name === name) threads.add(`${e.pid}:${e.tid}`);
  return threads;
}

/** The page's main thread and the GPU process's, each summarized. */
export function summarizeTrace(events: readonly TraceEvent[], top: number): string[] {
  return [...summarizeThreads(events, 'CrRendererMain', top), ...summarizeThreads(events, 'CrGpuMain', top)];
}

/** The busiest names on the threads of that name by self time, and the threads' total busy time. */
function summarizeThreads(events: readonly TraceEvent[], threadName: string, top: number): string[] {
  const threads = threadsNamed(events, threadName);
  const byThread = new Map<string, TraceEvent[]>();
  for (const e of events) {
    if (e.ph !== 'X' || e.dur === undefined) continue;
    const key = `${e.pid}:${e.tid}`;
    if (!threads.has(key)) continue;
    let list = byThread.get(key);
    if (!list) byThread.set(key, (list = []));
    list.push(e);
  }
  const self = new Map<string, number>();
  let busy = 0;
  for (const list of byThread.values()) {
    list.sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
    // Each open event with the time its children took.
    const stack: { end: number; name: string; dur: number; children: number }[] = [];
    const close = (until: number) => {
      while (stack.length > 0 && stack[stack.length - 1]!.end <= until) {
        const done = stack.pop()!;
        self.set(done.name, (self.get(done.name) ?? 0) + Math.max(0, done.dur - done.children));
        if (stack.length > 0) stack[stack.length - 1]!.children += done.dur;
        else busy += done.dur;
      }
    };
    for (const e of list) {
      close(e.ts);
      stack.push({ end: e.ts + e.dur!, name: e.name, dur: e.dur!, children: 0 });
    }
    close(Infinity);
  }
  const ms = (us: number) => Math.round(us / 1000);
  const heaviest = [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([name, us]) => `${ms(us)} ms ${name}`);
  return [`${threadName} busy ${ms(busy)} ms`, ...heaviest];
}
