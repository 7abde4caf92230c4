// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeAccountService, type ServiceAnswer } from '../testing/fakeAccountService';
import { AUTH_CHANGED_EVENT, AUTH_STORAGE_KEY, getCurrentUser, setSession } from './authClient';
import { HANDOVER_STORAGE_KEY, restoreSession } from './restoreSession';

const STORED = { token: 'stored', user: { email: 'old@example.com' } };
const FRESH = { email: 'fresh@example.com', plan: 'pro' };
const HANDED = { email: 'popup@example.com' };

let heard: unknown[] = [];
const listener = (event: Event) => heard.push((event as CustomEvent).detail);

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  setSession(null, null);
  heard = [];
  window.addEventListener(AUTH_CHANGED_EVENT, listener);
});
afterEach(() => {
  window.removeEventListener(AUTH_CHANGED_EVENT, listener);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const stored = () => localStorage.getItem(AUTH_STORAGE_KEY);

describe('restoring a stored session at start-up', () => {
  it.each<[string, ServiceAnswer, unknown, boolean]>([
    ['success shows the service\'s user and leaves storage as it is', { status: 200, json: { user: FRESH } }, FRESH, true],
    ['401 clears the session', { status: 401, json: { message: 'expired' } }, null, false],
    ['500 shows the stored user', { status: 500, json: { message: 'down' } }, STORED.user, true],
    ['a 404 page shows the stored user', { status: 404, text: '<h1>Not found</h1>' }, STORED.user, true],
    ['success without a user changes nothing', { status: 200, json: {} }, undefined, true],
    ['an unreachable service changes nothing', 'unreachable', undefined, true],
  ])('%s', async (_name, answer, shown, kept) => {
    localStorage.setItem(AUTH_STORAGE_KEY, JSON.stringify(STORED));
    const service = fakeAccountService({ 'GET /api/auth/me': answer });
    await restoreSession();
    expect(service.requests.map((r) => r.headers.Authorization)).toEqual(['Bearer stored']);
    expect(heard).toEqual(shown === undefined ? [] : [shown]);
    expect(getCurrentUser()).toEqual(shown ?? null);
    expect(stored()).toBe(kept ? JSON.stringify(STORED) : null);
  });

  it.each([
    ['nothing stored', null],
    ['a malformed session', '{"token":'],
    ['a session without a user', '{"token":"t"}'],
  ])('with %s asks nothing and signs nobody in', async (_name, text) => {
    if (text !== null) localStorage.setItem(AUTH_STORAGE_KEY, text);
    const service = fakeAccountService();
    await restoreSession();
    expect(service.requests).toEqual([]);
    expect(getCurrentUser()).toBeNull();
    expect(stored()).toBe(text);
  });

  it('with unreadable storage changes nothing', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const service = fakeAccountService();
    await restoreSession();
    expect(service.requests).toEqual([]);
    expect(heard).toEqual([]);
  });
});

describe('the hand-over token of the callback page', () => {
  it('is verified first, removed, and a good one ends the restoration signed in with it', async () => {
    localStorage.setItem(AUTH_STORAGE_KEY, JSON.stringify(STORED));
    sessionStorage.setItem(HANDOVER_STORAGE_KEY, 'handed');
    const service = fakeAccountService({
      'GET /api/auth/me': (request) => (request.headers.Authorization === 'Bearer handed' ? { status: 200, json: { user: HANDED } } : { status: 500 }),
    });
    await restoreSession();
    expect(service.requests.map((r) => r.headers.Authorization)).toEqual(['Bearer handed']);
    expect(sessionStorage.getItem(HANDOVER_STORAGE_KEY)).toBeNull();
    expect(getCurrentUser()).toEqual(HANDED);
    expect(JSON.parse(stored()!)).toEqual({ token: 'handed', user: HANDED });
  });

  it('that the service refuses falls back to the stored session', async () => {
    localStorage.setItem(AUTH_STORAGE_KEY, JSON.stringify(STORED));
    sessionStorage.setItem(HANDOVER_STORAGE_KEY, 'bad');
    fakeAccountService({
      'GET /api/auth/me': (request) => (request.headers.Authorization === 'Bearer bad' ? { status: 401 } : { status: 200, json: { user: FRESH } }),
    });
    await restoreSession();
    expect(sessionStorage.getItem(HANDOVER_STORAGE_KEY)).toBeNull();
    expect(getCurrentUser()).toEqual(FRESH);
    expect(stored()).toBe(JSON.stringify(STORED));
  });
});
