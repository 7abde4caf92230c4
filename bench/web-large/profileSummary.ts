// A Chromium CPU profile folded into the few lines a reader needs: the
// functions with the most self time, and the shares of WebAssembly, garbage
// collection and the rest of JavaScript.

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number };
  hitCount?: number;
}
export interface CpuProfile {
  nodes: ProfileNode[];
  startTime: number;
  endTime: number;
  samples?: number[];
  timeDeltas?: number[];
}

function kindOf(frame: ProfileNode['callFrame']): string {
  if (frame.functionName === '(garbage collector)') return 'gc';
  if (frame.functionName === '(idle)' || frame.functionName === '(program)') return 'idle/program';
  if (frame.url.startsWith('wasm://') || frame.url.endsWith('.wasm')) return 'wasm';
  return 'js';
}

export function summarizeProfile(profile: CpuProfile, top: number): string[] {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map<string, number>();
  const kinds = new Map<string, number>();
  const samples = profile.samples ?? [];
  const deltas = profile.timeDeltas ?? [];
  for (let i = 0; i < samples.length; i++) {
    const node = byId.get(samples[i]!);
    if (!node) continue;
    const ms = (deltas[i + 1] ?? deltas[i] ?? 0) / 1000;
    const frame = node.callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop() ?? ''}:${frame.lineNumber + 1}`;
    self.set(name, (self.get(name) ?? 0) + ms);
    const kind = kindOf(frame);
    kinds.set(kind, (kinds.get(kind) ?? 0) + ms);
  }
  const shares = [...kinds].map(([kind, ms]) => `${kind} ${Math.round(ms)} ms`).join(', ');
  const heaviest = [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([name, ms]) => `${Math.round(ms)} ms ${name}`);
  return [shares, ...heaviest];
}
