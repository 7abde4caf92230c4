// The account dialog: signed in, it shows the e-mail and signs out; signed
// out, it signs in with an e-mail code or, when the service offers
// providers, through an OAuth pop-up. One dialog is open at a time; a click
// on the backdrop closes it. It styles itself inline.
import { t } from '../i18n';
import { makeElement } from '../ui/dom';
import { closeElementOnEscape } from '../ui/escapeCloses';
import { getCurrentUser, signOut, userEmail } from './authClient';
import { CodeSignIn } from './codeSignIn';
import { OAUTH_PROVIDERS, offeredProviders, runOAuthAttempt, type OAuthProvider } from './oauthAttempt';

const OVERLAY_STYLE =
  'position:fixed;inset:0;background:rgba(0,0,0,.45);z-index:1000;display:flex;align-items:center;justify-content:center;';
const CARD_STYLE =
  'width:360px;max-width:92vw;box-sizing:border-box;background:#fff;color:#1f2328;border-radius:8px;padding:20px 22px;' +
  'box-shadow:0 12px 40px rgba(0,0,0,.35);font:13px system-ui,sans-serif;display:flex;flex-direction:column;gap:10px;';
const FIELD_STYLE =
  'width:100%;box-sizing:border-box;padding:6px 8px;border:1px solid #c9ccd1;border-radius:4px;background:#fff;color:#1f2328;font:inherit;';
const BUTTON_STYLE = 'padding:6px 12px;border:1px solid #c9ccd1;border-radius:4px;background:#f6f7f9;color:#1f2328;font:inherit;cursor:pointer;';
const PRIMARY_STYLE = 'padding:6px 12px;border:1px solid #2f6fde;border-radius:4px;background:#2f6fde;color:#fff;font:inherit;cursor:pointer;';
const ROW_STYLE = 'display:flex;gap:8px;align-items:center;';
const ACTIONS_STYLE = 'display:flex;gap:8px;justify-content:flex-end;';

let openDialog: AccountDialog | null = null;

const PROVIDER_LABELS: Record<OAuthProvider, string> = { google: 'Google', github: 'GitHub' };

export class AccountDialog {
  private overlay: HTMLElement | null = null;
  private codeSignIn: CodeSignIn | null = null;

  constructor(private readonly doc: Document = document) {}

  isOpen(): boolean {
    return this.overlay !== null;
  }

  /** Shows the dialog for the current user, closing any open one first. */
  show(): void {
    openDialog?.close();
    this.close();
    const overlay = this.element('div', 'auth-overlay');
    overlay.dataset.testid = 'auth-dialog';
    overlay.style.cssText = OVERLAY_STYLE;
    overlay.addEventListener('click', (event) => {
      if (event.target === overlay) this.close();
    });
    const card = this.element('div', 'auth-card');
    card.style.cssText = CARD_STYLE;
    overlay.appendChild(card);
    this.overlay = overlay;
    openDialog = this;
    this.doc.body.appendChild(overlay);
    closeElementOnEscape(overlay, () => this.close());

    const email = userEmail(getCurrentUser());
    if (getCurrentUser()) this.buildSignedIn(card, email ?? '');
    else this.buildSignedOut(card);
  }

  close(): void {
    this.codeSignIn?.stop();
    this.codeSignIn = null;
    this.overlay?.remove();
    this.overlay = null;
    if (openDialog === this) openDialog = null;
  }

  // ---- the two states -------------------------------------------------------

  private buildSignedIn(card: HTMLElement, email: string): void {
    const shown = this.element('div', 'auth-email', email);
    shown.dataset.testid = 'auth-email';
    shown.style.cssText = 'font-weight:600;word-break:break-all;';
    const closeButton = this.button(t('关闭'), BUTTON_STYLE);
    closeButton.addEventListener('click', () => this.close());
    const logout = this.button(t('退出登录'), PRIMARY_STYLE, 'auth-logout');
    logout.addEventListener('click', () => {
      signOut();
      this.close();
    });
    card.append(this.heading(t('账号')), shown, this.row(ACTIONS_STYLE, closeButton, logout));
  }

