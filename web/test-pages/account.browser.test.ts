// Accounts on the built page in headless Chromium, against a small account
// service answered by the test: signing in by e-mail code, the session kept
// across a reload, signing out, the OAuth pop-up with its real callback page,
// and the callback page on its own.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DEV_CODE, serveAccounts, type AccountService } from './accountService';
import { servedPages } from './servedPages';

const pages = servedPages();
const SHOTS = process.env.VANTREL_SCREENSHOTS;

async function openWithService(path = '/'): Promise<{ page: Page; service: AccountService }> {
  const page = await pages.newPage({ width: 1280, height: 800 });
  const service = await serveAccounts(page.context(), pages.url());
  await page.goto(`${pages.url()}${path}`);
  await waitReady(page);
  return { page, service };
}

async function waitReady(page: Page): Promise<void> {
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:deferred-redraw').length > 0);
}

const button = (page: Page) => page.locator('[data-testid="account-button"]');
const testid = (page: Page, id: string) => page.locator(`[data-testid="${id}"]`);
const storedSession = (page: Page) => page.evaluate(() => localStorage.getItem('quillmar.auth'));

async function waitForButtonText(page: Page, text: string): Promise<void> {
  await page.waitForFunction((expected) => document.querySelector('[data-testid="account-button"]')?.textContent === expected, text);
}

async function shot(page: Page, name: string): Promise<void> {
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

describe('signing in with an e-mail code', () => {
  it('signs a new user in, keeps the sign-in across a reload and signs out', async () => {
    const { page, service } = await openWithService();
    expect(await button(page).textContent()).toBe('登录 / 注册');
    expect(await button(page).getAttribute('title')).toBe('登录 / 注册');
    const bar = (await page.locator('#menu-bar-container').boundingBox())!;
    const box = (await button(page).boundingBox())!;
    expect(bar.x + bar.width - (box.x + box.width)).toBeLessThan(20);
    expect(service.calls).toEqual([]);

    await button(page).click();
    expect(await testid(page, 'auth-dialog').isVisible()).toBe(true);
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('auth-email-input');
    await testid(page, 'auth-send-code').click();
    expect(await testid(page, 'auth-error').textContent()).toBe('请输入邮箱');

    await testid(page, 'auth-email-input').click();
    await page.keyboard.type('not-an-address');
    await testid(page, 'auth-send-code').click();
    await page.waitForFunction(() => !['', '请输入邮箱'].includes(document.querySelector('[data-testid="auth-error"]')?.textContent ?? ''));
    expect(await testid(page, 'auth-error').textContent()).toBe('Invalid email address');

    await testid(page, 'auth-email-input').fill('');
    await testid(page, 'auth-email-input').click();
    await page.keyboard.type('ann@example.com');
    await testid(page, 'auth-send-code').click();
    await page.waitForFunction(() => document.querySelector('.auth-hint')?.textContent === '开发模式：验证码已自动填入');
    expect(await testid(page, 'auth-code-input').inputValue()).toBe(DEV_CODE);
    expect(await testid(page, 'auth-send-code').textContent()).toMatch(/^(60|59|58)s$/);
    expect(await testid(page, 'auth-send-code').isDisabled()).toBe(true);
    expect(await testid(page, 'auth-error').textContent()).toBe('');
    await shot(page, 'account-code-sent');

    await testid(page, 'auth-verify').click();
    await waitForButtonText(page, 'ann@example.com');
    expect(await testid(page, 'auth-dialog').count()).toBe(0);
    const session = JSON.parse((await storedSession(page))!);
    expect(session.user).toEqual({ email: 'ann@example.com' });
    await shot(page, 'account-signed-in');

    await page.reload();
    await waitReady(page);
    await waitForButtonText(page, 'ann@example.com');
    expect(service.calls.at(-1)).toBe('GET /api/auth/me');

    await button(page).click();
    expect(await testid(page, 'auth-email').textContent()).toBe('ann@example.com');
    await shot(page, 'account-dialog-signed-in');
    await testid(page, 'auth-logout').click();
    expect(await button(page).textContent()).toBe('登录 / 注册');
    expect(await storedSession(page)).toBeNull();
    await expect.poll(() => service.loggedOut).toEqual([session.token]);

    // Signed out for good: the next start asks nothing and shows nobody.
    await page.reload();
    await waitReady(page);
    expect(await button(page).textContent()).toBe('登录 / 注册');
  }, 120_000);

  it('takes the code with Enter and refuses a short code before asking the service', async () => {
    const { page, service } = await openWithService();
    await button(page).click();
    await page.keyboard.type('bob@example.com');
    await testid(page, 'auth-code-input').click();
    await page.keyboard.type('12345');
    await page.keyboard.press('Enter');
    expect(await testid(page, 'auth-error').textContent()).toBe('请输入 6 位验证码');
    expect(service.calls.filter((call) => call.includes('verify'))).toEqual([]);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-testid="auth-error"]')?.textContent !== '请输入 6 位验证码');
    await page.waitForFunction(() => document.querySelector('[data-testid="auth-error"]')?.textContent !== '');
    expect(await testid(page, 'auth-error').textContent()).toBe('Invalid or expired code');
    expect(await testid(page, 'auth-verify').isDisabled()).toBe(false);

    // A click on the backdrop closes the dialog.
    await page.mouse.click(20, 780);
    expect(await testid(page, 'auth-dialog').count()).toBe(0);
  });
});

