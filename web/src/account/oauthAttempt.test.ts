// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { byTestId, freshAccountPageEachTest } from '../testing/accountPage';
import { fakeAccountService, settle, type ServiceAnswer } from '../testing/fakeAccountService';
import { getCurrentUser } from './authClient';
import { AccountDialog } from './AccountDialog';

const USER = { email: 'gh@example.com' };
const $ = byTestId;

/** A pop-up window the test closes by hand or sees closed by the attempt. */
function fakePopup() {
  const popup = { closed: false, closeCalls: 0, close: () => void ((popup.closed = true), (popup.closeCalls += 1)) };
  return popup;
}

function post(data: unknown, origin = window.location.origin): void {
  window.dispatchEvent(new MessageEvent('message', { data, origin }));
}

/** Opens the signed-out dialog with both providers offered and clicks one; answers the pop-up and the open call. */
async function startAttempt(me: ServiceAnswer, popupRefused = false) {
  const service = fakeAccountService({
    'GET /api/auth/oauth/providers': { status: 200, json: { providers: ['google', 'github'] } },
    'GET /api/auth/me': me,
  });
  const popup = fakePopup();
  const open = vi.spyOn(window, 'open').mockImplementation(() => (popupRefused ? null : (popup as unknown as Window)));
  const dialog = new AccountDialog(document);
  dialog.show();
  await settle();
  $('auth-github').click();
  await settle();
  return { service, popup, open, dialog };
}

freshAccountPageEachTest({ fakeTimers: true });

describe('signing in through an OAuth pop-up', () => {
  it('opens the service\'s start address in the "quillmar-oauth" pop-up with the button disabled', async () => {
    const { open } = await startAttempt({ status: 200, json: { user: USER } });
    expect(open).toHaveBeenCalledWith('http://localhost:8787/api/auth/oauth/github/start', 'quillmar-oauth', 'width=520,height=680,menubar=no,toolbar=no');
    expect($<HTMLButtonElement>('auth-github').disabled).toBe(true);
    expect([$('auth-google').hidden, $('auth-github').hidden]).toEqual([false, false]);
  });

  it('a same-origin token that the service verifies signs in, closes the pop-up and the dialog', async () => {
    const { popup, service } = await startAttempt({ status: 200, json: { user: USER } });
    post({ type: 'quillmar-oauth', token: 'gh-token' });
    await settle();
    expect(service.requests.at(-1)!.headers.Authorization).toBe('Bearer gh-token');
    expect(getCurrentUser()).toEqual(USER);
    expect(popup.closeCalls).toBe(1);
    expect(document.querySelector('.auth-overlay')).toBeNull();
  });

  it('a pop-up seen closed once before its token is delivered still signs in', async () => {
    const { popup } = await startAttempt({ status: 200, json: { user: USER } });
    popup.closed = true;
    vi.advanceTimersByTime(500);
    await settle();
    post({ type: 'quillmar-oauth', token: 'gh-token' });
    await settle();
    expect(getCurrentUser()).toEqual(USER);
  });

  type Step = { post?: unknown; origin?: string; closeByHand?: true; wait?: number };
  it.each<[string, Step[], ServiceAnswer, string]>([
    ['a token the service refuses', [{ post: { type: 'quillmar-oauth', token: 't' } }], { status: 401 }, '登录凭证校验失败'],
    ['a token the service cannot check', [{ post: { type: 'quillmar-oauth', token: 't' } }], 'unreachable', '登录凭证校验失败'],
    ['a message without a token', [{ post: { type: 'quillmar-oauth', error: 'missing_token' } }], { status: 200 }, '第三方登录未完成'],
    ['an empty token', [{ post: { type: 'quillmar-oauth', token: '' } }], { status: 200 }, '第三方登录未完成'],
    ['the pop-up closed by hand', [{ closeByHand: true }, { wait: 1000 }], { status: 200 }, '登录窗口已关闭'],
    [
      'a token from another origin, then the pop-up closed',
      [{ post: { type: 'quillmar-oauth', token: 't' }, origin: 'https://evil.example' }, { closeByHand: true }, { wait: 1000 }],
      { status: 200, json: { user: USER } },
      '登录窗口已关闭',
    ],
    [
      'other messages of the page, then the time-out',
      [{ post: 'hello' }, { post: { type: 'other', token: 't' } }, { wait: 119_999 }],
      { status: 200, json: { user: USER } },
      '',
    ],
    ['120 seconds without a token', [{ wait: 120_000 }], { status: 200 }, '登录超时'],
    [
      'a missing token first, then a good one',
      [{ post: { type: 'quillmar-oauth', error: 'missing_token' } }, { post: { type: 'quillmar-oauth', token: 't' } }],
      { status: 200, json: { user: USER } },
      '第三方登录未完成',
    ],
  ])('%s ends the attempt with its text', async (_name, steps, me, shown) => {
    const { popup, service } = await startAttempt(me);
    for (const step of steps) {
      if (step.post !== undefined) post(step.post, step.origin);
      if (step.closeByHand) popup.closed = true;
      if (step.wait) vi.advanceTimersByTime(step.wait);
      await settle();
    }
    expect($('auth-error').textContent).toBe(shown);
    expect(getCurrentUser()).toBeNull();
    if (shown === '') {
      // Still waiting, just short of the time-out.
      expect($<HTMLButtonElement>('auth-github').disabled).toBe(true);
      vi.advanceTimersByTime(1);
      await settle();
      expect($('auth-error').textContent).toBe('登录超时');
      return;
    }
    expect($<HTMLButtonElement>('auth-github').disabled).toBe(false);
    // Ended once: nothing later changes the outcome or reaches the service.
    const asked = service.requests.length;
    post({ type: 'quillmar-oauth', token: 'late' });
    vi.advanceTimersByTime(120_000);
    await settle();
    expect(service.requests.length).toBe(asked);
    expect($('auth-error').textContent).toBe(shown);
    expect(popup.closed).toBe(true);
  });

  it('keeps waiting for the service once a token came, though the callback page closes the pop-up at once', async () => {
    let answer: (user: unknown) => void = () => undefined;
    const { popup } = await startAttempt('pending');
    // The fake answers /me only when the test says so.
    vi.stubGlobal('fetch', () => new Promise((resolve) => (answer = (user) => resolve({ ok: true, status: 200, text: async () => JSON.stringify({ user }) }))));
    post({ type: 'quillmar-oauth', token: 'gh-token' });
    popup.closed = true;
    vi.advanceTimersByTime(121_000);
    await settle();
    expect($('auth-error').textContent).toBe('');
    answer(USER);
    await settle();
    expect(getCurrentUser()).toEqual(USER);
    expect(document.querySelector('.auth-overlay')).toBeNull();
  });

  it('a refused pop-up ends at once with its text', async () => {
    await startAttempt({ status: 200 }, true);
    expect($('auth-error').textContent).toBe('弹窗被浏览器拦截，请允许弹窗后重试');
    expect($<HTMLButtonElement>('auth-github').disabled).toBe(false);
  });
});
