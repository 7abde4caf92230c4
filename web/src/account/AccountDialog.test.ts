// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { byTestId, freshAccountPageEachTest } from '../testing/accountPage';
import { fakeAccountService, settle, type FakeService, type ServiceAnswer } from '../testing/fakeAccountService';
import { AUTH_STORAGE_KEY, getCurrentUser, setSession } from './authClient';
import { AccountDialog } from './AccountDialog';
import { AccountButton } from './AccountButton';

const USER = { email: 'ann@example.com' };
const $ = byTestId;
const text = (testid: string) => $(testid).textContent;

function type(testid: string, value: string): void {
  const input = $<HTMLInputElement>(testid);
  input.value = value;
  input.dispatchEvent(new Event('input'));
}

function openSignedOut(routes: Record<string, ServiceAnswer> = {}): { dialog: AccountDialog; service: FakeService } {
  const service = fakeAccountService({ 'GET /api/auth/oauth/providers': { status: 200, json: { providers: [] } }, ...routes });
  const dialog = new AccountDialog(document);
  dialog.show();
  return { dialog, service };
}

freshAccountPageEachTest({ fakeTimers: true });

describe('the account dialog, signed out', () => {
  it('shows every element with its text, the e-mail field focused and the OAuth section hidden', async () => {
    openSignedOut();
    await settle();
    const overlay = $('auth-dialog');
    expect(overlay.className).toBe('auth-overlay');
    expect(overlay.style.position).toBe('fixed');
    expect(overlay.style.zIndex).toBe('1000');
    expect(overlay.style.background).toBe('rgba(0, 0, 0, 0.45)');
    const card = overlay.firstElementChild as HTMLElement;
    expect(card.style.width).toBe('360px');
    expect(card.style.maxWidth).toBe('92vw');
    expect(card.textContent).toContain('邮箱验证码登录，未注册邮箱将自动创建账号');
    expect(overlay.querySelector('h3')!.textContent).toBe('登录 / 注册');
    expect(document.activeElement).toBe($('auth-email-input'));
    const code = $<HTMLInputElement>('auth-code-input');
    expect([code.maxLength, code.placeholder, code.inputMode]).toEqual([6, '6位数字', 'numeric']);
    expect($<HTMLInputElement>('auth-email-input').placeholder).toMatch(/@/);
    expect(text('auth-send-code')).toBe('发送验证码');
    expect(text('auth-verify')).toBe('登录 / 注册');
    expect(text('auth-error')).toBe('');
    expect([...overlay.querySelectorAll('button')].map((b) => b.textContent)).toEqual(['发送验证码', '取消', '登录 / 注册', 'Google', 'GitHub']);
    expect([$('auth-oauth').hidden, $('auth-google').hidden, $('auth-github').hidden]).toEqual([true, true, true]);
    expect($('auth-oauth').textContent).toContain('或使用第三方账号登录');
  });

  it.each<[string, ServiceAnswer, boolean[]]>([
    ['both providers', { status: 200, json: { providers: ['github', 'google'] } }, [false, false, false]],
    ['GitHub only', { status: 200, json: { providers: ['github', 'gitlab'] } }, [false, true, false]],
    ['none', { status: 200, json: { providers: [] } }, [true, true, true]],
    ['an unknown provider only', { status: 200, json: { providers: ['gitlab'] } }, [false, true, true]],
    ['a failure', { status: 500, json: { providers: ['google'] } }, [true, true, true]],
    ['a list that is not a list', { status: 200, json: { providers: 'google' } }, [true, true, true]],
    ['an unreachable service', 'unreachable', [true, true, true]],
  ])('with %s offered shows the OAuth section and buttons accordingly', async (_name, answer, hidden) => {
    openSignedOut({ 'GET /api/auth/oauth/providers': answer });
    await settle();
    expect([$('auth-oauth').hidden, $('auth-google').hidden, $('auth-github').hidden]).toEqual(hidden);
  });

  it('closes on the backdrop, not on the card, and on 取消; a second show replaces the first', async () => {
    const { dialog } = openSignedOut();
    ($('auth-dialog').firstElementChild as HTMLElement).click();
    expect(dialog.isOpen()).toBe(true);
    $('auth-dialog').click();
    expect(dialog.isOpen()).toBe(false);
    expect(document.querySelector('.auth-overlay')).toBeNull();

    dialog.show();
    [...document.querySelectorAll('button')].find((b) => b.textContent === '取消')!.click();
    expect(document.querySelector('.auth-overlay')).toBeNull();

    const other = new AccountDialog(document);
    dialog.show();
    other.show();
    expect(document.querySelectorAll('.auth-overlay').length).toBe(1);
    expect([dialog.isOpen(), other.isOpen()]).toEqual([false, true]);
  });
});