  private buildSignedOut(card: HTMLElement): void {
    const note = this.element('div', 'auth-note', t('邮箱验证码登录，未注册邮箱将自动创建账号'));
    note.style.cssText = 'color:#5b6270;';

    const email = this.input('email', 'auth-email-input', 'you@example.com');
    const code = this.input('text', 'auth-code-input', t('6位数字'));
    code.inputMode = 'numeric';
    code.maxLength = 6;
    code.autocomplete = 'one-time-code';
    const sendButton = this.button(t('发送验证码'), BUTTON_STYLE, 'auth-send-code');
    sendButton.style.whiteSpace = 'nowrap';
    const hint = this.element('div', 'auth-hint');
    hint.style.cssText = 'color:#3c7a3c;min-height:1em;';
    const error = this.element('div', 'auth-error');
    error.dataset.testid = 'auth-error';
    error.style.cssText = 'color:#c62828;min-height:1em;word-break:break-word;';
    const cancel = this.button(t('取消'), BUTTON_STYLE);
    cancel.addEventListener('click', () => this.close());
    const verify = this.button(t('登录 / 注册'), PRIMARY_STYLE, 'auth-verify');

    const signIn = new CodeSignIn(
      { email, code, sendButton, verifyButton: verify, hint, error },
      () => this.close(),
    );
    this.codeSignIn = signIn;
    sendButton.addEventListener('click', () => void signIn.sendCode());
    verify.addEventListener('click', () => void signIn.verify());
    code.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') void signIn.verify();
    });

    const oauth = this.element('div', 'auth-oauth');
    oauth.dataset.testid = 'auth-oauth';
    oauth.hidden = true;
    oauth.style.cssText = 'border-top:1px solid #e3e5e8;padding-top:10px;flex-direction:column;gap:8px;';
    const providerButtons = new Map<OAuthProvider, HTMLButtonElement>();
    const providerRow = this.row(ROW_STYLE);
    for (const provider of OAUTH_PROVIDERS) {
      const button = this.button(PROVIDER_LABELS[provider], BUTTON_STYLE, `auth-${provider}`);
      button.hidden = true;
      button.style.flex = '1';
      button.addEventListener('click', () => void this.signInWith(provider, button, error));
      providerButtons.set(provider, button);
      providerRow.appendChild(button);
    }
    oauth.append(this.element('div', 'auth-oauth-title', t('或使用第三方账号登录')), providerRow);

    card.append(
      this.heading(t('登录 / 注册')),
      note,
      this.label(t('邮箱')),
      email,
      this.label(t('验证码')),
      this.row(ROW_STYLE, code, sendButton),
      hint,
      error,
      this.row(ACTIONS_STYLE, cancel, verify),
      oauth,
    );
    email.focus();

    const overlay = this.overlay;
    void offeredProviders().then((providers) => {
      if (providers.length === 0 || this.overlay !== overlay) return;
      oauth.hidden = false;
      oauth.style.display = 'flex';
      for (const [provider, button] of providerButtons) button.hidden = !providers.includes(provider);
    });
  }

  private async signInWith(provider: OAuthProvider, button: HTMLButtonElement, error: HTMLElement): Promise<void> {
    error.textContent = '';
    button.disabled = true;
    const outcome = await runOAuthAttempt(provider, this.doc.defaultView ?? window);
    button.disabled = false;
    if (outcome === null) this.close();
    else error.textContent = outcome || t('第三方登录未完成');
  }

  // ---- elements -------------------------------------------------------------

  private element(tag: string, className: string, text?: string): HTMLElement {
    return makeElement(this.doc, tag, className, text);
  }

  private heading(text: string): HTMLElement {
    const heading = this.element('h3', 'auth-title', text);
    heading.style.cssText = 'margin:0;font-size:16px;';
    return heading;
  }

  private label(text: string): HTMLElement {
    const label = this.element('label', 'auth-label', text);
    label.style.cssText = 'color:#5b6270;margin-bottom:-6px;';
    return label;
  }

  private input(type: string, testid: string, placeholder: string): HTMLInputElement {
    const input = this.element('input', 'auth-input') as HTMLInputElement;
    input.type = type;
    input.placeholder = placeholder;
    input.dataset.testid = testid;
    input.style.cssText = FIELD_STYLE;
    return input;
  }

  private button(text: string, style: string, testid?: string): HTMLButtonElement {
    const button = this.element('button', 'auth-button', text) as HTMLButtonElement;
    button.type = 'button';
    button.style.cssText = style;
    if (testid) button.dataset.testid = testid;
    return button;
  }

  private row(style: string, ...children: HTMLElement[]): HTMLElement {
    const row = this.element('div', 'auth-row');
    row.style.cssText = style;
    row.append(...children);
    return row;
  }
}
