// One OAuth sign-in attempt in a pop-up window: the pop-up opens the
// service's start address, the service finally redirects it to our callback
// page, which posts the token back to this page. The attempt ends exactly
// once: with the first same-origin "quillmar-oauth" message, the pop-up found
// closed before a token came, or the time-out.
import { t } from '../i18n';
import { authFetch, textOf, verifySessionToken } from './authClient';
import { ACCOUNT_SERVICE_BASE } from './serviceBase';

export const OAUTH_PROVIDERS = ['google', 'github'] as const;
export type OAuthProvider = (typeof OAUTH_PROVIDERS)[number];

export const POPUP_NAME = 'quillmar-oauth';
export const POPUP_FEATURES = 'width=520,height=680,menubar=no,toolbar=no';
export const MESSAGE_TYPE = 'quillmar-oauth';
export const CLOSED_CHECK_MS = 500;
export const ATTEMPT_TIMEOUT_MS = 120_000;

/** The outcome: null on success, else the text to show. */
export type AttemptOutcome = string | null;

/** The provider names the service lists; any failure counts as none. */
export async function offeredProviders(): Promise<unknown[]> {
  try {
    const answer = await authFetch('/api/auth/oauth/providers');
    return answer.ok && Array.isArray(answer.data.providers) ? answer.data.providers : [];
  } catch {
    return [];
  }
}

/** The page's window as the attempt uses it. */
export type AttemptWindow = Pick<Window, 'open' | 'addEventListener' | 'removeEventListener'> & {
  location: { origin: string };
};

export function runOAuthAttempt(provider: OAuthProvider, view: AttemptWindow = window): Promise<AttemptOutcome> {
  return new Promise((resolve) => {
    const popup = view.open(`${ACCOUNT_SERVICE_BASE}/api/auth/oauth/${provider}/start`, POPUP_NAME, POPUP_FEATURES);
    if (!popup) {
      resolve(t('弹窗被浏览器拦截，请允许弹窗后重试'));
      return;
    }
    let ended = false;
    let answered = false;
    const finish = (outcome: AttemptOutcome) => {
      if (ended) return;
      ended = true;
      stopWaiting();
      try {
        popup.close();
      } catch {
        // a pop-up already gone
      }
      resolve(outcome);
    };
    const onMessage = (event: Event) => {
      const { origin, data } = event as MessageEvent<unknown>;
      if (answered || ended || origin !== view.location.origin) return;
      if (typeof data !== 'object' || data === null || (data as { type?: unknown }).type !== MESSAGE_TYPE) return;
      answered = true;
      const token = textOf((data as { token?: unknown }).token);
      if (!token) {
        finish(t('第三方登录未完成'));
        return;
      }
      // The callback page closes itself right after posting: no closed check
      // or time-out may end the attempt while the token is verified.
      stopWaiting();
      void verifySessionToken(token).then((user) => finish(user ? null : t('登录凭证校验失败')));
    };
    // The callback page posts its token and closes at once, and on a busy page
    // the check may see it closed before the message is delivered: a pop-up is
    // taken as closed by hand only when a second check still finds no message.
    let seenClosed = false;
    const closedCheck = setInterval(() => {
      if (!popup.closed) return;
      if (seenClosed) finish(t('登录窗口已关闭'));
      seenClosed = true;
    }, CLOSED_CHECK_MS);
    const timeout = setTimeout(() => finish(t('登录超时')), ATTEMPT_TIMEOUT_MS);
    function stopWaiting(): void {
      clearInterval(closedCheck);
      clearTimeout(timeout);
      view.removeEventListener('message', onMessage);
    }
    view.addEventListener('message', onMessage);
  });
}