describe('sending a code', () => {
  it('asks nothing without an e-mail', async () => {
    const { service } = openSignedOut();
    await settle();
    type('auth-email-input', '   ');
    $('auth-send-code').click();
    await settle();
    expect(text('auth-error')).toBe('请输入邮箱');
    expect(service.calls()).toEqual(['GET /api/auth/oauth/providers']);
  });

  it('sends the trimmed e-mail, fills the development code and counts down 60 s with the button disabled throughout', async () => {
    const { service } = openSignedOut({
      'POST /api/auth/send-code': { status: 200, json: {} },
      'GET /api/auth/dev/last-code': { status: 200, json: { code: '123456' } },
    });
    type('auth-email-input', '  ann+cad@example.com ');
    $('auth-send-code').click();
    const send = $<HTMLButtonElement>('auth-send-code');
    expect(send.disabled).toBe(true);
    await settle();
    expect(service.requests[1]).toMatchObject({ method: 'POST', path: '/api/auth/send-code', body: { email: 'ann+cad@example.com' } });
    expect(service.requests[2]!.url).toBe('http://localhost:8787/api/auth/dev/last-code?email=ann%2Bcad%40example.com');
    expect($<HTMLInputElement>('auth-code-input').value).toBe('123456');
    expect(document.querySelector('.auth-hint')!.textContent).toBe('开发模式：验证码已自动填入');

    const seen: string[] = [send.textContent!];
    for (let second = 1; second <= 60; second += 1) {
      expect(send.disabled).toBe(true);
      vi.advanceTimersByTime(1000);
      seen.push(send.textContent!);
    }
    expect(seen.slice(0, 3)).toEqual(['60s', '59s', '58s']);
    expect(seen.slice(-2)).toEqual(['1s', '发送验证码']);
    expect(send.disabled).toBe(false);
  });

  it('without a development code keeps the plain hint', async () => {
    openSignedOut({ 'POST /api/auth/send-code': { status: 200, json: {} }, 'GET /api/auth/dev/last-code': { status: 404, text: 'no' } });
    type('auth-email-input', 'ann@example.com');
    $('auth-send-code').click();
    await settle();
    expect(document.querySelector('.auth-hint')!.textContent).toBe('验证码已发送，10 分钟内有效');
    expect($<HTMLInputElement>('auth-code-input').value).toBe('');
    expect(text('auth-send-code')).toBe('60s');
  });

  it.each<[string, ServiceAnswer, string]>([
    ['the service\'s message', { status: 429, json: { message: 'Too many requests' } }, 'Too many requests'],
    ['markup in the message as text', { status: 400, json: { message: '<img src=x onerror=alert(1)>' } }, '<img src=x onerror=alert(1)>'],
    ['a failure without a message', { status: 500, text: 'Internal error' }, 'Failed to send code'],
    ['a message that is not text', { status: 400, json: { message: { code: 1 } } }, 'Failed to send code'],
    ['an unreachable service', 'unreachable', 'Cannot reach account service'],
  ])('a failure shows %s and enables the button again', async (_name, answer, shown) => {
    const { service } = openSignedOut({ 'POST /api/auth/send-code': answer });
    type('auth-email-input', 'ann@example.com');
    $('auth-send-code').click();
    await settle();
    expect(text('auth-error')).toBe(shown);
    expect($('auth-dialog').querySelector('img')).toBeNull();
    expect($<HTMLButtonElement>('auth-send-code').disabled).toBe(false);
    expect(text('auth-send-code')).toBe('发送验证码');
    expect(service.calls()).not.toContain('GET /api/auth/dev/last-code');
  });
});

