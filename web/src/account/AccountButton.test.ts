// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { MenuBar } from '../ui/menuBar/MenuBar';
import { freshAccountPageEachTest } from '../testing/accountPage';
import { fakeAccountService, settle } from '../testing/fakeAccountService';
import { AUTH_STORAGE_KEY, setSession } from './authClient';
import { mountAccount } from './AccountButton';

freshAccountPageEachTest();

describe('the account button', () => {
  it('sits after the menus at the bar\'s right end, stays there when the bar is rebuilt, and follows every sign-in change', async () => {
    localStorage.setItem(AUTH_STORAGE_KEY, JSON.stringify({ token: 'tok', user: { email: 'old@example.com' } }));
    const service = fakeAccountService({ 'GET /api/auth/me': { status: 200, json: { user: { email: 'ann@example.com' } } } });
    const container = document.createElement('div');
    container.id = 'menu-bar-container';
    document.body.appendChild(container);
    const bar = new MenuBar(container, document);

    const mounted = mountAccount(document)!;
    const button = container.lastElementChild as HTMLButtonElement;
    expect([button.className, button.dataset.testid, button.textContent, button.title]).toEqual(['account-button', 'account-button', '登录 / 注册', '登录 / 注册']);
    expect(button.style.marginLeft).toBe('auto');
    // The stored sign-in is re-checked without holding up the caller.
    expect(service.calls()).toEqual(['GET /api/auth/me']);
    await settle();
    expect([button.textContent, button.title]).toEqual(['ann@example.com', 'ann@example.com']);

    bar.addMenu({ id: 'extra', label: 'Extra', items: [] });
    expect(container.lastElementChild).toBe(button);

    setSession(null, null);
    expect(button.textContent).toBe('登录 / 注册');
    button.click();
    expect(document.querySelector('[data-testid="auth-dialog"]')).not.toBeNull();

    mounted.dispose();
    expect(container.querySelector('.account-button')).toBeNull();
    expect(document.querySelector('[data-testid="auth-dialog"]')).toBeNull();
    bar.dispose();
  });

  it('is not made without a menu bar', () => {
    fakeAccountService();
    expect(mountAccount(document)).toBeNull();
  });
});
