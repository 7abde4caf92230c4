// The account button at the right end of the menu bar: the signed-in user's
// e-mail, or "登录 / 注册"; a click shows the account dialog. It styles itself
// inline and follows every "quillmar:auth-changed".
import { t } from '../i18n';
import { AUTH_CHANGED_EVENT, getCurrentUser, userEmail } from './authClient';
import { AccountDialog } from './AccountDialog';
import { restoreSession } from './restoreSession';

const BUTTON_STYLE =
  'margin-left:auto;align-self:center;max-width:240px;overflow:hidden;text-overflow:ellipsis;white-space:nowrap;' +
  'padding:2px 10px;margin-right:6px;border:1px solid currentColor;border-radius:4px;background:transparent;' +
  'color:inherit;font:inherit;font-size:12px;cursor:pointer;opacity:.9;';

export class AccountButton {
  readonly element: HTMLButtonElement;
  private readonly view: Window;
  private readonly refresh = () => this.update();

  constructor(
    container: HTMLElement,
    private readonly dialog: AccountDialog,
    doc: Document = document,
  ) {
    this.view = doc.defaultView ?? window;
    const button = doc.createElement('button');
    button.type = 'button';
    button.className = 'account-button';
    button.dataset.testid = 'account-button';
    button.style.cssText = BUTTON_STYLE;
    button.addEventListener('click', () => this.dialog.show());
    this.element = button;
    container.appendChild(button);
    this.view.addEventListener(AUTH_CHANGED_EVENT, this.refresh);
    this.update();
  }

  dispose(): void {
    this.view.removeEventListener(AUTH_CHANGED_EVENT, this.refresh);
    this.dialog.close();
    this.element.remove();
  }

  private update(): void {
    const text = userEmail(getCurrentUser()) ?? t('登录 / 注册');
    this.element.textContent = text;
    this.element.title = text;
  }
}

/**
 * Mounts the account button at the right end of the menu bar and starts
 * re-checking a stored sign-in without waiting for it; null without a menu bar.
 */
export function mountAccount(doc: Document | null = globalThis.document ?? null): { dispose(): void } | null {
  const container = doc?.getElementById('menu-bar-container');
  if (!doc || !container) return null;
  const button = new AccountButton(container, new AccountDialog(doc), doc);
  void restoreSession();
  return button;
}