describe('signing in through an OAuth pop-up', () => {
  it('opens the provider in a pop-up whose callback page hands the token back', async () => {
    const { page, service } = await openWithService();
    await button(page).click();
    await testid(page, 'auth-github').waitFor({ state: 'visible' });
    expect(await page.locator('[data-testid="auth-oauth"] button').allTextContents()).toEqual(['Google', 'GitHub']);
    await shot(page, 'account-dialog-signed-out');
    const popupOpened = page.context().waitForEvent('page');
    await testid(page, 'auth-github').click();
    const popup = await popupOpened;
    await waitForButtonText(page, 'github-user@example.com');
    expect(await testid(page, 'auth-dialog').count()).toBe(0);
    await expect.poll(() => popup.isClosed()).toBe(true);
    expect(service.calls).toContain('GET /api/auth/oauth/github/start');
    expect(JSON.parse((await storedSession(page))!).user).toEqual({ email: 'github-user@example.com' });
  });

  it('ends the attempt with "登录窗口已关闭" when the pop-up is closed by hand', async () => {
    const { page, service } = await openWithService();
    service.stallOAuth = true;
    await button(page).click();
    await testid(page, 'auth-google').waitFor({ state: 'visible' });
    const popupOpened = page.context().waitForEvent('page');
    await testid(page, 'auth-google').click();
    const popup = await popupOpened;
    await popup.waitForLoadState();
    expect(await testid(page, 'auth-google').isDisabled()).toBe(true);
    await popup.close();
    await page.waitForFunction(() => document.querySelector('[data-testid="auth-error"]')?.textContent === '登录窗口已关闭');
    expect(await testid(page, 'auth-google').isDisabled()).toBe(false);
    expect(await button(page).textContent()).toBe('登录 / 注册');
  });
});

describe('the callback page on its own', () => {
  it('without an opener keeps the token (up to "&", undecoded) for the next start-up, which signs in with it', async () => {
    const page = await pages.newPage({ width: 1280, height: 800 });
    const service = await serveAccounts(page.context(), pages.url());
    const token = service.issueToken('cara@example.com');
    await page.goto(`${pages.url()}/oauth-callback.html#token=${token}&state=abc`);
    await page.waitForURL(`${pages.url()}/`);
    await waitReady(page);
    await waitForButtonText(page, 'cara@example.com');
    expect(await page.evaluate(() => sessionStorage.getItem('quillmar.oauthToken'))).toBeNull();
    expect(JSON.parse((await storedSession(page))!).token).toBe(token);
  });

  it('without a token says so', async () => {
    const page = await pages.newPage({ width: 800, height: 600 });
    await page.goto(`${pages.url()}/oauth-callback.html#state=abc`);
    expect(await page.title()).toBe('Quillmar · 登录中…');
    expect(await page.textContent('body')).toContain('登录失败：缺少凭证');
    expect(page.url()).toContain('/oauth-callback.html');
    await shot(page, 'callback-missing-token');
  });
});
