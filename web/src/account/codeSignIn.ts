// Signing in with an e-mail code: sending the code (with the development
// service's auto-fill and a 60-second countdown on the send button) and
// verifying it. Service texts reach the page only as text.
import { t } from '../i18n';
import { authFetch, isAccountUser, setSession, textOf } from './authClient';

export const COUNTDOWN_SECONDS = 60;
const UNREACHABLE = 'Cannot reach account service';
const CODE_PATTERN = /^\d{6}$/;

/** The signed-out dialog's fields as the code sign-in uses them. */
export interface CodeForm {
  email: HTMLInputElement;
  code: HTMLInputElement;
  sendButton: HTMLButtonElement;
  verifyButton: HTMLButtonElement;
  hint: HTMLElement;
  error: HTMLElement;
}

export class CodeSignIn {
  private countdown: ReturnType<typeof setInterval> | null = null;

  /** `signedIn` runs after a verified code has signed the user in. */
  constructor(
    private readonly form: CodeForm,
    private readonly signedIn: () => void,
  ) {}

  async sendCode(): Promise<void> {
    const { form } = this;
    form.error.textContent = '';
    const email = form.email.value.trim();
    if (!email) {
      form.error.textContent = t('请输入邮箱');
      return;
    }
    form.sendButton.disabled = true;
    try {
      const answer = await authFetch('/api/auth/send-code', { method: 'POST', body: JSON.stringify({ email }) });
      if (!answer.ok) {
        form.error.textContent = textOf(answer.data.message) ?? 'Failed to send code';
        form.sendButton.disabled = false;
        return;
      }
    } catch {
      form.error.textContent = UNREACHABLE;
      form.sendButton.disabled = false;
      return;
    }
    form.hint.textContent = t('验证码已发送，10 分钟内有效');
    await this.fillDevelopmentCode(email);
    this.startCountdown();
  }

  async verify(): Promise<void> {
    const { form } = this;
    form.error.textContent = '';
    const email = form.email.value.trim();
    const code = form.code.value.trim();
    if (!email) {
      form.error.textContent = t('请输入邮箱');
      return;
    }
    if (!CODE_PATTERN.test(code)) {
      form.error.textContent = t('请输入 6 位验证码');
      return;
    }
    form.verifyButton.disabled = true;
    try {
      const answer = await authFetch('/api/auth/verify-code', { method: 'POST', body: JSON.stringify({ email, code }) });
      const token = textOf(answer.data.token);
      const user = answer.data.user;
      if (answer.ok && token && isAccountUser(user)) {
        setSession(token, user);
        this.signedIn();
      } else {
        // A success without a token and a user signs nobody in either.
        form.error.textContent = (answer.ok ? null : textOf(answer.data.message)) ?? 'Verification failed';
      }
    } catch {
      form.error.textContent = UNREACHABLE;
    }
    form.verifyButton.disabled = false;
  }

  /** Stops the countdown (the dialog is going away). */
  stop(): void {
    if (this.countdown !== null) clearInterval(this.countdown);
    this.countdown = null;
  }

  /** A development service tells the code it sent; a deployed one must not answer. */
  private async fillDevelopmentCode(email: string): Promise<void> {
    try {
      const answer = await authFetch(`/api/auth/dev/last-code?email=${encodeURIComponent(email)}`);
      const code = answer.data.code;
      const text = typeof code === 'number' ? String(code) : textOf(code);
      if (!answer.ok || !text) return;
      this.form.code.value = text;
      this.form.hint.textContent = t('开发模式：验证码已自动填入');
    } catch {
      // no development service: the user types the code
    }
  }

  private startCountdown(): void {
    const button = this.form.sendButton;
    let left = COUNTDOWN_SECONDS;
    button.disabled = true;
    button.textContent = `${left}s`;
    this.stop();
    this.countdown = setInterval(() => {
      left -= 1;
      if (left > 0) {
        button.textContent = `${left}s`;
        return;
      }
      this.stop();
      button.disabled = false;
      button.textContent = t('发送验证码');
    }, 1000);
  }
}
