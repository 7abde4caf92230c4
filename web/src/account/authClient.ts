// The page's account client: requests to the account service, the stored
// session ("quillmar.auth" in local storage) and the signed-in user, whose
// every change the page hears as the window event "quillmar:auth-changed".
import { ACCOUNT_SERVICE_BASE } from './serviceBase';

export const AUTH_STORAGE_KEY = 'quillmar.auth';
export const AUTH_CHANGED_EVENT = 'quillmar:auth-changed';

/** The service's user object; the page shows its `email`. */
export type AccountUser = Record<string, unknown> & { email?: unknown };

export interface StoredSession {
  token: string;
  user: AccountUser;
}

export interface AuthAnswer {
  ok: boolean;
  status: number;
  /** The parsed JSON object of the body; {} when the body is not a JSON object. */
  data: Record<string, unknown>;
}

let currentUser: AccountUser | null = null;

export function isAccountUser(value: unknown): value is AccountUser {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The user's e-mail when the user object carries one as text. */
export function userEmail(user: AccountUser | null): string | null {
  return user && typeof user.email === 'string' && user.email !== '' ? user.email : null;
}

/** A non-empty text, or null. */
export function textOf(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

export function bearer(token: string): Record<string, string> {
  return { Authorization: `Bearer ${token}` };
}

/**
 * Fetches base + path with the JSON content type merged into the headers.
 * Rejects only when the service cannot be reached.
 */
export async function authFetch(path: string, options: RequestInit = {}): Promise<AuthAnswer> {
  const headers = { ...(options.headers as Record<string, string> | undefined), 'Content-Type': 'application/json' };
  const response = await fetch(ACCOUNT_SERVICE_BASE + path, { ...options, headers });
  const body = await response.text();
  let data: unknown = {};
  try {
    data = JSON.parse(body);
  } catch {
    // not JSON: the answer carries no data
  }
  return { ok: response.ok, status: response.status, data: isAccountUser(data) ? data : {} };
}

function localStore(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** Makes `user` the current user (null: nobody) and tells the page. */
export function announceUser(user: AccountUser | null): void {
  currentUser = user;
  globalThis.dispatchEvent?.(new CustomEvent(AUTH_CHANGED_EVENT, { detail: user }));
}

/**
 * Stores {token, user} when both are given, else removes the stored session
 * (storage errors are ignored); then the user, if any, is the current user.
 */
export function setSession(token?: string | null, user?: AccountUser | null): void {
  const signedIn = typeof token === 'string' && token !== '' && isAccountUser(user);
  try {
    const store = localStore();
    if (signedIn) store?.setItem(AUTH_STORAGE_KEY, JSON.stringify({ token, user }));
    else store?.removeItem(AUTH_STORAGE_KEY);
  } catch {
    // a full or refused storage keeps the sign-in for this page only
  }
  announceUser(signedIn ? user : null);
}

/** The stored session; null when there is none, it cannot be read or is malformed. */
export function readStoredSession(): StoredSession | null {
  try {
    const text = localStore()?.getItem(AUTH_STORAGE_KEY);
    if (!text) return null;
    const parsed: unknown = JSON.parse(text);
    if (!isAccountUser(parsed)) return null;
    const token = textOf(parsed.token);
    return token && isAccountUser(parsed.user) ? { token, user: parsed.user } : null;
  } catch {
    return null;
  }
}

/** Asks the service whose token this is; a user signs in with it, anything else signs nobody in. */
export async function verifySessionToken(token: string): Promise<AccountUser | null> {
  try {
    const answer = await authFetch('/api/auth/me', { headers: bearer(token) });
    const user = answer.data.user;
    if (!answer.ok || !isAccountUser(user)) return null;
    setSession(token, user);
    return user;
  } catch {
    return null;
  }
}

export function getCurrentUser(): AccountUser | null {
  return currentUser;
}

/** Signs out: forgets the session at once and tells the service without waiting for it. */
export function signOut(): void {
  const token = readStoredSession()?.token ?? null;
  setSession(null, null);
  if (token) authFetch('/api/auth/logout', { method: 'POST', headers: bearer(token) }).catch(() => undefined);
}
