// A stand-in for the desktop host's page interface, injected before the page
// loads: it records every host command the page sends and answers each as
// the test has set it up (a value, or an error text as the host rejects),
// delivers host events to the page's subscriptions, and refuses the
// subscriptions the test names.
import type { Page } from 'playwright-core';

export type Answer = { value: unknown } | { error: string };

export interface FakeHostState {
  invoked: { command: string; args: Record<string, unknown> }[];
  answers: Record<string, Answer[]>;
  refused: string[];
}

function install(refused: string[]): void {
  const state: FakeHostState = { invoked: [], answers: {}, refused };
  const listeners = new Map<string, ((event: { event: string; id: number; payload: unknown }) => void)[]>();
  const invoke = (command: string, args: Record<string, unknown> = {}) => {
    state.invoked.push({ command, args });
    const queued = state.answers[command];
    const answer = queued && queued.length > 1 ? queued.shift()! : queued?.[0];
    if (answer && 'error' in answer) return Promise.reject(answer.error);
    return Promise.resolve(answer ? answer.value : null);
  };
  const listen = (event: string, callback: (event: { event: string; id: number; payload: unknown }) => void) => {
    if (state.refused.includes(event)) return Promise.reject('event not allowed for this window');
    listeners.set(event, [...(listeners.get(event) ?? []), callback]);
    return Promise.resolve(() => undefined);
  };
  Object.assign(window, {
    __VANTREL__: { core: { invoke }, event: { listen } },
    __fakeHost: state,
    __fakeHostSend: (event: string, payload: unknown) =>
      (listeners.get(event) ?? []).forEach((callback, id) => callback({ event, id, payload })),
  });
}

/** Injects the fake host into the page before any of its scripts run. */
export async function injectFakeHost(page: Page, refused: string[] = []): Promise<void> {
  await page.addInitScript(`(${install.toString()})(${JSON.stringify(refused)})`);
}

export interface FakeHost {
  /** Queues answers for a command; the last one stays for every later call. */
  answer(command: string, ...answers: Answer[]): Promise<void>;
  invoked(): Promise<FakeHostState['invoked']>;
  /** The commands sent, without their arguments. */
  commands(): Promise<string[]>;
  send(event: string, payload?: unknown): Promise<void>;
}

export function fakeHost(page: Page): FakeHost {
  return {
    answer: (command, ...answers) =>
      page.evaluate(([c, a]) => void ((window as unknown as { __fakeHost: FakeHostState }).__fakeHost.answers[c as string] = a as Answer[]), [
        command,
        answers,
      ] as const),
    invoked: () => page.evaluate(() => (window as unknown as { __fakeHost: FakeHostState }).__fakeHost.invoked),
    commands: async () => (await page.evaluate(() => (window as unknown as { __fakeHost: FakeHostState }).__fakeHost.invoked)).map((i) => i.command),
    send: (event, payload = null) =>
      page.evaluate(([e, p]) => (window as unknown as { __fakeHostSend(e: unknown, p: unknown): void }).__fakeHostSend(e, p), [event, payload] as const),
  };
}
