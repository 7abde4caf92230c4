// The desktop host's page interface, present only when the page runs inside
// the desktop program; in an ordinary browser there is none.
type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

interface PageInterface {
  core?: { invoke?: Invoke };
  invoke?: Invoke;
}

/** The host's invoke function, or null in browser mode. */
export function hostInvoke(): Invoke | null {
  const api = (globalThis as { __VANTREL__?: PageInterface }).__VANTREL__;
  if (!api) return null;
  if (typeof api.core?.invoke === 'function') return api.core.invoke.bind(api.core);
  return typeof api.invoke === 'function' ? api.invoke : null;
}
