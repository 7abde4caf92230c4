// The desktop host's page interface, present only when the page runs inside
// the desktop program; in an ordinary browser there is none.
export type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;
/** A host event as the listener receives it. */
export interface HostEvent {
  event: string;
  id: number;
  payload: unknown;
}
export type Listen = (event: string, callback: (event: HostEvent) => void) => unknown;

interface PageInterface {
  core?: { invoke?: Invoke };
  invoke?: Invoke;
  event?: { listen?: Listen };
}

function pageInterface(): PageInterface | null {
  const api = (globalThis as { __VANTREL__?: unknown }).__VANTREL__;
  return typeof api === 'object' && api !== null ? (api as PageInterface) : null;
}

/** The host's invoke function, or null in browser mode. */
export function hostInvoke(): Invoke | null {
  const api = pageInterface();
  if (!api) return null;
  if (typeof api.core?.invoke === 'function') return api.core.invoke.bind(api.core);
  return typeof api.invoke === 'function' ? api.invoke : null;
}

/** The host's event subscription, or null when it has none. */
export function hostListen(): Listen | null {
  const listen = pageInterface()?.event?.listen;
  return typeof listen === 'function' ? listen.bind(pageInterface()!.event) : null;
}
