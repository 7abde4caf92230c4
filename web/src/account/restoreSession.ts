// Start-up restoration of the sign-in: first the token that the callback page
// handed over in session storage, else the stored session checked with the
// service. The workspace never waits for it.
import { announceUser, authFetch, bearer, isAccountUser, readStoredSession, setSession, verifySessionToken } from './authClient';

export const HANDOVER_STORAGE_KEY = 'quillmar.oauthToken';

/** Reads and removes the hand-over token; null when there is none or the storage refuses. */
function takeHandOverToken(): string | null {
  try {
    const store = globalThis.sessionStorage;
    const token = store?.getItem(HANDOVER_STORAGE_KEY) ?? null;
    store?.removeItem(HANDOVER_STORAGE_KEY);
    return token || null;
  } catch {
    return null;
  }
}

export async function restoreSession(): Promise<void> {
  const handedOver = takeHandOverToken();
  if (handedOver && (await verifySessionToken(handedOver))) return;

  const stored = readStoredSession();
  if (!stored) return;
  let answer;
  try {
    answer = await authFetch('/api/auth/me', { headers: bearer(stored.token) });
  } catch {
    // The service is out of reach: signed out in this page, the stored session kept.
    return;
  }
  if (answer.status === 401) {
    setSession(null, null);
  } else if (answer.ok) {
    // An answer without a user signs nobody in and keeps the stored session.
    if (isAccountUser(answer.data.user)) announceUser(answer.data.user);
  } else {
    // The service has trouble of its own: the stored sign-in still holds.
    announceUser(stored.user);
  }
}
