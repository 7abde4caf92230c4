// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeAccountService, settle, type ServiceAnswer } from '../testing/fakeAccountService';
import { AUTH_CHANGED_EVENT, AUTH_STORAGE_KEY, authFetch, getCurrentUser, readStoredSession, setSession, signOut, verifySessionToken } from './authClient';

const USER = { id: 7, email: 'ann@example.com' };

function heardUsers(): unknown[] {
  const heard: unknown[] = [];
  const listener = (event: Event) => heard.push((event as CustomEvent).detail);
  window.addEventListener(AUTH_CHANGED_EVENT, listener);
  return heard;
}

beforeEach(() => {
  localStorage.clear();
  setSession(null, null);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('authFetch', () => {
  it('asks base + path with the JSON content type merged into the caller\'s headers', async () => {
    const service = fakeAccountService({ 'POST /api/auth/send-code': { status: 200, json: { sent: true } } });
    const answer = await authFetch('/api/auth/send-code', { method: 'POST', headers: { Authorization: 'Bearer t' }, body: '{"email":"a@b.c"}' });
    expect(answer).toEqual({ ok: true, status: 200, data: { sent: true } });
    expect(service.requests[0]).toMatchObject({
      url: 'http://localhost:8787/api/auth/send-code',
      headers: { Authorization: 'Bearer t', 'Content-Type': 'application/json' },
      body: { email: 'a@b.c' },
    });
  });

  it.each<[string, ServiceAnswer, unknown]>([
    ['an error with its message', { status: 400, json: { message: 'bad' } }, { ok: false, status: 400, data: { message: 'bad' } }],
    ['a body that is not JSON', { status: 502, text: '<html>Bad gateway</html>' }, { ok: false, status: 502, data: {} }],
    ['an empty body', { status: 200, text: '' }, { ok: true, status: 200, data: {} }],
    ['JSON that is not an object', { status: 200, json: ['x'] }, { ok: true, status: 200, data: {} }],
    ['JSON null', { status: 200, text: 'null' }, { ok: true, status: 200, data: {} }],
  ])('answers %s', async (_name, route, expected) => {
    fakeAccountService({ 'GET /api/auth/me': route });
    expect(await authFetch('/api/auth/me')).toEqual(expected);
  });

  it('rejects when the service cannot be reached', async () => {
    fakeAccountService({ 'GET /api/auth/me': 'unreachable' });
    await expect(authFetch('/api/auth/me')).rejects.toThrow();
  });
});

describe('setSession', () => {
  it('stores {token, user}, makes the user current and tells the page; without both it removes the key and tells null', () => {
    const heard = heardUsers();
    setSession('tok', USER);
    expect(JSON.parse(localStorage.getItem(AUTH_STORAGE_KEY)!)).toEqual({ token: 'tok', user: USER });
    expect(getCurrentUser()).toEqual(USER);
    expect(readStoredSession()).toEqual({ token: 'tok', user: USER });

    setSession('tok', null);
    expect(localStorage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(getCurrentUser()).toBeNull();
    setSession(null, USER);
    expect(getCurrentUser()).toBeNull();
    expect(heard).toEqual([USER, null, null]);
  });

  it('ignores storage errors and still changes the current user', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(() => setSession('tok', USER)).not.toThrow();
    expect(getCurrentUser()).toEqual(USER);
    expect(() => setSession(null, null)).not.toThrow();
    expect(getCurrentUser()).toBeNull();
  });

  it.each([
    ['not JSON', '{token'],
    ['no token', JSON.stringify({ user: USER })],
    ['no user', JSON.stringify({ token: 'tok' })],
    ['a user that is not an object', JSON.stringify({ token: 'tok', user: 'ann' })],
    ['an array', '[]'],
  ])('reads no session from a stored text with %s', (_name, text) => {
    localStorage.setItem(AUTH_STORAGE_KEY, text);
    expect(readStoredSession()).toBeNull();
  });
});

describe('verifySessionToken', () => {
  it.each<[string, ServiceAnswer, boolean]>([
    ['a user', { status: 200, json: { user: USER } }, true],
    ['success without a user', { status: 200, json: { ok: true } }, false],
    ['a user that is not an object', { status: 200, json: { user: 'ann' } }, false],
    ['401', { status: 401, json: { message: 'expired' } }, false],
    ['500', { status: 500, text: 'oops' }, false],
    ['an unreachable service', 'unreachable', false],
  ])('with %s signs in only when the service names the user', async (_name, answer, signedIn) => {
    const service = fakeAccountService({ 'GET /api/auth/me': answer });
    const heard = heardUsers();
    const user = await verifySessionToken('tok');
    expect(service.requests[0]?.headers.Authorization).toBe('Bearer tok');
    expect(user).toEqual(signedIn ? USER : null);
    expect(getCurrentUser()).toEqual(signedIn ? USER : null);
    expect(readStoredSession()).toEqual(signedIn ? { token: 'tok', user: USER } : null);
    expect(heard).toEqual(signedIn ? [USER] : []);
  });
});

describe('signOut', () => {
  it('removes the session at once and tells the service with the old token without waiting', async () => {
    const service = fakeAccountService({ 'POST /api/auth/logout': 'pending' });
    setSession('old', USER);
    signOut();
    expect(localStorage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(getCurrentUser()).toBeNull();
    await settle();
    expect(service.calls()).toEqual(['POST /api/auth/logout']);
    expect(service.requests[0]?.headers.Authorization).toBe('Bearer old');
  });

  it('signs out even when the service cannot be reached', async () => {
    fakeAccountService({ 'POST /api/auth/logout': 'unreachable' });
    setSession('old', USER);
    signOut();
    await settle();
    expect(getCurrentUser()).toBeNull();
  });
});