describe('signing in with a code', () => {
  it.each([
    ['', '123456', '请输入邮箱'],
    ['ann@example.com', '', '请输入 6 位验证码'],
    ['ann@example.com', '12345', '请输入 6 位验证码'],
    ['ann@example.com', '12a456', '请输入 6 位验证码'],
    ['ann@example.com', '1234567', '请输入 6 位验证码'],
    ['ann@example.com', '１２３４５６', '请输入 6 位验证码'],
  ])('refuses e-mail %j with code %j before any request', async (email, code, shown) => {
    const { service } = openSignedOut();
    await settle();
    type('auth-email-input', email);
    type('auth-code-input', code);
    $('auth-verify').click();
    await settle();
    expect(text('auth-error')).toBe(shown);
    expect(service.calls()).toEqual(['GET /api/auth/oauth/providers']);
  });

  it('with Enter in the code field stores the session, tells the page, closes and shows the e-mail on the button', async () => {
    const bar = document.createElement('div');
    document.body.appendChild(bar);
    const dialog = new AccountDialog(document);
    const button = new AccountButton(bar, dialog, document);
    const service = fakeAccountService({
      'GET /api/auth/oauth/providers': { status: 200, json: {} },
      'POST /api/auth/verify-code': { status: 200, json: { token: 'tok', user: USER } },
    });
    button.element.click();
    type('auth-email-input', 'ann@example.com ');
    type('auth-code-input', ' 654321');
    $('auth-code-input').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await settle();
    expect(service.requests.at(-1)).toMatchObject({ path: '/api/auth/verify-code', body: { email: 'ann@example.com', code: '654321' } });
    expect(JSON.parse(localStorage.getItem(AUTH_STORAGE_KEY)!)).toEqual({ token: 'tok', user: USER });
    expect(document.querySelector('.auth-overlay')).toBeNull();
    expect([button.element.textContent, button.element.title]).toEqual(['ann@example.com', 'ann@example.com']);
    button.dispose();
  });

  it.each<[string, ServiceAnswer, string]>([
    ['the service\'s message', { status: 400, json: { message: 'Invalid code' } }, 'Invalid code'],
    ['a failure without a message', { status: 500, text: 'oops' }, 'Verification failed'],
    ['a token with no user', { status: 200, json: { token: 'tok' } }, 'Verification failed'],
    ['a user with no token', { status: 200, json: { user: USER } }, 'Verification failed'],
    ['an unreachable service', 'unreachable', 'Cannot reach account service'],
  ])('a failure shows %s, signs nobody in and enables the button again', async (_name, answer, shown) => {
    openSignedOut({ 'POST /api/auth/verify-code': answer });
    type('auth-email-input', 'ann@example.com');
    type('auth-code-input', '123456');
    $('auth-verify').click();
    expect($<HTMLButtonElement>('auth-verify').disabled).toBe(true);
    await settle();
    expect(text('auth-error')).toBe(shown);
    expect($<HTMLButtonElement>('auth-verify').disabled).toBe(false);
    expect(getCurrentUser()).toBeNull();
    expect(localStorage.getItem(AUTH_STORAGE_KEY)).toBeNull();
  });
});

describe('the account dialog, signed in', () => {
  it('shows the e-mail as text and signs out: storage cleared, the old token sent to logout, the button back to 登录 / 注册', async () => {
    const bar = document.createElement('div');
    document.body.appendChild(bar);
    setSession('old', { email: '<b>ann</b>@example.com' });
    const button = new AccountButton(bar, new AccountDialog(document), document);
    const service = fakeAccountService({ 'POST /api/auth/logout': 'pending' });
    expect(button.element.textContent).toBe('<b>ann</b>@example.com');
    button.element.click();
    expect($('auth-dialog').querySelector('h3')!.textContent).toBe('账号');
    expect(text('auth-email')).toBe('<b>ann</b>@example.com');
    expect($('auth-dialog').querySelector('b')).toBeNull();
    expect([...$('auth-dialog').querySelectorAll('button')].map((b) => b.textContent)).toEqual(['关闭', '退出登录']);

    $('auth-logout').click();
    expect(localStorage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(document.querySelector('.auth-overlay')).toBeNull();
    expect(button.element.textContent).toBe('登录 / 注册');
    await settle();
    expect(service.requests.map((r) => [r.method, r.path, r.headers.Authorization])).toEqual([['POST', '/api/auth/logout', 'Bearer old']]);
    button.dispose();
  });
});
