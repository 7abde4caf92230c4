// Shared set-up of the account tests: each test starts on an empty, signed-out
// page with nothing stored, and every stub and mock is undone after it.
import { afterEach, beforeEach, vi } from 'vitest';
import { setSession } from '../account/authClient';

/** The element with the given test id; the tests only ask for ones the dialog has. */
export const byTestId = <T extends HTMLElement = HTMLElement>(testid: string) =>
  document.querySelector<T>(`[data-testid="${testid}"]`)!;

/**
 * Registers the per-test set-up. The dialogs time their own messages, so their
 * tests fake the timers (promises stay real, so `settle` still runs them).
 */
export function freshAccountPageEachTest({ fakeTimers = false } = {}): void {
  beforeEach(() => {
    if (fakeTimers) vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    localStorage.clear();
    setSession(null, null);
    document.body.replaceChildren();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });
}
